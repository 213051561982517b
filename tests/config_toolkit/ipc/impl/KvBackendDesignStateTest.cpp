// The handler's design-wide state over the real design manager: modified
// state and saving, the library hint, generated-file paths, migration
// previews, and the configurators' settings and custom data.

#include "KvBackendTestSupport.h"

#include "common/KvTestUtil.h"

#include "config_toolkit/migration/IKvMigrationManager.h"

#include <QFile>

#include <gtest/gtest.h>

using kvtest::KvBackendWorld;
using orvo::config_toolkit::KvError;
using orvo::config_toolkit::ipc::impl::KvConfiguratorBackendImpl;
namespace ipc = orvo::config::ipc;
namespace config_hw = orvo::config_toolkit::config_hw;
namespace migration = orvo::config_toolkit::migration;

namespace {

// Changes the design it is given to change (a configurator setting stands
// for migrated personalities) and reports one item.
class ChangingMigration : public migration::IKvMigrationManager
{
public:
    void setServices(orvo::config_toolkit::KvDesignFileContext *) override { }
    QHash<QString, QString>
    availableUpdates(orvo::config_toolkit::content::IKvLocalPathUtils &) override
    {
        return {};
    }
    QList<migration::KvMigrationReportItem>
    migrateDesign(config_hw::IKvDesignManager &, config_hw::IKvDesignManager *target) override
    {
        migration::KvMigrationReportItem item;
        item.displayName = QStringLiteral("synsrc");
        if (target) {
            target->setConfiguratorSetting(QStringLiteral("migration"), QStringLiteral("done"),
                                           QStringLiteral("1"), QStringLiteral("bool"));
            item.message = QStringLiteral("Migrated");
            item.status = migration::KvMigrationStatus::COMPLETE;
        } else {
            item.message = QStringLiteral("Update from synsrc-1.0 to synsrc-2.0");
            item.status = migration::KvMigrationStatus::PREVIEW;
        }
        return { item };
    }
    std::pair<bool, KvError> migratePersonalityAt(config_hw::IKvDesignManager &, const QString &,
                                                  const QString &, const QString &) override
    {
        return { false, KvError::success() };
    }
};

class BackendDesignState : public ::testing::Test
{
protected:
    BackendDesignState() : handler(backend.makeHandler(false, &migrationManager))
    {
        ipc::KvErr err;
        handler->openDesignFile(err, KvBackendWorld::utf8(backend.designPath()));
        EXPECT_TRUE(err.success) << err.message;
    }

    std::string generatedFile(KvConfiguratorBackendImpl &owner, const std::string &base,
                              const std::string &extension)
    {
        std::string path = "untouched";
        owner.getGeneratedFilePath(path, base, extension);
        return path;
    }
    std::string generatedFile(const std::string &base, const std::string &extension)
    {
        return generatedFile(*handler, base, extension);
    }
    std::string inDesignDir(const char *relative) const
    {
        return KvBackendWorld::utf8(backend.designDir.filePath(QString::fromUtf8(relative)));
    }

    void save()
    {
        ipc::KvErr err;
        handler->saveDesignFile(err, KvBackendWorld::utf8(backend.designPath()));
        EXPECT_TRUE(err.success) << err.message;
        EXPECT_EQ(err.message, "Success!");
    }

