#pragma once

// What the validation tests share: a notice written as one line with every
// field (severity, owner path, owner display, message, each fix-up's action,
// data and description, root-cause flag), so that lists compare whole, and
// a design-manager world over the fixture tests/data/design_validation (see
// its README.md) with all three makers filled.

#include "config_toolkit/config_hw/KvDesignManagerTestSupport.h"

#include "config_toolkit/KvDesignNotice.h"
#include "config_toolkit/content/KvPersonalityTemplateManager.h"
#include "config_toolkit/validation/KvDesignDeviceValidator.h"
#include "config_toolkit/validation/KvDesignValidator.h"

#include <QStringList>
#include <QTemporaryDir>

#include <map>
#include <memory>
#include <vector>

namespace kvtest {

// The design-manager world with the fixture's templates in a template
// manager that knows the update vclk 1.0 -> 2.0 and the real validators
// (the code generator writes nothing).
class KvValidationWorld
{
public:
    // Updates beyond vclk 1.0 -> 2.0 come in extraUpdates (template key to
    // the key replacing it).
    explicit KvValidationWorld(const QHash<QString, QString> &extraUpdates = {})
        : templates(withFixtureUpdate(extraUpdates)),
          oneDirectory(QDir(kvtest::dataPath(QStringLiteral("design_validation"))),
                       QDir(kvtest::dataPath(QStringLiteral("design_manager/tools"))), 3)
    {
        // Content given as one directory: the device-support library is not
        // checked, so its warning stays out of the lists.
        world.services.pathUtils = &oneDirectory;
        world.services.templateManager = &templates;
        world.context.personalityTemplateManager = &templates;
        world.services.makeDesignValidator = orvo::config_toolkit::validation::makeDesignValidator;
        world.services.makeDeviceValidator = orvo::config_toolkit::validation::makeDeviceValidator;
        EXPECT_TRUE(dir.isValid());
        EXPECT_TRUE(
            copyDirectory(kvtest::dataPath(QStringLiteral("design_validation")), dir.path()));
        const QDir templateDir(QDir(dir.path()).filePath(QStringLiteral("templates")));
        for (const QString &name :
             templateDir.entryList({ QStringLiteral("*.kvpersonality") }, QDir::Files)) {
            auto read = orvo::config_toolkit::personalities::readPersonalityTemplate(
                QFileInfo(templateDir.filePath(name)), world.context);
            EXPECT_TRUE(read.hasValue()) << name.toStdString();
            if (read.hasValue())
                templates.addTemplate(std::move(read.value()));
        }
    }

    // Adds the template file at that path (relative to the fixture) to the
    // template manager, as a content scan finding it later would.
    bool addTemplate(const QString &relativePath)
    {
        auto read = orvo::config_toolkit::personalities::readPersonalityTemplate(
            QFileInfo(QDir(dir.path()).filePath(relativePath)), world.context);
        if (!read.hasValue())
            return false;
        templates.addTemplate(std::move(read.value()));
        return true;
    }

    // The manager of the fixture's design file of that name.
    std::unique_ptr<orvo::config_toolkit::config_hw::KvDesignManager> open(const QString &name)
    {
        return world.open(QDir(dir.path()).filePath(name));
    }

    static QHash<QString, QString> withFixtureUpdate(QHash<QString, QString> updates)
    {
        updates.insert(QStringLiteral("vclk-1.0"), QStringLiteral("vclk-2.0"));
        return updates;
    }

    QTemporaryDir dir;
    KvDesignManagerWorld world;
    orvo::config_toolkit::content::KvPersonalityTemplateManager templates;
    orvo::config_toolkit::content::KvExplicitLocationPathUtils oneDirectory;
};

} // namespace kvtest
