// The sensing design manager over the device modifier's world (an SDK built
// at run time, the modifier's design open through the real adapter). The
// design's device has no sensing block of its own: a backend between the
// counting proxy and the real handler offers the sensing template on blk[0]
// and keeps a canned sensing personality at "scv[0].scv[0]", whose parameter
// changes it applies to its own copy, so that each table row decides what
// the personality holds and every change the manager makes is seen.
#include "../../config_toolkit/filemanager/KvModifierWorld.h"

#include "palpix/editor/KvDesignManager.h"
#include "palpix/model/KvConfiguration.h"
#include "palpix/model/KvPinEntry.h"
#include "palpix/model/KvPinModel.h"
#include "palpix/model/KvWidgetSet.h"

#include <QMessageBox>
#include <QSignalSpy>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

using namespace orvo::palpix;
namespace wire = ::orvo::config::ipc;

// Named, not anonymous: the fixtures are bases of the test classes, which
// gtest defines outside any namespace.
namespace sensingtests {

const std::string scvLocation = "scv[0].scv[0]";

// The sensing personality's keeper: serves it for scv[0].scv[0] and applies
// parameter changes there to its copy, recording each (id, value).
class SensingBackend : public kvtest::KvProxyBackend
{
public:
    using KvProxyBackend::KvProxyBackend;

    bool offersSensing = true;
    bool hasPersonality = true;
    std::vector<wire::KvParam> params;
    std::vector<std::pair<std::string, std::string>> changes;
    // Counts the changes where the test can read them after this backend is
    // gone (a design closed by the manager takes its backend with it).
    int *writes = nullptr;

    void getAvailableTemplates(std::vector<wire::KvPersonalityTemplate> &r,
                               const std::string &location, const std::string &deviceId) override
    {
        if (offersSensing && location == "blk[0]") {
            wire::KvPersonalityTemplate offered;
            offered.id = "kv_vox30scv_test";
            offered.displayName = "Sensing";
            r = { offered };
            return;
        }
        KvProxyBackend::getAvailableTemplates(r, location, deviceId);
    }
    void getPersonality(wire::KvPersonalityResult &r, const std::string &location,
                        const std::string &deviceId) override
    {
        if (location == scvLocation)
            r = current();
        else
            KvProxyBackend::getPersonality(r, location, deviceId);
    }
    void getPersonalityInfo(wire::KvPersonalityResult &r, const std::string &location,
                            const std::string &deviceId) override
    {
        if (location == scvLocation)
            r = current();
        else
            KvProxyBackend::getPersonalityInfo(r, location, deviceId);
    }
    void setParamValue(wire::KvErr &r, const std::string &location, const std::string &paramId,
                       const std::string &value, const std::string &deviceId) override
    {
        if (location != scvLocation) {
            KvProxyBackend::setParamValue(r, location, paramId, value, deviceId);
            return;
        }
        changes.emplace_back(paramId, value);
        if (writes)
            ++*writes;
        kvtest::storeParamValue(params, paramId, value);
        r.success = true;
    }

    std::string valueOf(const std::string &id) const
    {
        for (const wire::KvParam &param : params) {
            if (param.id == id)
                return param.value;
        }
        return std::string();
    }

private:
    wire::KvPersonalityResult current() const
    {
        wire::KvPersonalityResult result;
        if (!hasPersonality)
            return result;
        result.error.success = true;
        result.personality.id = "kv_vox30scv_test";
        result.personality.parameters = params;
        result.__isset.personality = true;
        return result;
    }
};

wire::KvParam param(const std::string &id, const std::string &value,
                    std::vector<std::pair<std::string, std::string>> choices = {})
{
    wire::KvParam made;
    made.id = id;
    made.value = value;
    for (const auto &choice : choices) {
        wire::KvParamChoice c;
        c.id = choice.first;
        c.displayName = choice.second;
        made.choices.push_back(c);
    }
    return made;
}

std::string pinPath(int port, int pin)
{
    return "ovak[0].port[" + std::to_string(port) + "].pin[" + std::to_string(pin) + "].analog[0]";
}

// Choices of mux 0: two valid pins and two that do not follow the grammar.
std::vector<std::pair<std::string, std::string>> muxChoices()
{
    return { { pinPath(1, 2), "P1[2]" },
             { "gpio7", "G7" },
             { pinPath(3, 0), "P3[0]" },
             { "ovak[0].port[x].pin[1].analog[0]", "bad" } };
}

// The manager of the tests: the SDK's library through the modifier world's
// finder chain, with the sensing backend between the proxy and the handler.
class TestDesignManager : public KvDesignManager
{
public:
    TestDesignManager(KvConfiguration *configuration, const QString &libraryRoot,
                      kvtest::KvScriptedPrompts *prompts)
        : KvDesignManager(configuration, QString(), libraryRoot + QStringLiteral("/tools"),
                          std::nullopt, nullptr, prompts),
          libraryRoot(libraryRoot)
    { }

