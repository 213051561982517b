#pragma once

// A backend handler over the design manager's test world: the shared design
// fixture (tests/data/design_manager) copied into a temporary directory, a
// design-manager factory over the world's services and handlers made on
// demand. The world's path utilities name no personalities folder, so the
// library check after a failed open or create fails too (libraryCheckText).

#include "config_toolkit/config_hw/KvDesignManagerTestSupport.h"

#include "config_toolkit/config_hw/KvDesignManager.h"
#include "config_toolkit/devicedb/KvDeviceSupportLibraryVersion.h"
#include "config_toolkit/ipc/impl/KvConfiguratorBackendImpl.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace kvtest {

namespace ipc = orvo::config::ipc;

class KvBackendWorld
{
public:
    KvBackendWorld() : factory(&world.services)
    {
        EXPECT_TRUE(temporary.isValid());
        root = QDir(temporary.path());
        designDir = QDir(root.filePath(QStringLiteral("design")));
        EXPECT_TRUE(kvtest::copyDirectory(kvtest::dataPath(QStringLiteral("design_manager")),
                                          designDir.path()));
        world.addTemplates(designDir.filePath(QStringLiteral("templates")));
    }

    std::unique_ptr<orvo::config_toolkit::ipc::impl::KvConfiguratorBackendImpl>
    makeHandler(bool noLockFile = false,
                orvo::config_toolkit::migration::IKvMigrationManager *migration = nullptr)
    {
        return std::make_unique<orvo::config_toolkit::ipc::impl::KvConfiguratorBackendImpl>(
            &world.context, &factory, migration, noLockFile);
    }

    // The fixture's design (absolute) and the lock file beside it.
    QString designPath() const { return designDir.filePath(QStringLiteral("design.orvo")); }
    static std::string utf8(const QString &path) { return path.toUtf8().toStdString(); }
    static QString lockOf(const QString &path) { return path + QStringLiteral(".lock"); }

    // What the library check of the world's library answers.
    QString libraryCheckText()
    {
        return orvo::config_toolkit::devicedb::checkDeviceSupportLibrary(world.paths).message();
    }
    // A failure's message as a failed open or create reports it here.
    std::string withLibraryCheck(const QString &message)
    {
        return utf8(message + QStringLiteral("\n\n") + libraryCheckText());
    }

    kvtest::KvDesignManagerWorld world;
    orvo::config_toolkit::config_hw::KvDesignManagerFactory factory;
    QTemporaryDir temporary;
    QDir root;
    QDir designDir;
};

inline QString lockedByAnotherText(const QString &lockFile)
{
    return QStringLiteral("A lock file exists on disk for this file indicating that the file is "
                          "locked by another application. The file can only be loaded into one "
                          "application at a time.\nLock file: %1")
        .arg(lockFile);
}

} // namespace kvtest
