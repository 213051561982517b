// The design manager as an object: opening a design over the synthetic
// device library, the ids and display names of its devices, saving, the
// generated-source directory, the hint path, re-evaluation, the makers it
// is handed and a rebuild that fails part-way. The shared fixture and what
// these tests expect of it are described in
// tests/data/design_manager/README.md.

#include "KvDesignManagerTestSupport.h"

#include "common/KvTestUtil.h"

#include "config_toolkit/config_hw/IKvDesignWideValidator.h"
#include "config_toolkit/config_hw/KvDesignManager.h"
#include "config_toolkit/config_hw/KvDeviceDesign.h"
#include "config_toolkit/config_hw/eval/IKvPersonalityEvaluator.h"
#include "config_toolkit/config_hw/eval/KvExprContextExternalTool.h"
#include "config_toolkit/expressions/KvExprEval.h"
#include "config_toolkit/expressions/KvExprTypeMgr.h"
#include "config_toolkit/devicedb/KvDcDevice.h"
#include "config_toolkit/fitter/IKvCodeGen.h"
#include "config_toolkit/personalities/KvPersonality.h"
#include "config_toolkit/projmgmt/KvDesignFile.h"
#include "config_toolkit/projmgmt/KvDesignFileElementPersonalities.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace orvo::config_toolkit;
using config_hw::KvDesignManager;

namespace {

// Ids are the MPN plus an index that counts devices of the same MPN in file order. The fixture's
// two SYN5-CAT devices get [0] and [1], and the lone SYN2-OPEN gets [0]. SYN2-OPEN sits between
// the two SYN5-CAT devices in the file.
const QString designManagerCoreFirst = QStringLiteral("SYN5-CAT[0]");
const QString designManagerCoreOther = QStringLiteral("SYN2-OPEN[0]");
const QString designManagerCoreSecond = QStringLiteral("SYN5-CAT[1]");

// Maps device designs to their ids in the given order, so comparing the vectors checks both
// membership and order.
std::vector<QString> designManagerCoreIds(const std::vector<config_hw::KvDeviceDesign *> &designs)
{
    std::vector<QString> ids;
    for (const config_hw::KvDeviceDesign *design : designs)
        ids.push_back(QString::fromStdString(design->deviceId()));
    return ids;
}

// Joins each notice's owner path and message into one string, so whole notice lists can be
// compared as text before and after an operation.
std::vector<QString> designManagerCoreMessages(const std::vector<KvDesignNotice> &notices)
{
    std::vector<QString> messages;
    for (const KvDesignNotice &notice : notices)
        messages.push_back(notice.ownerPathDisplay + QStringLiteral(": ") + notice.message);
    return messages;
}

// A design file naming the MPNs, in order, without personalities.
QByteArray designManagerCoreDesign(const std::vector<const char *> &mpns)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<Design version=\"12\" xmlns=\"http://orvo.example/xsd/kvdesignfile_v3\">\n"
                     "  <ToolInfo version=\"2.1.0\"/>\n  <Devices>\n";
    // Each Device element carries an empty BlockConfig and Netlist. An empty MPN list yields a
    // Devices section with no Device at all.
    for (const char *mpn : mpns)
        xml += QByteArray("    <Device mpn=\"") + mpn + "\"><BlockConfig/><Netlist/></Device>\n";
    return xml + "  </Devices>\n  <Libraries/>\n</Design>\n";
}

// What a code-generator maker was handed, once per call.
struct DesignManagerCoreMade
{
    std::vector<QString> deviceIds;
    QString outputDir;
    // Stays null for code-generator records, because their maker is not handed a locked-resources
    // manager. Only validator records fill it in.
    const void *lockedResources = nullptr;
};

// Finds nothing and ignores the device set. It appends every setExpectedDevices call to a vector
// owned by the fixture, so the record survives this validator being replaced when the manager
// rebuilds.
class DesignManagerCoreValidator : public validation::IKvDesignWideValidator
{
public:
    explicit DesignManagerCoreValidator(std::vector<std::vector<QString>> *expected)
        : m_expected(expected)
    { }
    std::vector<KvDesignNotice> &notices() override { return m_notices; }
    void reset() override { }
    std::vector<std::shared_ptr<validation::KvConstraintBase>>
    constraintsFor(const QString &, const QString &) override
    {
        return {};
    }
    void setExpectedDevices(const std::vector<QString> &deviceIds) override
    {
        m_expected->push_back(deviceIds);
    }
    void verifyDeviceSet(std::vector<KvDesignNotice> &) override { }

private:
    // Not owned: it points at the fixture's expectedGiven. That member is declared before manager,
    // so it outlives every validator the manager holds.
    std::vector<std::vector<QString>> *m_expected;
    std::vector<KvDesignNotice> m_notices;
};

// Generates no files and cleans with success, so rebuilds and generate calls over it have no
// effect on disk.
class DesignManagerCoreGen : public config_hw::codegen::IKvCodeGen
{
public:
    KvResultOrError<std::vector<QFileInfo>> generate(const config_hw::codegen::KvRoutesByDevice &,
                                                     const std::vector<KvDesignNotice> &) override
    {
        return std::vector<QFileInfo>();
    }
    KvError clean() override { return KvError::success(); }
};

