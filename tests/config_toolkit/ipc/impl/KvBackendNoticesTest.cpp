// The design-wide reports of the handler over a stand-in design manager:
// notices with their fix-ups, generation and migration, converted into the
// interface's records.

#include "KvBackendTestSupport.h"

#include "config_toolkit/migration/KvDesignManagerStub.h"

#include "config_toolkit/migration/IKvMigrationManager.h"

#include <thrift/Thrift.h>

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <unordered_map>

using kvtest::KvBackendWorld;
using orvo::config_toolkit::KvDesignNotice;
using orvo::config_toolkit::KvError;
using orvo::config_toolkit::ipc::impl::KvConfiguratorBackendImpl;
using orvo::config_toolkit::validation::KvFixupSpec;
namespace ipc = orvo::config::ipc;
namespace config_hw = orvo::config_toolkit::config_hw;
namespace migration = orvo::config_toolkit::migration;

namespace {

using FixupData = decltype(ipc::KvFixup::fixupData);

// Answers what the test gives it.
class NoticesManager : public kvtest::KvDesignManagerStub
{
public:
    // Throws on demand so a test can see how the handler passes an engine exception on; otherwise
    // returns the notices the test put in given.
    std::vector<KvDesignNotice> notices() override
    {
        if (throwOnNotices)
            throw std::out_of_range("invalid unordered_map<K, T> key");
        return given;
    }
    // Records the wait flag before throwing or answering, so a test can check that the flag was
    // forwarded even when generation fails.
    KvError generate(bool wait) override
    {
        waits.push_back(wait);
        if (throwOnGenerate)
            throw std::runtime_error("generator gone");
        return generated;
    }

    std::vector<KvDesignNotice> given;
    bool throwOnNotices = false;
    bool throwOnGenerate = false;
    KvError generated = KvError::success();
    // One entry per generate call, in call order.
    std::vector<bool> waits;
};

// Makes a NoticesManager each time the handler opens a design file; the handler owns it through
// the returned unique_ptr.
class NoticesFactory : public config_hw::IKvDesignManagerFactory
{
public:
    std::unique_ptr<config_hw::IKvDesignManager>
    create(std::unique_ptr<orvo::config_toolkit::projmgmt::KvDesignFile>) override
    {
        auto manager = std::make_unique<NoticesManager>();
        // Non-owning pointer to the most recently created manager, valid only while the handler
        // still holds that manager.
        last = manager.get();
        return manager;
    }
    NoticesManager *last = nullptr;
};

// Hands back the items the test gives and records the designs it was given.
class ReportingMigration : public migration::IKvMigrationManager
{
public:
    void setServices(orvo::config_toolkit::KvDesignFileContext *) override { }
    QHash<QString, QString>
    availableUpdates(orvo::config_toolkit::content::IKvLocalPathUtils &) override
    {
        return {};
    }
    QList<migration::KvMigrationReportItem>
    migrateDesign(config_hw::IKvDesignManager &design, config_hw::IKvDesignManager *target) override
    {
        // Both pointers are kept without ownership: a preview is expected to pass a null target, a
        // real migration the open design.
        read = &design;
        changed = target;
        return items;
    }
    std::pair<bool, KvError> migratePersonalityAt(config_hw::IKvDesignManager &, const QString &,
                                                  const QString &, const QString &) override
    {
        return { false, KvError::success() };
    }

    QList<migration::KvMigrationReportItem> items;
    config_hw::IKvDesignManager *read = nullptr;
    config_hw::IKvDesignManager *changed = nullptr;
};

// Opens the world's design file through a handler wired to this fixture's factory and migration
// manager, then keeps the engine manager that opening created.
class BackendNotices : public ::testing::Test
{
protected:
    // handler is declared after backend, factory and migrationManager, so those members are
    // already constructed when their addresses reach it; reordering the members would hand it
    // pointers to unbuilt objects.
    BackendNotices() : handler(&backend.world.context, &factory, &migrationManager, false)
    {
        ipc::KvErr err;
        handler.openDesignFile(err, KvBackendWorld::utf8(backend.designPath()));
        EXPECT_TRUE(err.success) << err.message;
        // The factory's create ran inside openDesignFile, so last names the manager the handler
        // uses; it stays null if opening failed, which noticeFieldsAndOrder asserts against.
        manager = factory.last;
    }