    SensingBackend *sensing = nullptr;
    kvtest::KvProxyServer *server = nullptr;
    // Sensing parameter changes of every backend made.
    int sensingWrites = 0;
    // Applied to each new sensing backend before the design is read.
    std::function<void(SensingBackend &)> prepare;

    using KvDesignManager::storePinParameters;

protected:
    orvo::config_toolkit::KvResultOrError<std::unique_ptr<orvo::config_toolkit::IKvBackendServer>>
    createBackendAdapter(
        const orvo::config_toolkit::devicedb::KvDeviceSupportLibraryFinderChainBase &,
        const QString &tools, bool noLockFile) override
    {
        const orvo::config_toolkit::devicedb::KvDeviceSupportLibraryOpenNewFinderChain sdk(
            libraryRoot, orvo::config_toolkit::devicedb::SDK);
        auto made = KvDesignFileManager::createBackendAdapter(sdk, tools, noLockFile);
        if (!made.hasValue())
            return made;
        SensingBackend *inner = nullptr;
        auto wrapped = kvtest::innerServerMaker<SensingBackend>(&inner)(std::move(made.value()));
        inner->writes = &sensingWrites;
        if (prepare)
            prepare(*inner);
        sensing = inner;
        server = wrapped.get();
        return std::unique_ptr<orvo::config_toolkit::IKvBackendServer>(std::move(wrapped));
    }
    orvo::config_toolkit::KvResultOrError<QString> toolsDirectory() override
    {
        return libraryRoot + QStringLiteral("/tools");
    }

private:
    QString libraryRoot;
};

class SensingWorld : public ::testing::Test
{
protected:
    void SetUp() override
    {
        env.unset("KV_SUPPORTED_KITS");
        ASSERT_TRUE(dir.isValid());
        root = dir.filePath(QStringLiteral("sdk"));
        ASSERT_TRUE(kvtest::makeModifierSdk(root));
        designPath = dir.filePath(QStringLiteral("design/design.orvo"));
        ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("design"))));
        ASSERT_TRUE(QFile::copy(kvtest::dataPath(QStringLiteral("device_modifier/design.orvo")),
                                designPath));
        ASSERT_TRUE(QFile(designPath).setPermissions(QFile::ReadOwner | QFile::WriteOwner));
        prompts = new kvtest::KvScriptedPrompts(&trace);
        manager = std::make_unique<TestDesignManager>(&configuration, root, prompts);
    }

    // Opens the design with the personality's parameters; the open itself
    // loads them (the file name changes).
    bool open(std::vector<wire::KvParam> params)
    {
        manager->prepare = [params](SensingBackend &backend) { backend.params = params; };
        return manager->openFile(designPath);
    }

    // Four rows: CintA and CintB (dedicated), then the two electrodes.
    void fourRows()
    {
        configuration.widgetSet()->addWidget(KvEnum::WidgetType::MCV_BUTTON, QStringLiteral("M"));
        configuration.pinModel()->rebuild(&configuration);
        ASSERT_EQ(configuration.pinModel()->rowCount(), 4);
    }

    kvtest::ScopedEnvironment env;
    QTemporaryDir dir;
    QString root;
    QString designPath;
    QStringList trace;
    KvConfiguration configuration { 2, 0 };
    kvtest::KvScriptedPrompts *prompts = nullptr; // owned by the manager
    std::unique_ptr<TestDesignManager> manager;
};