// The shared fixture opened from a temporary copy.
class DesignManagerCore : public ::testing::Test
{
protected:
    // Each test gets a fresh temporary root with an empty design subdirectory. open() fills that
    // directory; tests that record makers call recordMakers() before open() so the first build is
    // recorded too.
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        root = QDir(tmp.path());
        ASSERT_TRUE(root.mkpath(QStringLiteral("design")));
        design = QDir(root.filePath(QStringLiteral("design")));
    }

    void open()
    {
        // openFixture places the shared fixture in the design directory and opens it. An ASSERT
        // inside a void helper only returns from the helper, which is why callers wrap open() in
        // ASSERT_NO_FATAL_FAILURE.
        manager = world.openFixture(design.path());
        ASSERT_NE(manager, nullptr);
    }

    // Makers that record what they are handed and make inert parts.
    void recordMakers()
    {
        // Each rebuild calls this maker once with the device designs and the output directory. Its
        // record keeps the ids in the order handed over and the directory path.
        world.services.makeCodeGen = [this](std::vector<config_hw::KvDeviceDesign *> designs,
                                            content::IKvLocalPathUtils *, const QDir &outputDir) {
            codeGens.push_back({ designManagerCoreIds(designs), outputDir.path(), nullptr });
            return std::make_unique<DesignManagerCoreGen>();
        };
        world.services.makeDesignValidator =
            [this](std::vector<config_hw::KvDeviceDesign *> designs, content::IKvLocalPathUtils *,
                   config_hw::IKvLockedResourcesManager *lockedResources) {
                // Validator records keep the locked-resources manager they are handed and leave
                // outputDir empty. Each validator reports its expected-device calls into
                // expectedGiven.
                validators.push_back({ designManagerCoreIds(designs), QString(), lockedResources });
                return std::make_unique<DesignManagerCoreValidator>(&expectedGiven);
            };
    }

    QString designPath() const { return design.filePath(QStringLiteral("design.orvo")); }

    QTemporaryDir tmp;
    QDir root;
    QDir design;
    std::vector<DesignManagerCoreMade> codeGens;
    std::vector<DesignManagerCoreMade> validators;
    std::vector<std::vector<QString>> expectedGiven;
    // world is declared before manager, and tmp before both. Members are destroyed in reverse
    // order, so the manager goes first, then the services it used, then the directory holding its
    // files.
    kvtest::KvDesignManagerWorld world;
    std::unique_ptr<KvDesignManager> manager;
};

TEST_F(DesignManagerCore, fixtureDevicesComeInFileOrderWithTheirNames)
{
    ASSERT_NO_FATAL_FAILURE(open());
    const std::vector<QString> ids { designManagerCoreFirst, designManagerCoreOther,
                                     designManagerCoreSecond };
    // Both lists follow the Device elements in file order rather than grouping by MPN.
    EXPECT_EQ(manager->deviceIds(), ids);
    EXPECT_EQ(designManagerCoreIds(manager->orderedDeviceDesigns()), ids);

    // The index is shown in parentheses only when an MPN occurs more than once. The lone SYN2-OPEN
    // shows its bare MPN.
    EXPECT_EQ(manager->deviceDisplayName(designManagerCoreFirst), QStringLiteral("SYN5-CAT (0)"));
    EXPECT_EQ(manager->deviceDisplayName(designManagerCoreOther), QStringLiteral("SYN2-OPEN"));
    EXPECT_EQ(manager->deviceDisplayName(designManagerCoreSecond), QStringLiteral("SYN5-CAT (1)"));
    // device() returns the very catalogue record that world hands out, compared by pointer.
    EXPECT_EQ(manager->device(designManagerCoreSecond), world.device(QStringLiteral("SYN5-CAT")));
    EXPECT_EQ(manager->device(designManagerCoreOther), world.device(QStringLiteral("SYN2-OPEN")));

    // Each device design holds its own Device entry's personalities.
    const auto labelAt = [this](const QString &id) {
        // A missing personality records a failed expectation, and the lambda then returns an empty
        // string. A wrong fixture therefore shows as a mismatch, not a null dereference.
        auto found =
            manager->deviceDesign(id).personalityAt(QStringLiteral("blk[0].sub[0]"), false);
        EXPECT_TRUE(found.hasValue());
        personalities::KvPersonality *personality = found.hasValue() ? found.value() : nullptr;
        return personality ? personality->param(QStringLiteral("label"))->value() : QString();
    };
    EXPECT_EQ(labelAt(designManagerCoreFirst), QStringLiteral("source"));
    EXPECT_EQ(labelAt(designManagerCoreSecond), QStringLiteral("second"));

    // The board's list beside the design: peri[0] of the second SYN5-CAT.
    ASSERT_NE(manager->lockedResourcesManager(), nullptr);
    EXPECT_TRUE(manager->lockedResourcesManager()->isBlockReserved(
        designManagerCoreSecond, fitter::fitlib::KvFitChipLocation(QStringLiteral("peri[0]"))));
    EXPECT_FALSE(manager->lockedResourcesManager()->isBlockReserved(
        designManagerCoreFirst, fitter::fitlib::KvFitChipLocation(QStringLiteral("peri[0]"))));
    // The context of members exposed across the design exists once the fixture is open.
    EXPECT_NE(manager->globallyExposedMembersContext(), nullptr);

    // Both qobject_cast and qt_metacast succeed for the class and for both interfaces. This shows
    // the manager's meta-object lists each interface, so Qt casts from either one reach it.
    EXPECT_TRUE(qobject_cast<config_hw::IKvDesignManager *>(manager.get()));
    EXPECT_TRUE(qobject_cast<config_hw::IKvGlobalDesignContext *>(manager.get()));
    for (const char *name : { "orvo::config_toolkit::config_hw::KvDesignManager",
                              "orvo::config_toolkit::config_hw::IKvDesignManager",
                              "orvo::config_toolkit::config_hw::IKvGlobalDesignContext" })
        EXPECT_NE(manager->qt_metacast(name), nullptr) << name;
}