    // The one notice of the design made of the fix-up, converted.
    ipc::KvFixup convertedFixup(const KvFixupSpec &fixup)
    {
        // A notice with an empty owner path, severity 0 and only the given fix-up; each call
        // replaces whatever given held before.
        manager->given = { KvDesignNotice({}, QString(), 0, QStringLiteral("m"), { fixup }) };
        std::vector<ipc::KvNotice> notices;
        handler.getNotices(notices);
        EXPECT_EQ(notices.size(), 1u);
        EXPECT_EQ(notices.empty() ? 0u : notices[0].fixups.size(), 1u);
        // EXPECT does not stop the test, so when the counts above fail a default fix-up is
        // returned instead of indexing an empty vector.
        return notices.empty() || notices[0].fixups.empty() ? ipc::KvFixup() : notices[0].fixups[0];
    }

    KvBackendWorld backend;
    NoticesFactory factory;
    ReportingMigration migrationManager;
    KvConfiguratorBackendImpl handler;
    NoticesManager *manager = nullptr;
};

// Every field of a notice, in order, texts as UTF-8; the notices are
// appended to what the caller passes.
TEST_F(BackendNotices, noticeFieldsAndOrder)
{
    ASSERT_NE(manager, nullptr);
    // Severity 1 and two fix-ups, with actions 0 and 1, the first carrying engine data key 1, so
    // one notice covers owner path, display text and fix-up conversion together.
    KvDesignNotice first(
        { QStringLiteral("SYN5-CAT[0]"), QStringLiteral("blk[0]") },
        QStringLiteral("SYN5-CAT / Block \u00e4"), 1, QStringLiteral("Gr\u00fc\u00dfe"),
        { KvFixupSpec(0, { { 1, QStringLiteral("blk[0]") } }, QStringLiteral("Enable")),
          KvFixupSpec(1, {}, QStringLiteral("Disable")) });
    first.isRootCause = false;
    KvDesignNotice second({}, QString(), 0, QStringLiteral("second"));
    manager->given = { first, second };

    ipc::KvNotice earlier;
    earlier.message = "kept";
    // getNotices appends, so the caller's entry must stay first, followed by the two converted
    // notices.
    std::vector<ipc::KvNotice> notices { earlier };
    handler.getNotices(notices);
    ASSERT_EQ(notices.size(), 3u);
    EXPECT_EQ(notices[0].message, "kept");

    const ipc::KvNotice &a = notices[1];
    EXPECT_EQ(a.ownerPath, (std::vector<std::string> { "SYN5-CAT[0]", "blk[0]" }));
    EXPECT_EQ(a.ownerPathDisplay, "SYN5-CAT / Block \xc3\xa4");
    // Engine severity 1 arrives as WARNING.
    EXPECT_EQ(a.severity, ipc::KvNoticeSeverity::WARNING);
    EXPECT_EQ(a.message,
              "Gr\xc3\xbc\xc3\x9f"
              "e");
    EXPECT_FALSE(a.isRootCause);
    ASSERT_EQ(a.fixups.size(), 2u);
    EXPECT_EQ(a.fixups[0].action, ipc::KvFixupAction::ENABLE_BLOCK);
    EXPECT_EQ(a.fixups[0].fixupData, (FixupData { { ipc::KvFixupDataKey::LOCATION, "blk[0]" } }));
    EXPECT_EQ(a.fixups[0].description, "Enable");
    EXPECT_EQ(a.fixups[1].action, ipc::KvFixupAction::DISABLE_BLOCK);
    EXPECT_TRUE(a.fixups[1].fixupData.empty());
    // The Thrift optional-field flag for message stays unset even though message has content.
    EXPECT_FALSE(a.__isset.message);

    const ipc::KvNotice &b = notices[2];
    EXPECT_TRUE(b.ownerPath.empty());
    EXPECT_EQ(b.severity, ipc::KvNoticeSeverity::ERROR);
    // second never set isRootCause, so true here is whatever KvDesignNotice gives it by default,
    // passed through unchanged.
    EXPECT_TRUE(b.isRootCause);
    EXPECT_TRUE(b.fixups.empty());
}

// Deriving from BackendNotices gives each parameter a fresh handler with the design already
// opened.
class BackendSeverity
    : public BackendNotices,
      public ::testing::WithParamInterface<std::pair<int, ipc::KvNoticeSeverity::type>>
{
};

TEST_P(BackendSeverity, converts)
{
    manager->given = { KvDesignNotice({}, QString(), GetParam().first, QStringLiteral("m")) };
    std::vector<ipc::KvNotice> notices;
    handler.getNotices(notices);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].severity, GetParam().second);
}