    KvBackendWorld backend;
    ChangingMigration migrationManager;
    std::unique_ptr<KvConfiguratorBackendImpl> handler;
};

// The hint is stored relative to the design and read back resolved; a save
// writes it, and only a change marks the design modified.
TEST_F(BackendDesignState, hintPathMarksModifiedAndIsSaved)
{
    std::string hint = "untouched";
    handler->getDeviceSupportLibraryHintPath(hint);
    EXPECT_EQ(hint, "");
    EXPECT_FALSE(handler->isModified());

    const QString library = backend.root.filePath(QStringLiteral("lib"));
    EXPECT_TRUE(handler->setDeviceSupportLibraryHintPath(KvBackendWorld::utf8(library)));
    EXPECT_TRUE(handler->isModified());
    handler->getDeviceSupportLibraryHintPath(hint);
    EXPECT_EQ(hint, KvBackendWorld::utf8(library));

    save();
    EXPECT_FALSE(handler->isModified());
    EXPECT_TRUE(
        kvtest::readAll(backend.designPath()).contains("device_library_hint_path=\"../lib\""));
    EXPECT_FALSE(handler->setDeviceSupportLibraryHintPath(KvBackendWorld::utf8(library)));
    EXPECT_FALSE(handler->isModified());
}

// The generated file's absolute path beside the design, in the override
// directory while one is set (a relative one taken against the directory
// of the moment), and back beside the design once it is cleared. The file
// need not exist; an empty extension leaves the full stop.
TEST_F(BackendDesignState, generatedFilePathFollowsTheOverride)
{
    EXPECT_EQ(generatedFile("main", "c"), inDesignDir("GeneratedSource/main.c"));
    EXPECT_EQ(generatedFile("main", ""), inDesignDir("GeneratedSource/main."));

    const QString previous = QDir::currentPath();
    struct Restore
    {
        QString path;
        ~Restore() { QDir::setCurrent(path); }
    } restore { previous };
    ASSERT_TRUE(QDir::setCurrent(backend.root.path()));
    ipc::KvErr err;
    handler->setCodeGenOverride(err, "out/./gen");
    EXPECT_TRUE(err.success) << err.message;
    EXPECT_EQ(err.message, "Success!");
    ASSERT_TRUE(QDir::setCurrent(backend.designDir.path()));
    EXPECT_EQ(generatedFile("main", "h"),
              KvBackendWorld::utf8(backend.root.filePath(QStringLiteral("out/gen/main.h"))));

    handler->setCodeGenOverride(err, "");
    EXPECT_TRUE(err.success) << err.message;
    EXPECT_EQ(generatedFile("main", "h"), inDesignDir("GeneratedSource/main.h"));
}

// A name that could reach outside the generated-source directory answers
// an empty path.
TEST_F(BackendDesignState, generatedFileNamesStayInTheirDirectory)
{
    const std::pair<const char *, const char *> refused[] = {
        { "", "c" },          { "../main", "c" },    { "sub/main", "c" },
        { "sub\\main", "c" }, { "main", "../c" },    { "main", "c/x" },
        { "..", "" },         { "/etc/passwd", "" }, { "main", "\\..\\c" },
    };
    for (const auto &name : refused)
        EXPECT_EQ(generatedFile(name.first, name.second), "") << name.first << " " << name.second;
    EXPECT_EQ(generatedFile("main.cfg", "c"), inDesignDir("GeneratedSource/main.cfg.c"));
}

// Two handlers of one factory, each with its own design: each answers its
// own generated-source directory, whatever the other sets.
TEST_F(BackendDesignState, twoHandlersAnswerTheirOwnGeneratedFiles)
{
    const QDir secondDir(backend.root.filePath(QStringLiteral("second")));
    ASSERT_TRUE(QDir().mkpath(secondDir.path()));
    const QString secondDesign = secondDir.filePath(QStringLiteral("design.orvo"));
    ASSERT_TRUE(QFile::copy(backend.designPath(), secondDesign));
    auto second = backend.makeHandler();
    ipc::KvErr err;
    second->openDesignFile(err, KvBackendWorld::utf8(secondDesign));
    ASSERT_TRUE(err.success) << err.message;

    EXPECT_EQ(generatedFile("main", "c"), inDesignDir("GeneratedSource/main.c"));
    EXPECT_EQ(generatedFile(*second, "main", "c"),
              KvBackendWorld::utf8(secondDir.filePath(QStringLiteral("GeneratedSource/main.c"))));
    const QString out = backend.root.filePath(QStringLiteral("out"));
    second->setCodeGenOverride(err, KvBackendWorld::utf8(out));
    EXPECT_EQ(generatedFile(*second, "main", "c"), KvBackendWorld::utf8(out + "/main.c"));
    EXPECT_EQ(generatedFile("main", "c"), inDesignDir("GeneratedSource/main.c"));
}

// Generation over the test library (no code generator made): success.
TEST_F(BackendDesignState, generateCodeSucceeds)
{
    ipc::KvErr err;
    handler->generateCode(err, false);
    EXPECT_TRUE(err.success) << err.message;
    EXPECT_EQ(err.message, "Success!");
    EXPECT_EQ(err.type, ipc::KvErrType::UNSPECIFIED);
}

// A preview changes neither the file nor the design; the migration itself
// changes the design, which the next save writes.
TEST_F(BackendDesignState, migrationPreviewChangesNothing)
{
    const QByteArray before = kvtest::readAll(backend.designPath());
    ipc::KvPersonalityUpdateReport preview;
    handler->migrateDesign(preview, true);
    ASSERT_EQ(preview.items.size(), 1u);
    EXPECT_EQ(preview.items[0].status, ipc::KvPersonalityUpdateStatus::PREVIEW);
    EXPECT_EQ(preview.items[0].message, "Update from synsrc-1.0 to synsrc-2.0");
    EXPECT_FALSE(handler->isModified());
    std::map<std::string, ipc::KvTypedValue> settings;
    handler->getConfiguratorSettings(settings, "migration");
    EXPECT_TRUE(settings.empty());
    save();
    EXPECT_EQ(kvtest::readAll(backend.designPath()), before);

    ipc::KvPersonalityUpdateReport done;
    handler->migrateDesign(done, false);
    ASSERT_EQ(done.items.size(), 1u);
    EXPECT_EQ(done.items[0].status, ipc::KvPersonalityUpdateStatus::COMPLETE);
    EXPECT_TRUE(handler->isModified());
}

// Settings and custom data round trip through the design file: every set
// marks the design modified, also with the text already stored; reading
// merges into the caller's map (a setting overwrites, a block already there
// stays).
TEST_F(BackendDesignState, settingsAndCustomDataRoundTrip)
{
    std::map<std::string, ipc::KvTypedValue> settings;
    handler->getConfiguratorSettings(settings, "palpix");
    EXPECT_TRUE(settings.empty());

    ipc::KvErr err;
    handler->setConfiguratorSetting(err, "palpix", "scan", "fast", "choice");
    EXPECT_TRUE(err.success);
    EXPECT_EQ(err.message, "Success!");
    EXPECT_EQ(err.type, ipc::KvErrType::UNSPECIFIED);
    EXPECT_TRUE(handler->isModified());
    handler->setConfiguratorSetting(err, "palpix", "scan", "slow \u00e4", "text");
    handler->setConfiguratorSetting(err, "palpix", "gain", "3", "int");
    handler->setConfiguratorCustomData(err, "palpix", "layout", "<rows>2</rows>\nline two");
    EXPECT_TRUE(err.success);
    EXPECT_EQ(err.message, "Success!");
    save();
    EXPECT_FALSE(handler->isModified());

    // The same text again still counts as a change.
    handler->setConfiguratorCustomData(err, "palpix", "layout", "<rows>2</rows>\nline two");
    EXPECT_TRUE(handler->isModified());
    save();

    ipc::KvErr closed;
    handler->closeDesignFile(closed);
    handler->openDesignFile(err, KvBackendWorld::utf8(backend.designPath()));
    ASSERT_TRUE(err.success) << err.message;

    settings.clear();
    settings["gain"].value = "old";
    settings["kept"].value = "mine";
    handler->getConfiguratorSettings(settings, "palpix");
    ASSERT_EQ(settings.size(), 3u);
    EXPECT_EQ(settings["scan"].value, "slow \xc3\xa4");
    EXPECT_EQ(settings["scan"].type, "text");
    EXPECT_EQ(settings["gain"].value, "3");
    EXPECT_EQ(settings["gain"].type, "int");
    EXPECT_EQ(settings["kept"].value, "mine");
    EXPECT_FALSE(settings["scan"].__isset.value);

    std::map<std::string, std::string> data { { "layout", "mine" }, { "kept", "x" } };
    handler->getConfiguratorCustomData(data, "palpix");
    EXPECT_EQ(data, (std::map<std::string, std::string> { { "layout", "mine" }, { "kept", "x" } }));
    data.clear();
    handler->getConfiguratorCustomData(data, "palpix");
    EXPECT_EQ(data,
              (std::map<std::string, std::string> { { "layout", "<rows>2</rows>\nline two" } }));

    // A configurator the design does not know has nothing.
    std::map<std::string, ipc::KvTypedValue> none;
    handler->getConfiguratorSettings(none, "other");
    EXPECT_TRUE(none.empty());
    data.clear();
    handler->getConfiguratorCustomData(data, "other");
    EXPECT_TRUE(data.empty());
    EXPECT_FALSE(handler->isModified());
}

// The code preview of a device the design does not have leaves the handler
// as a Thrift exception, never another kind.
TEST_F(BackendDesignState, unknownDeviceInAPreviewIsAThriftException)
{
    std::string text;
    EXPECT_THROW(handler->getCodePreview(text, "blk[0]", "NOPE[0]"), apache::thrift::TException);
    EXPECT_TRUE(text.empty());
}

} // namespace