// One naming case: its printable name, the MPNs written in file order, and the ids and display
// names expected for them.
struct DesignManagerCoreNaming
{
    const char *name;
    std::vector<const char *> mpns;
    std::vector<QString> ids;
    std::vector<QString> displayNames;
};

// Lets gtest print a case by its name instead of as raw bytes.
void PrintTo(const DesignManagerCoreNaming &c, std::ostream *os) { *os << c.name; }

class DesignManagerCoreNames : public ::testing::TestWithParam<DesignManagerCoreNaming>
{
};

TEST_P(DesignManagerCoreNames, idsAndDisplayNamesFollowTheMpns)
{
    const DesignManagerCoreNaming &c = GetParam();
    QTemporaryDir tmp;
    kvtest::KvDesignManagerWorld world;
    const QString path = QDir(tmp.path()).filePath(QStringLiteral("d.orvo"));
    // Writes a design generated from the case's MPNs, so these cases do not depend on the shared
    // fixture.
    ASSERT_TRUE(kvtest::writeAll(path, designManagerCoreDesign(c.mpns)));
    auto manager = world.open(path);
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->deviceIds(), c.ids);
    std::vector<QString> names;
    for (const QString &id : c.ids)
        names.push_back(manager->deviceDisplayName(id));
    EXPECT_EQ(names, c.displayNames);
}

// A single device gets an empty display name. Two of one MPN get " (0)" and " (1)". Two different
// MPNs keep their bare MPNs, each with index [0] in its id.
INSTANTIATE_TEST_SUITE_P(
    Designs, DesignManagerCoreNames,
    ::testing::Values(DesignManagerCoreNaming { "one", { "SYN-1" }, { "SYN-1[0]" }, { "" } },
                      DesignManagerCoreNaming { "twoOfOneMpn",
                                                { "SYN-1", "SYN-1" },
                                                { "SYN-1[0]", "SYN-1[1]" },
                                                { "SYN-1 (0)", "SYN-1 (1)" } },
                      DesignManagerCoreNaming { "twoMpns",
                                                { "SYN2-OPEN", "SYN-1" },
                                                { "SYN2-OPEN[0]", "SYN-1[0]" },
                                                { "SYN2-OPEN", "SYN-1" } }),
    [](const ::testing::TestParamInfo<DesignManagerCoreNaming> &info) { return info.param.name; });

TEST(DesignManagerCoreOpen, anUnsupportedDeviceRefusesTheDesign)
{
    QTemporaryDir tmp;
    kvtest::KvDesignManagerWorld world;
    const QString path = QDir(tmp.path()).filePath(QStringLiteral("d.orvo"));
    ASSERT_TRUE(kvtest::writeAll(path, designManagerCoreDesign({ "SYN-1", "NOPE-9" })));
    config_hw::KvDesignManagerFactory factory(&world.services);
    try {
        // The factory throws for the first unsupported MPN. SYN-1 ahead of it is supported, so the
        // message names only NOPE-9.
        factory.create(world.readDesign(path));
        FAIL() << "no exception";
    } catch (const std::runtime_error &e) {
        EXPECT_STREQ(e.what(), "Device 'NOPE-9' is not supported");
    }
}

TEST(DesignManagerCoreOpen, aDeviceWhoseDesignCannotBeBuiltRefusesTheDesign)
{
    QTemporaryDir tmp;
    kvtest::KvDesignManagerWorld world;
    const QString path = QDir(tmp.path()).filePath(QStringLiteral("d.orvo"));
    ASSERT_TRUE(kvtest::writeAll(path, designManagerCoreDesign({ "SYN-1", "SYN4-NOARCH" })));
    // SYN4-NOARCH is supported, but its device design cannot be built. Creation throws rather than
    // handing back a manager that lacks that device.
    EXPECT_THROW(config_hw::createDesignManager(world.readDesign(path), &world.services),
                 std::runtime_error);
}

// A document naming more devices than a design holds, made in memory (a
// file that names them is refused when it is read): no manager, and no
// device design, code generator or validator is made for it.
TEST(DesignManagerCoreOpen, aDocumentOverTheDeviceBoundRefusesTheDesign)
{
    QTemporaryDir tmp;
    kvtest::KvDesignManagerWorld world;
    // Counts code-generator maker calls. It must stay 0, because the device bound is checked
    // before anything is built.
    int made = 0;
    world.services.makeCodeGen = [&made](std::vector<config_hw::KvDeviceDesign *>,
                                         content::IKvLocalPathUtils *, const QDir &) {
        ++made;
        return std::make_unique<DesignManagerCoreGen>();
    };
    // Built with its 65 MPNs in memory, bypassing the read that would refuse such a file.
    auto document = std::make_unique<projmgmt::KvDesignFile>(
        QFileInfo(QDir(tmp.path()).filePath(QStringLiteral("d.orvo"))),
        std::vector<QString>(65, QStringLiteral("SYN-1")), world.context);
    try {
        config_hw::createDesignManager(std::move(document), &world.services);
        FAIL() << "no exception";
    } catch (const std::runtime_error &e) {
        EXPECT_STREQ(e.what(), "A design holds at most 64 devices; this one names 65.");
    }
    EXPECT_EQ(made, 0);
}