// Engine severities 0, 1 and 2 map to ERROR, WARNING and INFO; 5 and -1 show that other numbers
// fall back to INFO.
INSTANTIATE_TEST_SUITE_P(Table, BackendSeverity,
                         ::testing::Values(std::make_pair(0, ipc::KvNoticeSeverity::ERROR),
                                           std::make_pair(1, ipc::KvNoticeSeverity::WARNING),
                                           std::make_pair(2, ipc::KvNoticeSeverity::INFO),
                                           std::make_pair(5, ipc::KvNoticeSeverity::INFO),
                                           std::make_pair(-1, ipc::KvNoticeSeverity::INFO)));

class BackendFixupAction
    : public BackendNotices,
      public ::testing::WithParamInterface<std::pair<int, ipc::KvFixupAction::type>>
{
};

TEST_P(BackendFixupAction, converts)
{
    const ipc::KvFixup fixup =
        convertedFixup(KvFixupSpec(GetParam().first, {}, QStringLiteral("d")));
    EXPECT_EQ(fixup.action, GetParam().second);
    EXPECT_EQ(fixup.description, "d");
}

// Actions 0 to 3 map one to one; 4 and 9 show that unknown actions become PARAMETER_VALUE.
INSTANTIATE_TEST_SUITE_P(Table, BackendFixupAction,
                         ::testing::Values(std::make_pair(0, ipc::KvFixupAction::ENABLE_BLOCK),
                                           std::make_pair(1, ipc::KvFixupAction::DISABLE_BLOCK),
                                           std::make_pair(2, ipc::KvFixupAction::PARAMETER_VALUE),
                                           std::make_pair(3,
                                                          ipc::KvFixupAction::REMOVE_HW_REFERENCE),
                                           std::make_pair(4, ipc::KvFixupAction::PARAMETER_VALUE),
                                           std::make_pair(9, ipc::KvFixupAction::PARAMETER_VALUE)));

class BackendFixupDataKey
    : public BackendNotices,
      public ::testing::WithParamInterface<std::pair<int, ipc::KvFixupDataKey::type>>
{
};

TEST_P(BackendFixupDataKey, converts)
{
    // Action 2 with a single data entry whose text holds a non-ASCII character, so both the key
    // mapping and the UTF-8 conversion of the value are checked.
    const ipc::KvFixup fixup = convertedFixup(
        KvFixupSpec(2, { { GetParam().first, QStringLiteral("t\u00e9xt") } }, QStringLiteral("d")));
    EXPECT_EQ(fixup.fixupData, (FixupData { { GetParam().second, "t\xc3\xa9xt" } }));
}

