#pragma once

// A temporary copy of tests/data/hw_codegen (see its README.md), or of
// another fixture laid out the same way, opened through the design manager,
// with the real code generator as the services' maker: the templates are
// read from the copy, its lib/ is the device-support library and the
// devices come from the synthetic library tests/data/chip_builder/devices.

#include "common/KvTestUtil.h"
#include "config_toolkit/config_hw/KvDesignManagerTestSupport.h"

#include "config_toolkit/config_hw/KvDesignManager.h"
#include "config_toolkit/hw_codegen/KvCodeGen.h"

#include <QDir>
#include <QTemporaryDir>

#include <memory>

namespace kvtest {

class KvCodeGenTestWorld
{
public:
    // The fixture (a directory of tests/data) is copied into `rootPath`, or
    // into a temporary directory when it is empty.
    explicit KvCodeGenTestWorld(const QString &rootPath = QString(),
                                const QString &fixture = QStringLiteral("hw_codegen"))
        : root(rootPath.isEmpty() ? tmp.path() : rootPath),
          paths(QDir(root.filePath(QStringLiteral("lib"))),
                QDir(root.filePath(QStringLiteral("tools"))), 0),
          schemas(orvo::config_toolkit::KvVersion(1, 0, -1, -1)),
          context(&paths, &templates, &toolVersion, nullptr, &schemas)
    {
        env.unset("KV_SUPPORTED_KITS");
        EXPECT_TRUE(copyDirectory(dataPath(fixture), root.path()));
        catalogue = std::make_unique<orvo::config_toolkit::devicedb::KvDeviceCatalogue>(
            QDir(dataPath(QStringLiteral("chip_builder/devices"))));
        context.deviceCatalogue = catalogue.get();
        toolVersion.version = orvo::config_toolkit::KvVersion(2, 1, 0, -1);
        services.pathUtils = &paths;
        services.templateManager = &templates;
        services.toolVersion = toolVersion;
        services.deviceCatalogue = catalogue.get();
        services.personalitySchemas = schemas.hardwarePersonalitySchemas();
        services.makeCodeGen = orvo::config_toolkit::config_hw::codegen::makeCodeGen;

        const QDir dir(root.filePath(QStringLiteral("templates")));
        for (const QString &name : dir.entryList({ QStringLiteral("*.kvpersonality") })) {
            auto read = orvo::config_toolkit::personalities::readPersonalityTemplate(
                QFileInfo(dir.filePath(name)), context);
            EXPECT_TRUE(read.hasValue()) << read.error().message().toStdString();
            if (read.hasValue())
                templates.addTemplate(std::move(read.value()));
        }
    }

    // A manager of the copy's design file (cg.orvo unless named).
    std::unique_ptr<orvo::config_toolkit::config_hw::KvDesignManager>
    open(const QString &name = QStringLiteral("cg.orvo"))
    {
        auto file = orvo::config_toolkit::projmgmt::KvDesignFile::open(
            QFileInfo(root.filePath(name)), context);
        EXPECT_TRUE(file.hasValue()) << file.error().message().toStdString();
        if (!file.hasValue())
            return nullptr;
        return std::make_unique<orvo::config_toolkit::config_hw::KvDesignManager>(
            std::move(file.value()), &services);
    }

    // The default generated-source directory of the copy's designs.
    QDir output() const { return QDir(root.filePath(QStringLiteral("GeneratedSource"))); }

    QTemporaryDir tmp;
    QDir root;
    ScopedEnvironment env;
    std::unique_ptr<orvo::config_toolkit::devicedb::KvDeviceCatalogue> catalogue;
    orvo::config_toolkit::content::KvExplicitLocationPathUtils paths;
    orvo::config_toolkit::content::KvPersonalityTemplateManager templates;
    orvo::config_toolkit::KvToolVersionInfo toolVersion;
    orvo::config_toolkit::xml_utils::KvXmlSchemaCache schemas;
    orvo::config_toolkit::KvDesignFileContext context;
    orvo::config_toolkit::config_hw::KvToolkitServices services;
};

} // namespace kvtest