// Without services nothing is supported and nothing is made: a design
// without devices opens and every operation over the whole design works,
// while a device is refused as unsupported wherever it comes in.
TEST(DesignManagerCoreOpen, nullServicesSupportNoDevice)
{
    QTemporaryDir tmp;
    kvtest::KvDesignManagerWorld world;
    const QDir dir(tmp.path());
    const QString path = dir.filePath(QStringLiteral("d.orvo"));
    ASSERT_TRUE(kvtest::writeAll(path, designManagerCoreDesign({})));
    // Constructed directly with null services. A design naming no device needs none, so
    // construction succeeds and a locked-resources manager still exists.
    KvDesignManager manager(world.readDesign(path), nullptr);
    EXPECT_TRUE(manager.deviceIds().empty());
    EXPECT_NE(manager.lockedResourcesManager(), nullptr);

    const devicedb::KvDcDevice *offered = world.device(QStringLiteral("SYN-1"));
    ASSERT_NE(offered, nullptr);
    try {
        // With no services, even a catalogue device is refused in the same words as when opening.
        // The failed call leaves the device list empty and the design unmodified.
        manager.setDevices({ offered });
        FAIL() << "no exception";
    } catch (const std::runtime_error &e) {
        EXPECT_STREQ(e.what(), "Device 'SYN-1' is not supported");
    }
    EXPECT_TRUE(manager.deviceIds().empty());
    EXPECT_FALSE(manager.isModified());

    // Every operation over the whole design succeeds on an empty design without services. saveAs
    // still writes the copy to disk.
    EXPECT_NO_THROW(manager.loadDevices());
    EXPECT_NO_THROW(manager.setGeneratedSourceDir(QDir(dir.filePath(QStringLiteral("gen")))));
    EXPECT_FALSE(manager.verifyDeviceSet().isError());
    EXPECT_TRUE(manager.notices().empty());
    EXPECT_FALSE(manager.generate(true).isError());
    EXPECT_FALSE(manager.moveResources({}).isError());
    EXPECT_FALSE(manager.save().isError());
    const QString copy = dir.filePath(QStringLiteral("copy.orvo"));
    EXPECT_FALSE(manager.saveAs(QFileInfo(copy)).isError());
    EXPECT_TRUE(QFileInfo::exists(copy));
    EXPECT_TRUE(manager.deviceIds().empty());

    // A design that names a device cannot be opened without services.
    ASSERT_TRUE(kvtest::writeAll(path, designManagerCoreDesign({ "SYN-1" })));
    try {
        // Opening a file that names a supported device also fails when no services are given.
        config_hw::createDesignManager(world.readDesign(path), nullptr);
        FAIL() << "no exception";
    } catch (const std::runtime_error &e) {
        EXPECT_STREQ(e.what(), "Device 'SYN-1' is not supported");
    }
}

// Every operation that looks a device up under the lock refuses an id the
// design does not hold in the same words.
using DesignManagerCoreDeviceCall = std::function<void(config_hw::IKvDesignManager &)>;

// One operation to try on an unknown id, with a printable name for the test listing.
struct DesignManagerCoreUnknown
{
    const char *name;
    DesignManagerCoreDeviceCall call;
};

void PrintTo(const DesignManagerCoreUnknown &c, std::ostream *os) { *os << c.name; }

class DesignManagerCoreUnknownDevice
    : public DesignManagerCore,
      public ::testing::WithParamInterface<DesignManagerCoreUnknown>
{
};

TEST_P(DesignManagerCoreUnknownDevice, throwsOutOfRange)
{
    ASSERT_NO_FATAL_FAILURE(open());
    // The exact message is compared, so every operation must fail with the same exception text.
    // The manager's own handling must not rephrase it.
    try {
        GetParam().call(*manager);
        FAIL() << "no exception";
    } catch (const std::out_of_range &e) {
        EXPECT_STREQ(e.what(), "invalid unordered_map<K, T> key");
    }
    // The lock was given back on the way out: the manager still answers.
    EXPECT_EQ(manager->deviceIds().size(), 3u);
}

// SYN5-CAT[2] follows the id pattern, but the fixture holds only two SYN5-CAT devices, so no
// design answers to it.
const QString designManagerCoreNoDevice = QStringLiteral("SYN5-CAT[2]");
const QString designManagerCoreBlock = QStringLiteral("blk[0].sub[0]");