// Keys 0 to 9 each have a record key of their own; 10 and -3 land on LOCATION.
INSTANTIATE_TEST_SUITE_P(
    Table, BackendFixupDataKey,
    ::testing::Values(std::make_pair(0, ipc::KvFixupDataKey::DEVICE_ID),
                      std::make_pair(1, ipc::KvFixupDataKey::LOCATION),
                      std::make_pair(2, ipc::KvFixupDataKey::LOCATION_DISPLAY_NAME),
                      std::make_pair(3, ipc::KvFixupDataKey::PARAM_ID),
                      std::make_pair(4, ipc::KvFixupDataKey::PARAM_VALUE),
                      std::make_pair(5, ipc::KvFixupDataKey::PARAM_DISPLAY_NAME),
                      std::make_pair(6, ipc::KvFixupDataKey::TEMPLATE_ID),
                      std::make_pair(7, ipc::KvFixupDataKey::KIT_ID),
                      std::make_pair(8, ipc::KvFixupDataKey::PERFORM_MERGE),
                      std::make_pair(9, ipc::KvFixupDataKey::HW_REFERENCE_TYPE),
                      std::make_pair(10, ipc::KvFixupDataKey::LOCATION),
                      std::make_pair(-3, ipc::KvFixupDataKey::LOCATION)));

// The device id under engine key 0 and the location under key 1 arrive
// under DEVICE_ID and LOCATION.
TEST_F(BackendNotices, deviceIdAndLocationTogether)
{
    const ipc::KvFixup fixup = convertedFixup(
        KvFixupSpec(0, { { 0, QStringLiteral("SYN5-CAT[0]") }, { 1, QStringLiteral("peri[0]") } },
                    QStringLiteral("d")));
    EXPECT_EQ(fixup.fixupData,
              (FixupData { { ipc::KvFixupDataKey::DEVICE_ID, "SYN5-CAT[0]" },
                           { ipc::KvFixupDataKey::LOCATION, "peri[0]" } }));
}

// Keys without a record key of their own fall on LOCATION: the engine's
// location (key 1) wins over any of them, and among those alone the lowest
// key, whatever order the engine's hash map holds them in.
TEST_F(BackendNotices, locationGoesToTheLowestEngineKey)
{
    // Built in both orders, so that one of them iterates an unknown key
    // before the location.
    for (const bool locationFirst : { true, false }) {
        std::unordered_map<int, QString> data;
        if (locationFirst)
            data.emplace(1, QStringLiteral("blk[0]"));
        for (int key = 10; key <= 40; ++key)
            data.emplace(locationFirst ? key : 50 - key, QStringLiteral("unknown %1").arg(key));
        if (!locationFirst)
            data.emplace(1, QStringLiteral("blk[0]"));
        // Key 3 has its own record key, PARAM_ID, so it stays out of the contest for LOCATION.
        data.emplace(3, QStringLiteral("label"));
        const ipc::KvFixup withLocation = convertedFixup(KvFixupSpec(2, data, QStringLiteral("d")));
        EXPECT_EQ(withLocation.fixupData,
                  (FixupData { { ipc::KvFixupDataKey::LOCATION, "blk[0]" },
                               { ipc::KvFixupDataKey::PARAM_ID, "label" } }))
            << locationFirst;

        data.erase(1);
        const ipc::KvFixup withoutLocation =
            convertedFixup(KvFixupSpec(2, data, QStringLiteral("d")));
        // Without key 1 the lowest unknown key, 10, supplies LOCATION: "unknown 10" in the first
        // round and "unknown 40" in the second.
        EXPECT_EQ(withoutLocation.fixupData.at(ipc::KvFixupDataKey::LOCATION),
                  locationFirst ? "unknown 10" : "unknown 40");
    }
}

// An exception of the engine leaves a handler only as a Thrift exception:
// in the error record where the operation has one.
TEST_F(BackendNotices, onlyThriftExceptionsLeave)
{
    // getNotices has no error record, so the engine's std::out_of_range must come out as a
    // TException carrying the same text.
    manager->throwOnNotices = true;
    std::vector<ipc::KvNotice> notices;
    try {
        handler.getNotices(notices);
        FAIL() << "no exception";
    } catch (const apache::thrift::TException &e) {
        EXPECT_STREQ(e.what(), "invalid unordered_map<K, T> key");
    }

    // generateCode has an error record, so the runtime_error is caught and written there with type
    // UNSPECIFIED instead of propagating.
    manager->throwOnGenerate = true;
    ipc::KvErr err;
    // Preset to success so the test sees the handler overwrite it.
    err.success = true;
    handler.generateCode(err, true);
    EXPECT_FALSE(err.success);
    EXPECT_EQ(err.message, "generator gone");
    EXPECT_EQ(err.type, ipc::KvErrType::UNSPECIFIED);
}