std::vector<wire::KvParam> countsThenMux()
{
    std::vector<wire::KvParam> params = { param("SensorCount", "3"), param("numChannels", "2") };
    for (int n = 0; n < 6; ++n) {
        params.push_back(n == 0 ? param("sense#MUX#0", pinPath(1, 2), muxChoices())
                                : param("sense#MUX#" + std::to_string(n), "v" + std::to_string(n)));
    }
    return params;
}

} // namespace sensingtests

using namespace sensingtests;

// --- Loading: one row per personality shape ---------------------------------------

struct LoadCase
{
    const char *name;
    std::vector<wire::KvParam> params;
    int sensorCount;
    int channelCount;
    std::vector<QString> channelValues;
    // Port-pin path per row name of the four-row model after the load (a
    // saved path is taken as it stands, candidate or not); unassigned rows
    // are left out.
    std::map<QString, QString> rows;
    std::vector<QString> pins; // paths of availablePins
    quint32 clock;
    // Parameters recorded: the skipped ones are not.
    std::size_t recorded;
    // When given, the whole personality (id, value, in the keeper's order)
    // after saveDesign stored the four rows: a parameter that was not there
    // is one the store added.
    std::vector<std::pair<std::string, std::string>> saved = {};
};

std::ostream &operator<<(std::ostream &out, const LoadCase &c) { return out << c.name; }

class LoadTable : public SensingWorld, public ::testing::WithParamInterface<LoadCase>
{
};

TEST_P(LoadTable, PersonalityReachesTheModel)
{
    const LoadCase &c = GetParam();
    fourRows();
    ASSERT_TRUE(open(c.params)) << trace.join('\n').toStdString();
    EXPECT_EQ(manager->sensorCount(), c.sensorCount);
    EXPECT_EQ(manager->channelCount(), c.channelCount);
    EXPECT_EQ(manager->channelValues(), c.channelValues);
    std::vector<QString> pins;
    for (const KvPortPin &pin : manager->availablePins())
        pins.push_back(pin.path());
    EXPECT_EQ(pins, c.pins);
    std::map<QString, QString> rows;
    for (const KvPinEntry &entry : configuration.pinModel()->entries()) {
        if (!entry.portPin().path().isEmpty())
            rows[entry.name()] = entry.portPin().path();
    }
    EXPECT_EQ(rows, c.rows);
    EXPECT_EQ(configuration.peripheralClockHz(), c.clock);
    EXPECT_EQ(manager->parameters().size(), c.recorded);
    if (c.saved.empty())
        return;

    SensingBackend &backend = *manager->sensing;
    ASSERT_TRUE(manager->saveDesign()) << trace.join('\n').toStdString();
    std::vector<std::pair<std::string, std::string>> saved;
    for (const wire::KvParam &kept : backend.params)
        saved.emplace_back(kept.id, kept.value);
    EXPECT_EQ(saved, c.saved);
}