// Apart from the unknown id, each case passes ordinary arguments, so the id lookup is what throws.
INSTANTIATE_TEST_SUITE_P(
    Operations, DesignManagerCoreUnknownDevice,
    ::testing::Values(
        DesignManagerCoreUnknown { "deviceDisplayName",
                                   [](config_hw::IKvDesignManager &m) {
                                       m.deviceDisplayName(designManagerCoreNoDevice);
                                   } },
        DesignManagerCoreUnknown {
            "device", [](config_hw::IKvDesignManager &m) { m.device(designManagerCoreNoDevice); } },
        DesignManagerCoreUnknown {
            "schematicData",
            [](config_hw::IKvDesignManager &m) { m.schematicData(designManagerCoreNoDevice, 0); } },
        DesignManagerCoreUnknown {
            "routes", [](config_hw::IKvDesignManager &m) { m.routes(designManagerCoreNoDevice); } },
        DesignManagerCoreUnknown { "updateRoute",
                                   [](config_hw::IKvDesignManager &m) {
                                       m.updateRoute(designManagerCoreNoDevice,
                                                     config_hw::KvDesignRouteUpdate());
                                   } },
        DesignManagerCoreUnknown { "categoryBlocks",
                                   [](config_hw::IKvDesignManager &m) {
                                       m.categoryBlocks(designManagerCoreNoDevice,
                                                        devicedb::KvResourceCategory());
                                   } },
        DesignManagerCoreUnknown {
            "aliasTable",
            [](config_hw::IKvDesignManager &m) { m.aliasTable(designManagerCoreNoDevice); } },
        DesignManagerCoreUnknown { "aliases",
                                   [](config_hw::IKvDesignManager &m) {
                                       m.aliases(designManagerCoreNoDevice, designManagerCoreBlock);
                                   } },
        DesignManagerCoreUnknown { "setAliases",
                                   [](config_hw::IKvDesignManager &m) {
                                       m.setAliases(designManagerCoreNoDevice,
                                                    designManagerCoreBlock, { "x" });
                                   } },
        DesignManagerCoreUnknown { "availableTemplates",
                                   [](config_hw::IKvDesignManager &m) {
                                       m.availableTemplates(designManagerCoreNoDevice,
                                                            designManagerCoreBlock);
                                   } },
        DesignManagerCoreUnknown { "personalityAt",
                                   [](config_hw::IKvDesignManager &m) {
                                       m.personalityAt(designManagerCoreNoDevice,
                                                       designManagerCoreBlock, true);
                                   } },
        DesignManagerCoreUnknown { "setPersonality",
                                   [](config_hw::IKvDesignManager &m) {
                                       m.setPersonality(designManagerCoreNoDevice,
                                                        designManagerCoreBlock, QString(),
                                                        QStringLiteral("synsrc"), {});
                                   } },
        DesignManagerCoreUnknown { "setParamValue",
                                   [](config_hw::IKvDesignManager &m) {
                                       m.setParamValue(
                                           designManagerCoreNoDevice, designManagerCoreBlock,
                                           QStringLiteral("label"), QStringLiteral("x"));
                                   } },
        DesignManagerCoreUnknown { "codePreview",
                                   [](config_hw::IKvDesignManager &m) {
                                       m.codePreview(designManagerCoreNoDevice,
                                                     designManagerCoreBlock);
                                   } },
        DesignManagerCoreUnknown { "resourceCategories",
                                   [](config_hw::IKvDesignManager &m) {
                                       m.resourceCategories(designManagerCoreNoDevice);
                                   } }),
    [](const ::testing::TestParamInfo<DesignManagerCoreUnknown> &info) { return info.param.name; });

// Opening changes nothing, so save leaves the file alone; a new hint path
// is the one change, and save writes the design as derived in the README.
TEST_F(DesignManagerCore, saveWritesOnlyAModifiedDesign)
{
    ASSERT_NO_FATAL_FAILURE(open());
    const QByteArray before = kvtest::readAll(designPath());
    // A fixed modification time set on the file. If the file still carries it after save(),
    // nothing was written.
    const QDateTime stamp = QDateTime::fromMSecsSinceEpoch(1000000000000);
    {
        QFile file(designPath());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(stamp, QFileDevice::FileModificationTime));
    }
    // The stamp is a change on disk as far as the manager knows.
    EXPECT_TRUE(manager->isChangedOnDisk());

    // Nothing was edited, so save() neither rewrites the bytes nor touches the time, even though
    // the file counts as changed on disk.
    EXPECT_FALSE(manager->isModified());
    EXPECT_FALSE(manager->save().isError());
    EXPECT_EQ(QFileInfo(designPath()).lastModified(), stamp);
    EXPECT_EQ(kvtest::readAll(designPath()), before);

    EXPECT_EQ(manager->deviceLibraryHintPath(), QString());
    // Returns true when the stored path changes. It is stored cleaned, and only the in-memory
    // design is marked modified.
    EXPECT_TRUE(manager->setDeviceLibraryHintPath(root.filePath(QStringLiteral("lib"))));
    EXPECT_TRUE(manager->isModified());
    EXPECT_EQ(manager->deviceLibraryHintPath(),
              QDir::cleanPath(root.filePath(QStringLiteral("lib"))));
    // Nothing is written until save.
    EXPECT_EQ(kvtest::readAll(designPath()), before);

    // Saving after the change clears both flags, since the manager's own write is now the known
    // state of the file.
    const KvError saved = manager->save();
    EXPECT_FALSE(saved.isError()) << saved.message().toStdString();
    EXPECT_FALSE(manager->isModified());
    EXPECT_FALSE(manager->isChangedOnDisk());
    // Both texts are trimmed, so a trailing newline difference between the written file and the
    // golden does not count.
    EXPECT_EQ(QString::fromUtf8(kvtest::readAll(designPath())).trimmed(),
              QString::fromUtf8(kvtest::readAll(kvtest::dataPath(
                                    QStringLiteral("design_manager/golden/hinted.orvo"))))
                  .trimmed());

    // The same path again, given another way: stored already, nothing changes.
    EXPECT_FALSE(manager->setDeviceLibraryHintPath(design.filePath(QStringLiteral("../lib"))));
    // A call that stores nothing leaves the design unmodified.
    EXPECT_FALSE(manager->isModified());
}

// One saveAs target and whether writing there is expected to succeed.
struct DesignManagerCoreSaveAs
{
    const char *name;
    // The new file, relative to the temporary directory.
    const char *target;
    // True when the target's directory exists. "missing/dir" is never created, so writing there
    // fails.
    bool writable;
};

void PrintTo(const DesignManagerCoreSaveAs &c, std::ostream *os) { *os << c.name; }

class DesignManagerCoreSaveAsTest : public DesignManagerCore,
                                    public ::testing::WithParamInterface<DesignManagerCoreSaveAs>
{
};