// Generation passes the wait flag on and its error back.
TEST_F(BackendNotices, generateCodePassesTheEnginesAnswer)
{
    ipc::KvErr err;
    handler.generateCode(err, false);
    EXPECT_TRUE(err.success);
    // A successful engine answer still brings its message along, not only the flag.
    EXPECT_EQ(err.message, "Success!");
    // The next call gets a failing error, so both outcomes pass through the same record.
    manager->generated = KvError(-1, QStringLiteral("Tool 'x' failed"));
    handler.generateCode(err, true);
    EXPECT_FALSE(err.success);
    EXPECT_EQ(err.message, "Tool 'x' failed");
    EXPECT_EQ(err.type, ipc::KvErrType::UNSPECIFIED);
    // The wait flag of each call reached the engine unchanged and in order.
    EXPECT_EQ(manager->waits, (std::vector<bool> { false, true }));
}

// One row of the status table: the engine's number and the record status expected for it.
struct UpdateStatusCase
{
    int engine;
    ipc::KvPersonalityUpdateStatus::type record;
};

// The migration manager's items in its order; statuses 0 to 5 keep their
// numbers, any other (3 included) is FAILED. A preview names no design to
// change, a migration the open one.
TEST_F(BackendNotices, migrationItemsAndTarget)
{
    const std::vector<UpdateStatusCase> table {
        { 0, ipc::KvPersonalityUpdateStatus::PREVIEW },
        { 1, ipc::KvPersonalityUpdateStatus::NOT_SUPPORTED },
        { 2, ipc::KvPersonalityUpdateStatus::NO_CHANGE_REQUIRED },
        { 3, ipc::KvPersonalityUpdateStatus::FAILED },
        { 4, ipc::KvPersonalityUpdateStatus::PARTIAL },
        { 5, ipc::KvPersonalityUpdateStatus::COMPLETE },
        { 6, ipc::KvPersonalityUpdateStatus::FAILED },
        { -1, ipc::KvPersonalityUpdateStatus::FAILED },
    };
    for (const UpdateStatusCase &c : table) {
        migration::KvMigrationReportItem item;
        // Display name and message embed the engine number, so each converted item can be matched
        // to its row.
        item.displayName = QStringLiteral("counter %1").arg(c.engine);
        item.deviceId = QStringLiteral("SYN5-CAT[0]");
        item.location = QStringLiteral("blk[0]");
        item.message = QStringLiteral("Update from %1 to \u00e4").arg(c.engine);
        item.status = c.engine;
        migrationManager.items << item;
    }

    ipc::KvPersonalityUpdateReport report;
    // With preview set, the migration manager reads the open design but receives a null target.
    handler.migrateDesign(report, true);
    EXPECT_EQ(migrationManager.read, manager);
    EXPECT_EQ(migrationManager.changed, nullptr);
    ASSERT_EQ(report.items.size(), table.size());
    for (size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(report.items[i].displayName, "counter " + std::to_string(table[i].engine));
        EXPECT_EQ(report.items[i].message,
                  "Update from " + std::to_string(table[i].engine) + " to \xc3\xa4");
        EXPECT_EQ(report.items[i].status, table[i].record) << table[i].engine;
    }

    ipc::KvPersonalityUpdateReport done;
    // Without preview, the open design is passed as the target as well.
    handler.migrateDesign(done, false);
    EXPECT_EQ(migrationManager.changed, manager);
}