namespace {

std::vector<LoadCase> loadCases()
{
    const QString p12 = QString::fromStdString(pinPath(1, 2));
    const QString p30 = QString::fromStdString(pinPath(3, 0));
    std::vector<LoadCase> cases;
    // Counts first: mux 0..2 are pin rows, 3 and 4 channels, 5 only recorded.
    cases.push_back({ "CountsThenMux",
                      countsThenMux(),
                      3,
                      2,
                      { "v3", "v4" },
                      { { "CintA", p12 }, { "CintB", "v1" }, { "M_Rx0", "v2" } },
                      { p12, p30 },
                      0,
                      8 });
    // Mux first: with both counts still 0 nothing reaches the rows or the
    // channels; the choices of mux 0 still become pins.
    {
        std::vector<wire::KvParam> params = countsThenMux();
        std::rotate(params.begin(), params.begin() + 2, params.end());
        cases.push_back({ "MuxThenCounts", params, 3, 2, { "", "" }, {}, { p12, p30 }, 0, 8 });
    }
    // A SensorCount without a number is skipped: the count stays 0, the rest
    // is read (mux 0 and 1 become channels).
    cases.push_back(
        { "SensorCountNotANumber",
          { param("SensorCount", " abc"), param("numChannels", "2"),
            param("periClkFreq", "  48000000Hz"), param("sense#MUX#0", "a", muxChoices()),
            param("sense#MUX#1", "b"), param("sense#MUX#2", "c") },
          0,
          2,
          { "a", "b" },
          {},
          { p12, p30 },
          48000000u,
          5 });
    // Negative counts and frequencies are skipped like non-numbers, and so
    // is a number past the int range.
    cases.push_back({ "NegativeAndHugeSkipped",
                      { param("SensorCount", "-2"), param("numChannels", "-1"),
                        param("periClkFreq", "-5"), param("periClkFreq", "99999999999"),
                        param("sense#MUX#0", "a"), param("sense#MUX#1", "b") },
                      0,
                      0,
                      {},
                      {},
                      {},
                      0,
                      2 });
    // "sense#MUX#" with a letter, alone, or not at the start: a letter and
    // the bare prefix are index 0; the third is only recorded. Both read
    // while SensorCount is 2; index 0 being the highest, the count kept is 1.
    cases.push_back({ "MuxIndexForms",
                      { param("SensorCount", "2"), param("sense#MUX#x", "first", muxChoices()),
                        param("sense#MUX#", "second", { { pinPath(4, 4), "P4[4]" } }),
                        param("xsense#MUX#1", "third") },
                      1,
                      0,
                      {},
                      { { "CintA", "second" } },
                      { p12, p30, QString::fromStdString(pinPath(4, 4)) },
                      0,
                      4 });
    // Huge counts are bounded by the highest mux index the personality has:
    // nothing is sized by the number alone.
    cases.push_back(
        { "HugeCountsBoundedByMux",
          { param("SensorCount", "1"), param("numChannels", "2147483647"),
            param("sense#MUX#0", "a"), param("sense#MUX#1", "b"), param("sense#MUX#2", "c") },
          1,
          2,
          { "b", "c" },
          { { "CintA", "a" } },
          {},
          0,
          5 });
    // Digits after a text that is not a number: index 0, choices and all.
    // Digits past the int range are no index: that parameter is skipped (read
    // as 0 it would override row 0). The store writes row 0 at the mux entry
    // of index 0, which the personality did not have, and nothing for the
    // unassigned rows.
    {
        const std::string p44 = pinPath(4, 4);
        cases.push_back({ "MuxIndexNotStartingWithANumber",
                          { param("SensorCount", "1"),
                            param("sense#MUX#x1", pinPath(3, 0), { { p44, "P4[4]" } }),
                            param("sense#MUX#99999999999", "t") },
                          1,
                          0,
                          {},
                          { { "CintA", p30 } },
                          { QString::fromStdString(p44) },
                          0,
                          2,
                          { { "SensorCount", "4" },
                            { "sense#MUX#x1", pinPath(3, 0) },
                            { "sense#MUX#99999999999", "t" },
                            { "sense#MUX#0", pinPath(3, 0) },
                            { "SensorName0", "CintA" },
                            { "SensorName1", "CintB" },
                            { "SensorName2", "M_Rx0" },
                            { "SensorName3", "M_Tx" },
                            { "CapacitorCount", "2" } } });
    }
    // Sparse mux ids: SensorCount 6 reaches the highest index, 5. Storing
    // four rows empties every entry below 6 that has a value (index 5), and
    // the missing indices 2 to 4 stay missing: the unassigned rows there
    // change nothing.
    cases.push_back(
        { "SparseMuxIds",
          { param("SensorCount", "6"), param("sense#MUX#0", pinPath(1, 2), muxChoices()),
            param("sense#MUX#1", "v1"), param("sense#MUX#5", "v5") },
          6,
          0,
          {},
          { { "CintA", p12 }, { "CintB", "v1" } },
          { p12, p30 },
          0,
          4,
          { { "SensorCount", "4" },
            { "sense#MUX#0", pinPath(1, 2) },
            { "sense#MUX#1", "v1" },
            { "sense#MUX#5", "" },
            { "SensorName0", "CintA" },
            { "SensorName1", "CintB" },
            { "SensorName2", "M_Rx0" },
            { "SensorName3", "M_Tx" },
            { "CapacitorCount", "2" } } });
    // One far mux index behind a huge channel count: the counts stop at
    // maxMuxArms (4096), so the channel list and the store stay that small.
    // The store moves the one channel value to the entry after the rows
    // (first named, and so first changed, among the entries it empties) and
    // leaves the far entry, past the bound, as it was.
    {
        std::vector<QString> channels(4095);
        channels[0] = QStringLiteral("far");
        cases.push_back({ "FarMuxIndexBounded",
                          { param("SensorCount", "1"), param("numChannels", "2147483647"),
                            param("sense#MUX#0", "a"), param("sense#MUX#2147483647", "far") },
                          1,
                          4095,
                          channels,
                          { { "CintA", "a" } },
                          {},
                          0,
                          4,
                          { { "SensorCount", "4" },
                            { "numChannels", "2147483647" },
                            { "sense#MUX#0", "a" },
                            { "sense#MUX#2147483647", "far" },
                            { "sense#MUX#4", "far" },
                            { "SensorName0", "CintA" },
                            { "SensorName1", "CintB" },
                            { "SensorName2", "M_Rx0" },
                            { "SensorName3", "M_Tx" },
                            { "CapacitorCount", "2" } } });
    }
    return cases;
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Personalities, LoadTable, ::testing::ValuesIn(loadCases()),
                         [](const ::testing::TestParamInfo<LoadCase> &info) {
                             return std::string(info.param.name);
                         });

TEST_F(SensingWorld, InvalidChoicesLeaveOnlyTheUnassignedChoice)
{
    fourRows();
    ASSERT_TRUE(open(
        { param("SensorCount", "1"),
          param("sense#MUX#0", "gpio7", { { "gpio7", "G7" }, { "ovak[0].port[1]", "half" } }) }));
    EXPECT_TRUE(manager->availablePins().empty());
    EXPECT_EQ(configuration.pinModel()->choices().size(), 1);
}

TEST_F(SensingWorld, LoadEmitsDesignLoadedAndAFailedQueryChangesNothing)
{
    QSignalSpy loaded(&configuration, &KvConfiguration::designLoaded);
    ASSERT_TRUE(open(countsThenMux()));
    EXPECT_EQ(loaded.count(), 1);
    manager->sensing->hasPersonality = false;
    EXPECT_FALSE(manager->loadPersonality());
    EXPECT_EQ(loaded.count(), 1);
    EXPECT_EQ(manager->sensorCount(), 3);
    EXPECT_EQ(manager->channelValues(), (std::vector<QString> { "v3", "v4" }));
    EXPECT_EQ(manager->deviceId(), QStringLiteral("SYN5-CAT[0]"));
}

// --- Storing -------------------------------------------------------------------------

// 3 + 2 read, 4 rows stored: the end state is the rows at mux 0..3 with their
// names, the channels right after them; each changed parameter is changed
// once, in the order the store first names it.
TEST_F(SensingWorld, StoreOfFourRowsAfterThreePlusTwo)
{
    fourRows();
    ASSERT_TRUE(open(countsThenMux()));
    // The user assigns the fourth row (M_Tx) a pin the personality offers.
    ASSERT_TRUE(configuration.pinModel()->setData(configuration.pinModel()->index(3, 1),
                                                  QString::fromStdString(pinPath(3, 0)),
                                                  Qt::EditRole));
    SensingBackend &backend = *manager->sensing;
    backend.changes.clear();
    QUndoStack &stack = *manager->undoStack();
    ASSERT_TRUE(manager->storePinParameters());

    const std::string p12 = pinPath(1, 2);
    const std::vector<std::pair<std::string, std::string>> expected = {
        // Rows 0..2 hold what the load gave them, so mux 0..2 are not
        // touched; emptying them first and writing them back is no change.
        { "sense#MUX#3", pinPath(3, 0) }, { "sense#MUX#4", "v3" },    { "SensorCount", "4" },
        { "SensorName0", "CintA" },       { "SensorName1", "CintB" }, { "SensorName2", "M_Rx0" },
        { "SensorName3", "M_Tx" },        { "CapacitorCount", "2" },  { "sense#MUX#5", "v4" },
    };
    EXPECT_EQ(backend.changes, expected);
    EXPECT_EQ(backend.valueOf("sense#MUX#0"), p12);
    ASSERT_TRUE(stack.canUndo());
    EXPECT_EQ(stack.undoText(), QStringLiteral("'sense#MUX#5' Changed"));
    EXPECT_EQ(manager->sensorCount(), 4);

    // A second store finds everything in place and pushes nothing.
    backend.changes.clear();
    const int index = stack.index();
    ASSERT_TRUE(manager->storePinParameters());
    EXPECT_TRUE(backend.changes.empty());
    EXPECT_EQ(stack.index(), index);
}

// Undo after stores takes back the last real change, never an entry the
// user left alone: a store that finds everything in place pushes nothing
// (emptying the mux entries and writing them back would leave an undo that
// empties the last of them).
TEST_F(SensingWorld, UndoAfterStoresKeepsUntouchedEntries)
{
    fourRows();
    ASSERT_TRUE(open(countsThenMux()));
    ASSERT_TRUE(manager->storePinParameters());
    ASSERT_TRUE(manager->storePinParameters());
    SensingBackend &backend = *manager->sensing;
    ASSERT_TRUE(manager->undoStack()->canUndo());
    manager->undoStack()->undo();
    // The first store's last change was mux 5 (v5 -> v4, the second channel
    // moved up); the undo restores v5 and leaves every other entry as stored.
    EXPECT_EQ(backend.valueOf("sense#MUX#5"), "v5");
    EXPECT_EQ(backend.valueOf("sense#MUX#0"), pinPath(1, 2));
    EXPECT_EQ(backend.valueOf("sense#MUX#1"), "v1");
    EXPECT_EQ(backend.valueOf("sense#MUX#4"), "v3");
    EXPECT_EQ(backend.valueOf("SensorCount"), "4");
}

// --- Without a sensing device, and without a design ---------------------------------

TEST_F(SensingWorld, NoDesignSavesNothingAndHasNoNotices)
{
    EXPECT_TRUE(manager->saveDesign());
    EXPECT_TRUE(manager->notices().empty());
    EXPECT_EQ(manager->server, nullptr);
}

// A design whose devices offer no sensing block is closed right after it
// was opened; the lookup's message is not shown.
TEST_F(SensingWorld, DesignWithoutSensingDeviceIsClosed)
{
    manager->prepare = [](SensingBackend &backend) { backend.offersSensing = false; };
    manager->openFile(designPath);
    EXPECT_TRUE(manager->fileName().isEmpty());
    EXPECT_TRUE(manager->deviceId().isEmpty());
    EXPECT_FALSE(trace.join('\n').contains(QStringLiteral("No devices found")))
        << trace.join('\n').toStdString();
}

// The sensing block goes away while the design has unsaved changes and the
// user keeps the design open: the notices are empty and a save stores
// nothing, but still saves.
TEST_F(SensingWorld, DesignWithoutSensingDeviceKeptOpen)
{
    fourRows();
    ASSERT_TRUE(open(countsThenMux()));
    ASSERT_TRUE(manager->storePinParameters());
    ASSERT_FALSE(manager->undoStack()->isClean());
    manager->sensing->offersSensing = false;
    prompts->saveChangesAnswers = { QMessageBox::Cancel };
    EXPECT_FALSE(manager->loadPersonality());
    EXPECT_EQ(manager->fileName(), designPath);
    EXPECT_TRUE(manager->deviceId().isEmpty());
    EXPECT_TRUE(manager->notices().empty());
    const int writes = manager->sensingWrites;
    EXPECT_NO_THROW(EXPECT_TRUE(manager->saveDesign()));
    EXPECT_EQ(manager->sensingWrites, writes);
    // Saved, the design no longer holds changes: the reload that follows a
    // save finds no sensing device and closes it without asking.
    EXPECT_TRUE(manager->fileName().isEmpty());
}

TEST_F(SensingWorld, SaveDesignStoresSavesAndReloads)
{
    fourRows();
    ASSERT_TRUE(open(countsThenMux()));
    QSignalSpy loaded(&configuration, &KvConfiguration::designLoaded);
    EXPECT_TRUE(manager->saveDesign()) << trace.join('\n').toStdString();
    EXPECT_EQ(manager->sensing->valueOf("SensorCount"), "4");
    EXPECT_GE(loaded.count(), 1);
    EXPECT_EQ(manager->sensorCount(), 4);
    EXPECT_EQ(manager->channelValues(), (std::vector<QString> { "v3", "v4" }));
    EXPECT_TRUE(manager->undoStack()->isClean());
}