// A written design follows its new name: the devices are rebuilt, the
// generated sources go beside the new file, the board's list is the one of
// the new directory (there is none there), and the expected devices reach
// the new validator. A write that fails leaves the design on its old file:
// nothing is rebuilt and the old board's list still holds.
TEST_P(DesignManagerCoreSaveAsTest, followsTheNewFileOnlyOnceWritten)
{
    const DesignManagerCoreSaveAs &c = GetParam();
    recordMakers();
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_TRUE(root.mkpath(QStringLiteral("elsewhere")));
    const std::vector<QString> expected { designManagerCoreFirst };
    // Expectations are set before saveAs and the records are then cleared. Afterwards only the
    // rebuild's calls remain, and the new validator must receive the same list again.
    manager->setExpectedDevices(expected);
    codeGens.clear();
    validators.clear();
    expectedGiven.clear();
    // Kept so that, after a failed write, identity can show that the locked-resources manager was
    // not replaced.
    config_hw::IKvLockedResourcesManager *reservedBefore = manager->lockedResourcesManager();

    const QString target = root.filePath(QString::fromUtf8(c.target));
    const KvError written = manager->saveAs(QFileInfo(target));
    // The returned error and the file's existence both match the case: an error and no file when
    // the write fails.
    EXPECT_EQ(written.isError(), !c.writable) << written.message().toStdString();
    EXPECT_EQ(QFileInfo::exists(target), c.writable);
    // The library's shared services are never written to.
    EXPECT_EQ(world.services.generatedSourceDir, QDir());
    // Both outcomes leave the design unmodified: a written copy is the saved state, and a failed
    // write changed nothing in memory.
    EXPECT_FALSE(manager->isModified());

    if (c.writable) {
        // The default generated-source directory is GeneratedSource beside the design file, so
        // after the write it moves next to the new file.
        const QString generated =
            QFileInfo(target).dir().absoluteFilePath(QStringLiteral("GeneratedSource"));
        EXPECT_EQ(manager->generatedSourceDir().path(), generated);
        ASSERT_EQ(codeGens.size(), 1u);
        EXPECT_EQ(codeGens[0].outputDir, generated);
        ASSERT_EQ(validators.size(), 1u);
        // The new validator gets the current locked-resources manager. That manager now belongs to
        // the new directory, which reserves nothing, so peri[0] of the second SYN5-CAT is free.
        EXPECT_EQ(validators[0].lockedResources, manager->lockedResourcesManager());
        EXPECT_EQ(expectedGiven, std::vector<std::vector<QString>> { expected });
        EXPECT_FALSE(manager->lockedResourcesManager()->isBlockReserved(
            designManagerCoreSecond,
            fitter::fitlib::KvFitChipLocation(QStringLiteral("peri[0]"))));
    } else {
        // The old directory's GeneratedSource stays in use, and no maker ran.
        EXPECT_EQ(manager->generatedSourceDir().path(),
                  design.absoluteFilePath(QStringLiteral("GeneratedSource")));
        EXPECT_TRUE(codeGens.empty());
        EXPECT_TRUE(validators.empty());
        EXPECT_EQ(manager->lockedResourcesManager(), reservedBefore);
        EXPECT_TRUE(manager->lockedResourcesManager()->isBlockReserved(
            designManagerCoreSecond,
            fitter::fitlib::KvFitChipLocation(QStringLiteral("peri[0]"))));
    }
    // The three devices are kept whether the write succeeded or not.
    EXPECT_EQ(manager->deviceIds().size(), 3u);
}

// Each case runs the whole test once: "written" targets an existing directory, and "unwritable"
// targets one that does not exist.
INSTANTIATE_TEST_SUITE_P(
    Targets, DesignManagerCoreSaveAsTest,
    ::testing::Values(DesignManagerCoreSaveAs { "written", "elsewhere/copy.orvo", true },
                      DesignManagerCoreSaveAs { "unwritable", "missing/dir/copy.orvo", false }),
    [](const ::testing::TestParamInfo<DesignManagerCoreSaveAs> &info) { return info.param.name; });

// The makers get the device designs in design-file order, the
// generated-source directory and the design's reserved resources; each
// setGeneratedSourceDir rebuilds, also when nothing changed.
TEST_F(DesignManagerCore, generatedSourceDirectoryRebuildsTheDesign)
{
    recordMakers();
    ASSERT_NO_FATAL_FAILURE(open());
    const std::vector<QString> ids { designManagerCoreFirst, designManagerCoreOther,
                                     designManagerCoreSecond };
    const QString beside = design.absoluteFilePath(QStringLiteral("GeneratedSource"));
    // Opening builds once: one code generator and one validator, each handed all three designs in
    // file order and the directory beside the design.
    ASSERT_EQ(codeGens.size(), 1u);
    EXPECT_EQ(codeGens[0].deviceIds, ids);
    EXPECT_EQ(codeGens[0].outputDir, beside);
    ASSERT_EQ(validators.size(), 1u);
    EXPECT_EQ(validators[0].deviceIds, ids);
    EXPECT_EQ(validators[0].lockedResources, manager->lockedResourcesManager());

    const QString other = root.filePath(QStringLiteral("out"));
    // Setting the same directory twice rebuilds twice, so the count runs 1 + 2 = 3, and both new
    // records carry the other directory.
    manager->setGeneratedSourceDir(QDir(other));
    manager->setGeneratedSourceDir(QDir(other));
    ASSERT_EQ(codeGens.size(), 3u);
    EXPECT_EQ(codeGens[1].outputDir, other);
    EXPECT_EQ(codeGens[2].outputDir, other);
    EXPECT_EQ(manager->generatedSourceDir().path(), other);

    // boost::none goes back to the directory beside the design and rebuilds a fourth time. Each
    // rebuild makes one generator and one validator, so both counts reach 4.
    manager->setGeneratedSourceDir(boost::none);
    ASSERT_EQ(codeGens.size(), 4u);
    EXPECT_EQ(codeGens[3].outputDir, beside);
    EXPECT_EQ(manager->generatedSourceDir().path(), beside);
    EXPECT_EQ(validators.size(), 4u);
}