// Without a design or without a migration manager: one FAILED item
// "General", appended to the report.
TEST_F(BackendNotices, migrationWithoutDesignOrManager)
{
    ipc::KvPersonalityUpdateItem earlier;
    earlier.displayName = "kept";

    // Same services as the fixture's handler, except that it has no migration manager.
    KvConfiguratorBackendImpl noMigration(&backend.world.context, &factory, nullptr, false);
    ipc::KvErr err;
    // The result of opening this path, which has "x" appended, is not checked; the expectations
    // below rely on no design being open afterwards.
    noMigration.openDesignFile(err,
                               KvBackendWorld::utf8(backend.designPath() + QStringLiteral("x")));
    ipc::KvPersonalityUpdateReport closed;
    closed.items.push_back(earlier);
    noMigration.migrateDesign(closed, false);
    // The failure item is appended after the caller's entry, not written over it.
    ASSERT_EQ(closed.items.size(), 2u);
    EXPECT_EQ(closed.items[0].displayName, "kept");
    EXPECT_EQ(closed.items[1].displayName, "General");
    EXPECT_EQ(closed.items[1].message, "No design file is open");
    EXPECT_EQ(closed.items[1].status, ipc::KvPersonalityUpdateStatus::FAILED);

    // The copy gives this second handler a design file distinct from the one the fixture's handler
    // already has open.
    const QString copy = backend.designDir.filePath(QStringLiteral("copy.orvo"));
    ASSERT_TRUE(QFile::copy(backend.designPath(), copy));
    noMigration.openDesignFile(err, KvBackendWorld::utf8(copy));
    ASSERT_TRUE(err.success) << err.message;
    // With a design open but no migration manager, preview and real migration both answer with one
    // FAILED item.
    for (bool preview : { true, false }) {
        ipc::KvPersonalityUpdateReport report;
        noMigration.migrateDesign(report, preview);
        ASSERT_EQ(report.items.size(), 1u);
        EXPECT_EQ(report.items[0].displayName, "General");
        EXPECT_EQ(report.items[0].message, "Migration is not supported");
        EXPECT_EQ(report.items[0].status, ipc::KvPersonalityUpdateStatus::FAILED);
    }
}

// With no design the reports leave what the caller passed as it was.
TEST(BackendNoDesignReports, leaveResultsUntouched)
{
    // Null services and no design opened.
    KvConfiguratorBackendImpl handler(nullptr, nullptr, nullptr, false);
    ipc::KvNotice earlier;
    earlier.message = "kept";
    std::vector<ipc::KvNotice> notices { earlier };
    handler.getNotices(notices);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].message, "kept");

    std::string text = "kept";
    // Text-returning queries leave the caller's string unchanged when no design is open.
    handler.getCodePreview(text, "blk[0]", "SYN5-CAT[0]");
    EXPECT_EQ(text, "kept");
    handler.getGeneratedFilePath(text, "main", "c");
    EXPECT_EQ(text, "kept");
    // Unlike the queries above, the hint-path getter clears the string.
    handler.getDeviceSupportLibraryHintPath(text);
    EXPECT_EQ(text, "");
    // Setting the hint path reports false and marks nothing as modified.
    EXPECT_FALSE(handler.setDeviceSupportLibraryHintPath("/lib"));
    EXPECT_FALSE(handler.isModified());

    ipc::KvErr err;
    handler.generateCode(err, true);
    EXPECT_FALSE(err.success);
    EXPECT_EQ(err.message, "No design file is open");
    EXPECT_EQ(err.type, ipc::KvErrType::UNSPECIFIED);

    std::map<std::string, ipc::KvTypedValue> settings;
    settings["kept"].value = "v";
    handler.getConfiguratorSettings(settings, "palpix");
    // settings keeps its single caller-supplied entry; nothing is added or cleared.
    EXPECT_EQ(settings.size(), 1u);
    std::map<std::string, std::string> data { { "kept", "d" } };
    handler.getConfiguratorCustomData(data, "palpix");
    EXPECT_EQ(data, (std::map<std::string, std::string> { { "kept", "d" } }));
    // Both setters, each with success preset, must report the same no-design error.
    for (int setter = 0; setter < 2; ++setter) {
        ipc::KvErr set;
        set.success = true;
        if (setter == 0)
            handler.setConfiguratorSetting(set, "palpix", "n", "v", "t");
        else
            handler.setConfiguratorCustomData(set, "palpix", "b", "d");
        EXPECT_FALSE(set.success);
        EXPECT_EQ(set.message, "No design file is open");
        EXPECT_EQ(set.type, ipc::KvErrType::UNSPECIFIED);
    }
}

} // namespace
