#pragma once

// What a design-manager test needs around a design file: the synthetic
// device library (tests/data/chip_builder/devices), a template manager
// holding the templates a test adds, the design file's reading context and
// the toolkit services, all alive as long as the world. The shared design
// fixture is tests/data/design_manager/ (see its README.md); tests open a
// temporary copy of it.

#include "common/KvTestUtil.h"

#include "config_toolkit/KvDesignNotice.h"
#include "config_toolkit/KvToolVersionInfo.h"
#include "config_toolkit/KvVersion.h"
#include "config_toolkit/config_hw/KvDesignManager.h"
#include "config_toolkit/config_hw/eval/KvToolkitServices.h"
#include "config_toolkit/content/KvExplicitLocationPathUtils.h"
#include "config_toolkit/content/KvPersonalityTemplateManager.h"
#include "config_toolkit/devicedb/KvDesignFileContext.h"
#include "config_toolkit/devicedb/KvDeviceCatalogue.h"
#include "config_toolkit/personalities/KvPersonalityTemplateData.h"
#include "config_toolkit/personalities/KvPersonalityTemplateReader.h"
#include "config_toolkit/projmgmt/KvDesignFile.h"
#include "config_toolkit/xml_utils/KvXmlSchemaCache.h"

#include "common/KvCopyDirectory.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace kvtest {

// One design notice as one line: severity, owner path, owner display,
// message, the fix-ups with their data (keys in order) and the root-cause
// flag, so that a list of notices compares as a whole.
inline QString designNoticeText(const orvo::config_toolkit::KvDesignNotice &notice)
{
    QStringList path;
    for (const QString &part : notice.ownerPath)
        path << part;
    QStringList fixups;
    for (const orvo::config_toolkit::validation::KvFixupSpec &fixup : notice.fixups) {
        QStringList data;
        for (const auto &entry : std::map<int, QString>(fixup.data.begin(), fixup.data.end()))
            data << QStringLiteral("%1=%2").arg(entry.first).arg(entry.second);
        fixups << QStringLiteral("%1(%2):%3")
                      .arg(fixup.action)
                      .arg(data.join(','))
                      .arg(fixup.description);
    }
    return QStringLiteral("%1|%2|%3|%4|%5|%6")
        .arg(notice.severity)
        .arg(path.join('/'), notice.ownerPathDisplay, notice.message, fixups.join(';'))
        .arg(notice.isRootCause ? QStringLiteral("root") : QStringLiteral("follows"));
}

inline QStringList
designNoticeTexts(const std::vector<orvo::config_toolkit::KvDesignNotice> &notices)
{
    QStringList texts;
    for (const orvo::config_toolkit::KvDesignNotice &notice : notices)
        texts << designNoticeText(notice);
    return texts;
}

class KvDesignManagerWorld
{
public:
    // The tool version every design saved in a test records.
    static orvo::config_toolkit::KvVersion toolVersionNumber()
    {
        return orvo::config_toolkit::KvVersion(2, 1, 0, -1);
    }

    KvDesignManagerWorld()
        : paths(QDir(kvtest::dataPath(QStringLiteral("design_manager"))),
                QDir(kvtest::dataPath(QStringLiteral("design_manager/tools"))), 0),
          schemas(orvo::config_toolkit::KvVersion(1, 0, -1, -1)),
          context(&paths, &templates, &toolVersion, nullptr, &schemas)
    {
        // Every device of the synthetic library may be chosen.
        env.unset("KV_SUPPORTED_KITS");
        catalogue = std::make_unique<orvo::config_toolkit::devicedb::KvDeviceCatalogue>(
            QDir(kvtest::dataPath(QStringLiteral("chip_builder/devices"))));
        context.deviceCatalogue = catalogue.get();
        toolVersion.version = toolVersionNumber();

        services.pathUtils = &paths;
        services.templateManager = &templates;
        services.toolVersion = toolVersion;
        services.deviceCatalogue = catalogue.get();
        services.personalitySchemas = schemas.hardwarePersonalitySchemas();
    }

    // The catalogue's record of the MPN (null when it has none).
    const orvo::config_toolkit::devicedb::KvDcDevice *device(const QString &mpn) const
    {
        return catalogue->supportedDevices().value(mpn, nullptr);
    }
    // A device whose architecture view cannot be loaded: a device design of
    // it cannot be built (tests/data/chip_builder/devices/synth4).
    const orvo::config_toolkit::devicedb::KvDcDevice *brokenDevice() const
    {
        return device(QStringLiteral("SYN4-NOARCH"));
    }

    // Reads every template file of the directory into the template manager.
    void addTemplates(const QString &directory)
    {
        const QDir dir(directory);
        const QStringList files = dir.entryList({ QStringLiteral("*.kvpersonality") }, QDir::Files);
        ASSERT_FALSE(files.isEmpty()) << directory.toStdString();
        for (const QString &name : files) {
            auto read = orvo::config_toolkit::personalities::readPersonalityTemplate(
                QFileInfo(dir.filePath(name)), context);
            ASSERT_TRUE(read.hasValue())
                << name.toStdString() << ": " << read.error().message().toStdString();
            templates.addTemplate(std::move(read.value()));
        }
    }

    // The design file, read in this world.
    std::unique_ptr<orvo::config_toolkit::projmgmt::KvDesignFile> readDesign(const QString &path)
    {
        auto file = orvo::config_toolkit::projmgmt::KvDesignFile::open(QFileInfo(path), context);
        EXPECT_TRUE(file.hasValue())
            << path.toStdString() << ": " << file.error().message().toStdString();
        if (!file.hasValue())
            return nullptr;
        return std::move(file.value());
    }

    // A manager of the design file (null when the file cannot be read); the
    // manager's own exceptions pass through.
    std::unique_ptr<orvo::config_toolkit::config_hw::KvDesignManager> open(const QString &path)
    {
        auto file = readDesign(path);
        if (!file)
            return nullptr;
        return std::make_unique<orvo::config_toolkit::config_hw::KvDesignManager>(std::move(file),
                                                                                  &services);
    }

    // Copies the shared fixture into the directory, reads its templates and
    // opens its design.
    std::unique_ptr<orvo::config_toolkit::config_hw::KvDesignManager>
    openFixture(const QString &directory)
    {
        EXPECT_TRUE(copyDirectory(kvtest::dataPath(QStringLiteral("design_manager")), directory));
        addTemplates(QDir(directory).filePath(QStringLiteral("templates")));
        return open(QDir(directory).filePath(QStringLiteral("design.orvo")));
    }

    kvtest::ScopedEnvironment env;
    std::unique_ptr<orvo::config_toolkit::devicedb::KvDeviceCatalogue> catalogue;
    orvo::config_toolkit::content::KvExplicitLocationPathUtils paths;
    orvo::config_toolkit::content::KvPersonalityTemplateManager templates;
    orvo::config_toolkit::KvToolVersionInfo toolVersion;
    orvo::config_toolkit::xml_utils::KvXmlSchemaCache schemas;
    orvo::config_toolkit::KvDesignFileContext context;
    orvo::config_toolkit::config_hw::KvToolkitServices services;
};

} // namespace kvtest