// Two managers over one library's services (two designs open at once):
// each keeps its own generated-source directory, and the tools of its
// personalities read that one, whatever the other does later. The shared
// record is never written.
TEST_F(DesignManagerCore, eachManagerKeepsItsOwnGeneratedSourceDirectory)
{
    // The second manager opens a copy of the fixture from another directory. Only the second one
    // is given a custom output directory.
    ASSERT_NO_FATAL_FAILURE(open());
    const QDir secondDir(root.filePath(QStringLiteral("second")));
    ASSERT_TRUE(kvtest::copyDirectory(design.path(), secondDir.path()));
    std::unique_ptr<KvDesignManager> second =
        world.open(secondDir.filePath(QStringLiteral("design.orvo")));
    ASSERT_NE(second, nullptr);
    const QString out = root.filePath(QStringLiteral("out"));
    second->setGeneratedSourceDir(QDir(out));

    expressions::KvExprEval evaluator;
    // Evaluates kv_codegen_path through an external-tool context over the first device design's
    // own services. It returns an empty string when the function yields no item.
    const auto codegenPath = [&](KvDesignManager &owner) {
        config_hw::KvToolkitServices *services =
            owner.deviceDesign(designManagerCoreFirst).deviceContext().services;
        // Each manager's device designs use services of their own, not the library's shared
        // object, so one manager's output directory cannot leak into the other.
        EXPECT_NE(services, &world.services);
        config_hw::eval::KvExprContextExternalTool tools(QFileInfo(designPath()), root,
                                                         services);
        const std::optional<expressions::KvExprItem> item = tools.callFunction(
            evaluator.typeMgr(), QStringLiteral("kv_codegen_path"), {});
        return item ? item->value().toString() : QString();
    };
    const QString beside = design.absoluteFilePath(QStringLiteral("GeneratedSource"));
    EXPECT_EQ(codegenPath(*manager), beside);
    EXPECT_EQ(manager->generatedSourceDir().path(), beside);
    EXPECT_EQ(codegenPath(*second), out);
    EXPECT_EQ(second->generatedSourceDir().path(), out);
    // The shared services keep their default-constructed directory throughout.
    EXPECT_EQ(world.services.generatedSourceDir, QDir());
}

// Each evaluator's markedDirty leads back into the slot, which marks every
// evaluator once all the same.
TEST_F(DesignManagerCore, markAllEvalsDirtyMarksEachEvaluatorOnce)
{
    ASSERT_NO_FATAL_FAILURE(open());
    // One spy per device design's evaluator, in file order, watching markedDirty.
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    for (config_hw::KvDeviceDesign *design : manager->orderedDeviceDesigns())
        spies.push_back(std::make_unique<QSignalSpy>(
            &design->evaluator(), &personalities::IKvPersonalityEvaluator::markedDirty));
    // The slot marks each evaluator exactly once, even though each one's signal leads back into
    // the slot.
    manager->markAllEvalsDirty();
    for (const auto &spy : spies)
        EXPECT_EQ(spy->count(), 1);

    // One evaluator marked on its own spreads to the others, once each (the
    // slot marks the first one again: twice in all).
    for (const auto &spy : spies)
        spy->clear();
    // SYN2-OPEN is second in file order, so the spies read 1, 2, 1. Its evaluator counts its own
    // call and the slot's pass, and each neighbour counts only the slot's pass.
    manager->deviceDesign(designManagerCoreOther).evaluator().markDirty();
    std::vector<int> counts;
    for (const auto &spy : spies)
        counts.push_back(spy->count());
    EXPECT_EQ(counts, (std::vector<int> { 1, 2, 1 }));
}

// A new device list naming a device whose design cannot be built: the call
// fails, and the manager and the Devices section are as they were, the
// device designs the very same. The design keeps working afterwards (under
// the sanitizers: nothing points into the designs that were given up).
TEST_F(DesignManagerCore, setDevicesThatFailsLeavesTheDesignAsItWas)
{
    recordMakers();
    ASSERT_NO_FATAL_FAILURE(open());
    // A snapshot taken before the failing call, covering the designs, the reserved resources, the
    // output directory, the notices and generate's result, so each can be compared afterwards.
    const std::vector<config_hw::KvDeviceDesign *> designs = manager->orderedDeviceDesigns();
    config_hw::IKvLockedResourcesManager *reserved = manager->lockedResourcesManager();
    const QString generated = manager->generatedSourceDir().path();
    const std::vector<QString> noticesBefore = designManagerCoreMessages(manager->notices());
    const KvError generatedBefore = manager->generate(true);
    // Cleared so that any generator made by the failed call would show.
    codeGens.clear();

    // A catalogue record whose device design cannot be built, used as the third entry so that the
    // failure comes late.
    ASSERT_NE(world.brokenDevice(), nullptr);
    try {
        manager->setDevices({ world.device(QStringLiteral("SYN5-CAT")),
                              world.device(QStringLiteral("SYN5-CAT")), world.brokenDevice() });
        FAIL() << "no exception";
    } catch (const std::runtime_error &e) {
        // The architecture view's load message: both SYN5-CAT designs were
        // built before the third failed.
        EXPECT_NE(std::string(e.what()).find("synth4/vantry/view.xml"), std::string::npos)
            << e.what();
    }

    // No generator was made, so the failed list never got as far as a rebuild.
    EXPECT_TRUE(codeGens.empty());
    // The same design pointers as before, not rebuilt copies.
    EXPECT_EQ(manager->orderedDeviceDesigns(), designs);
    EXPECT_EQ(manager->lockedResourcesManager(), reserved);
    EXPECT_EQ(manager->generatedSourceDir().path(), generated);
    EXPECT_EQ(manager->deviceIds(),
              (std::vector<QString> { designManagerCoreFirst, designManagerCoreOther,
                                      designManagerCoreSecond }));
    EXPECT_EQ(manager->deviceDisplayName(designManagerCoreSecond), QStringLiteral("SYN5-CAT (1)"));
    // The display names and modified flag are unchanged too: the Devices section was left as it
    // was.
    EXPECT_FALSE(manager->isModified());

    // The personalities answer through the designs that stayed: their
    // design contexts and evaluators are the kept ones.
    for (config_hw::KvDeviceDesign *design : designs) {
        // Each personality of each kept design is found at its own location as the very same
        // object.
        for (personalities::KvPersonality *personality :
             design->evaluator().designPersonalities()->personalityList()) {
            auto at = design->personalityAt(personality->location(), true);
            ASSERT_TRUE(at.hasValue());
            EXPECT_EQ(at.value(), personality);
        }
    }
    // A design's identifier names still answer from the kept design: the source block is still
    // named "src".
    EXPECT_EQ(manager->deviceDesign(designManagerCoreFirst)
                  .identifierNameAt(QStringLiteral("blk[0].sub[0]")),
              QStringLiteral("src"));

    // Marking everything dirty forces fresh evaluation. The notices and generate's code and
    // message then match the snapshot exactly.
    manager->markAllEvalsDirty();
    EXPECT_EQ(designManagerCoreMessages(manager->notices()), noticesBefore);
    const KvError generatedAfter = manager->generate(true);
    EXPECT_EQ(generatedAfter.code, generatedBefore.code);
    EXPECT_EQ(generatedAfter.message(), generatedBefore.message());

    // A good list afterwards is taken.
    manager->setDevices({ world.device(QStringLiteral("SYN5-CAT")) });
    // A single SYN5-CAT gets id [0] and an empty display name, as a lone device does, and this
    // time the design is modified.
    EXPECT_EQ(manager->deviceIds(), std::vector<QString> { designManagerCoreFirst });
    EXPECT_EQ(manager->deviceDisplayName(designManagerCoreFirst), QString());
    EXPECT_TRUE(manager->isModified());
    // Reads notices over the new designs. Only completing the call matters, not its content.
    manager->notices();
}

// More devices than a design holds (one device named 65 times: each is a
// device of its own) are refused before any is built, and the design stays
// as it was; 64 are taken.
TEST_F(DesignManagerCore, setDevicesIsBoundedByTheDeviceCount)
{
    recordMakers();
    ASSERT_NO_FATAL_FAILURE(open());
    codeGens.clear();
    const std::vector<config_hw::KvDeviceDesign *> designs = manager->orderedDeviceDesigns();
    const devicedb::KvDcDevice *device = world.device(QStringLiteral("SYN5-CAT"));
    ASSERT_NE(device, nullptr);
    try {
        // 65 copies of one record count as 65 devices. They are refused before any design is
        // built, so codeGens stays empty and the design is untouched.
        manager->setDevices(std::vector<const devicedb::KvDcDevice *>(65, device));
        FAIL() << "no exception";
    } catch (const std::runtime_error &e) {
        EXPECT_STREQ(e.what(), "A design holds at most 64 devices; this one names 65.");
    }
    EXPECT_TRUE(codeGens.empty());
    EXPECT_EQ(manager->orderedDeviceDesigns(), designs);
    EXPECT_EQ(manager->deviceIds().size(), 3u);
    EXPECT_FALSE(manager->isModified());

    // 64 are taken, with ids [0] to [63]. That costs one rebuild and so one generator.
    manager->setDevices(std::vector<const devicedb::KvDcDevice *>(64, device));
    ASSERT_EQ(manager->deviceIds().size(), 64u);
    EXPECT_EQ(manager->deviceIds().back(), QStringLiteral("SYN5-CAT[63]"));
    EXPECT_EQ(codeGens.size(), 1u);
}

// A record the catalogue does not offer for a design is refused like a
// Device element naming it, and the Devices section stays as it was.
TEST_F(DesignManagerCore, setDevicesWithAnUnofferedDeviceChangesNothing)
{
    ASSERT_NO_FATAL_FAILURE(open());
    // Taken from the catalogue's full list, so the record exists but is not supported. It is
    // refused with the same message used when opening.
    const auto unoffered = world.catalogue->allDevices().value(QStringLiteral("SYN2-NONABRO"));
    ASSERT_NE(unoffered, nullptr);
    const std::vector<config_hw::KvDeviceDesign *> designs = manager->orderedDeviceDesigns();
    try {
        manager->setDevices({ unoffered.get() });
        FAIL() << "no exception";
    } catch (const std::runtime_error &e) {
        EXPECT_STREQ(e.what(), "Device 'SYN2-NONABRO' is not supported");
    }
    // The designs are unchanged and the design is not modified.
    EXPECT_EQ(manager->orderedDeviceDesigns(), designs);
    EXPECT_EQ(manager->deviceIds().size(), 3u);
    EXPECT_FALSE(manager->isModified());
}

} // namespace
