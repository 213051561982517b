/*
 * Tests the personality template manager over a mini SDK-layout library and the device model built
 * in code. The tests cover scanning templates, including one malformed file that must be refused
 * with a single warning, reading template records, deciding which templates fit at a location of a
 * device, caching those answers, and creating personalities or placeholders from templates. The
 * fixture scans once per test with warnings captured and counts IP-block lookups through the
 * function it hands to the manager. It also builds connection candidate finders that use the
 * table-driven reachability search. A last test opens a design that mixes installed and missing
 * templates and compares the saved text with a golden file.
 */
#include "config_toolkit/connections/KvDeviceModelFixture.h"

#include "config_toolkit/KvToolVersionInfo.h"
#include "config_toolkit/content/KvExplicitLocationPathUtils.h"
#include "config_toolkit/content/KvPersonalityTemplateManager.h"
#include "config_toolkit/devicedb/KvDcDevice.h"
#include "config_toolkit/devicedb/KvDesignFileContext.h"
#include "config_toolkit/devicedb/KvDeviceDataCache.h"
#include "config_toolkit/devicedb/KvIpBlocksReader.h"
#include "config_toolkit/parameters/KvParam.h"
#include "config_toolkit/parameters/KvParamTemplateMux.h"
#include "config_toolkit/parameters/KvParamTemplateSignal.h"
#include "config_toolkit/personalities/KvPersonality.h"
#include "config_toolkit/personalities/KvPersonalityTemplateReader.h"
#include "config_toolkit/projmgmt/KvDesignFile.h"
#include "config_toolkit/xml_utils/KvXmlPatternsLeaks.h"
#include "config_toolkit/xml_utils/KvXmlSchemaCache.h"

#include "common/KvTestUtil.h"

#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orvo::config_toolkit;
using content::KvExplicitLocationPathUtils;
using content::KvPersonalityTemplateManager;
using devicedb::KvConnectionCandidateFinder;
using personalities::KvPersonalityTemplateData;
using personalities::KvTemplateList;

KV_SUPPRESS_XMLPATTERNS_LEAKS

namespace {

// Keys in the list's own order, so any comparison with the result is order-sensitive.
QStringList keysOf(const KvTemplateList &list)
{
    QStringList keys;
    for (const KvPersonalityTemplateData *t : list)
        keys << t->key();
    return keys;
}

// The templates of `list` in the manager's template order.
QStringList inTemplateOrder(const KvTemplateList &all, QStringList wanted)
{
    // wanted is taken by value so removeOne can consume it; each matching template removes one
    // occurrence, so a key listed twice needs two matching templates.
    QStringList ordered;
    for (const KvPersonalityTemplateData *t : all) {
        if (wanted.removeOne(t->key()))
            ordered << t->key();
    }
    // A leftover key names a template the manager does not have; the test fails with the
    // leftovers, but the partial ordered list is still returned.
    EXPECT_TRUE(wanted.isEmpty()) << wanted.join(',').toStdString();
    return ordered;
}

QString dieView(const char *die)
{
    // The die view path for the given die under the fam1 family of the fixture library; this does
    // not check that the file exists.
    return kvtest::dataPath(
        QStringLiteral("devicesupport/sdk/libraries/zuv-1.2/zuv/devices/fam1/%1/nabro/view.xml")
            .arg(QLatin1String(die)));
}

// Global because a Qt message handler is a plain function pointer and cannot reach fixture state;
// each fixture constructor clears it.
QStringList g_warnings;
void collectWarnings(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    // Only warnings are kept; debug, info, critical and fatal messages are dropped.
    if (type == QtWarningMsg)
        g_warnings << text;
}

// The manager over the mini library (SDK layout), its IP-block lookups
// counted; a device model built in code; a finder per device.
class TemplateManagerTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Fixes the default locale once for the whole suite, so any locale-dependent text is the
        // same on every machine.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    // Members are initialised in declaration order: ipBlockLookups precedes manager, so the
    // counting lambda never sees an uninitialised counter, and paths, manager, toolVersion and
    // schemas all precede context, which is given their addresses.
    TemplateManagerTest()
        : paths(QDir(kvtest::dataPath(QStringLiteral("devicesupport/sdk")))),
          manager({ { "counter-1.0", "counter-2.0" } },
                  [this](const devicedb::KvDcDevice &d) {
                      // Counts every IP-block request the manager makes, even when
                      // getOrLoadIpBlocks can answer it from the cache.
                      ++ipBlockLookups;
                      return devicedb::getOrLoadIpBlocks(d);
                  }),
          toolVersion(readToolVersionInfo()), schemas(KvVersion(1, 0, -1, -1)),
          context(&paths, &manager, &toolVersion, nullptr, &schemas)
    {
        g_warnings.clear();
        // The handler is installed only around the scan, and the previous handler is restored
        // afterwards, so g_warnings holds exactly the scan's warnings.
        const QtMessageHandler previous = qInstallMessageHandler(collectWarnings);
        manager.scanTemplates(paths, context);
        qInstallMessageHandler(previous);
        // Both devices are built after the scan and point at the fixture's single cache.
        kit = device("DEV-KIT", "die1");
        two = device("DEV-TWO", "die2");
        // Must be set before any finder runs the search, because target texts are looked up in
        // this hierarchy.
        search.hierarchy = &model.hierarchy;
        // The capture input of tmr[0] reaches a pad under "io"; tmr[1]'s none.
        search.reach("tmr[0].in[0]", "io", "gpio[0].pad[0]", 1);
    }

    devicedb::KvDcDevice device(const QString &name, const char *die)
    {
        devicedb::KvDcDevice d;
        d.name = name;
        d.nabroDieViewPath = dieView(die);
        d.cache = &cache;
        return d;
    }

    KvConnectionCandidateFinder finderFor(const devicedb::KvDcDevice &d)
    {
        // The finder gets the address of d, not a copy, so d should live at least as long as the
        // finder. All finders share one reachability table, so search.calls adds up calls from
        // every finder.
        return KvConnectionCandidateFinder("dev", d.name, &d, &model.hierarchy, lookups, &graph,
                                           &context, global, nullptr, search.function());
    }

    static fitter::fitlib::KvFitChipLocation at(const char *text)
    {
        return fitter::fitlib::KvFitChipLocation::fromString(text);
    }

    KvExplicitLocationPathUtils paths;
    int ipBlockLookups = 0;
    KvPersonalityTemplateManager manager;
    KvToolVersionInfo toolVersion;
    xml_utils::KvXmlSchemaCache schemas;
    // Receives the addresses of paths, manager, toolVersion and schemas, so it is declared after
    // all four.
    KvDesignFileContext context;
    devicedb::KvDeviceDataCache cache;
    devicedb::KvDcDevice kit;
    devicedb::KvDcDevice two;
    kvtest::DeviceModel model;
    kvtest::FakeReachability search;
    config_hw::KvDeviceDesignLookups lookups;
    config_hw::IKvGlobalDesignContext global;
    fitter::router::KvRoutingGraph graph;
};

// --- Scan ----------------------------------------------------------------------

TEST_F(TemplateManagerTest, ScanReadsEveryTemplateAndSkipsTheMalformedOneWithAWarning)
{
    // Sorted because allTemplates follows the manager's own order; the broken file adds nothing to
    // the nine keys.
    QStringList keys = keysOf(manager.allTemplates());
    keys.sort();
    EXPECT_EQ(keys,
              (QStringList { "amux-1.0", "capture-1.0.0", "counter-1.0", "counter-2.0", "meter-1.0",
                             "meter-2.0", "sar-1.0", "tuner-1.0", "tuner-2.0" }));
    ASSERT_EQ(g_warnings.size(), 1) << g_warnings.join('\n').toStdString();
    // Malformed XML is refused by the schema validation before reading.
    EXPECT_TRUE(g_warnings[0].startsWith("schema validation failed"))
        << g_warnings[0].toStdString();
    EXPECT_TRUE(manager.hasTemplate("counter-2.0"));
    // hasTemplate needs the full id-version key, so a key that lacks the minor part does not match
    // counter-2.0.
    EXPECT_FALSE(manager.hasTemplate("counter-2"));
    EXPECT_FALSE(manager.hasTemplate("broken-1.0"));
    EXPECT_EQ(manager.templateUpdates().value("counter-1.0"), "counter-2.0");
}

TEST_F(TemplateManagerTest, PlainLayoutKeepsItsTemplatesInThePersonalitiesFolder)
{
    const QDir base(kvtest::dataPath(QStringLiteral("devicesupport/plain")));
    KvExplicitLocationPathUtils plain(QDir(base.filePath("library")), QDir(base.filePath("tools")),
                                      2);
    // A separate manager with no update list and no lookup counter; it shares only the fixture's
    // context.
    KvPersonalityTemplateManager other;
    other.scanTemplates(plain, context);
    QStringList keys = keysOf(other.allTemplates());
    keys.sort();
    EXPECT_EQ(keys, (QStringList { "adc-2.1", "pin-1.0.0" }));
}

TEST_F(TemplateManagerTest, ReaderFillsTheRecord)
{
    const KvPersonalityTemplateData *counter2 = nullptr;
    // Searched by key because this test does not depend on the order of allTemplates.
    for (const KvPersonalityTemplateData *t : manager.allTemplates()) {
        if (t->key() == "counter-2.0")
            counter2 = t;
    }
    ASSERT_NE(counter2, nullptr);
    EXPECT_EQ(counter2->name(), "Counter");
    EXPECT_EQ(counter2->path(), "counter");
    EXPECT_EQ(counter2->documentation(), "counter.html");
    ASSERT_EQ(counter2->libraryRequirements().size(), 1);
    EXPECT_EQ(counter2->libraryRequirements().constBegin().value(), KvVersion(1, 2, -1, -1));
    EXPECT_EQ(counter2->exposedMembers().value("PERIOD"), "period");
    ASSERT_EQ(counter2->paramTemplates().size(), 2u);
    EXPECT_EQ(counter2->paramTemplates()[0]->id(), "period");
    // The second parameter template must be a signal template; dynamic_cast gives null for any
    // other kind, and the assertion then stops the test.
    const auto *signal = dynamic_cast<const parameters::KvParamTemplateSignal *>(
        counter2->paramTemplates()[1].get());
    ASSERT_NE(signal, nullptr);
    EXPECT_EQ(signal->id(), "out[0]");
    EXPECT_TRUE(signal->multiSelect());
    EXPECT_FALSE(signal->isDependency());
    EXPECT_TRUE(counter2->file().isAbsolute());
    EXPECT_TRUE(counter2->file().filePath().endsWith("counter-2/counter.kvpersonality"));
}

// content is the text written to the file; message is the expected prefix of the error message.
struct ReadFailure
{
    const char *content;
    const char *message;
};

class ReaderFailures : public ::testing::TestWithParam<ReadFailure>
{
};

TEST_P(ReaderFailures, GiveCodeMinusOneAndNoRecord)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("t.kvpersonality");
    ASSERT_TRUE(kvtest::writeAll(path, GetParam().content));
    xml_utils::KvXmlSchemaCache schemas(KvVersion(1, 0, -1, -1));
    // Only the schema cache is set; the other context parts stay null.
    KvDesignFileContext context(nullptr, nullptr, nullptr, nullptr, &schemas);
    const auto read = personalities::readPersonalityTemplate(QFileInfo(path), context);
    EXPECT_FALSE(read.hasValue());
    EXPECT_EQ(read.error().code, -1);
    // An empty expected message is a prefix of every message, so that case checks only the failure
    // and the -1 code.
    EXPECT_TRUE(read.error().message().startsWith(GetParam().message))
        << read.error().message().toStdString();
}

// A wrong root element and empty content both fail the Personality element check; the "x.y"
// version case checks only that reading fails.
INSTANTIATE_TEST_SUITE_P(
    Files, ReaderFailures,
    ::testing::Values(
        ReadFailure { "<Other/>", "Expected 'Personality' element" },
        ReadFailure { "", "Expected 'Personality' element" },
        ReadFailure { "<Personality id=\"a\" version=\"x.y\"/>", "" },
        // Templates are validated before they are read: without the
        // template namespace there is no schema, and with it the schema
        // refuses truncated files, malformed versions and non-numbers.
        ReadFailure { "<Personality id=\"a\" version=\"1.0\"><Dependencies>",
                      "Could not find schema to validate " },
        ReadFailure { "<Personality xmlns=\"http://orvo.example/xsd/kvhwpersonality_v1\" "
                      "id=\"a\" version=\"1.0\"><Dependencies>",
                      "schema validation failed" },
        ReadFailure { "<Personality xmlns=\"http://orvo.example/xsd/kvhwpersonality_v1\" "
                      "id=\"a\" version=\"1.0\"><LibraryRequirement id=\"z\" "
                      "min=\"q\"/></Personality>",
                      "schema validation failed" },
        ReadFailure { "<Personality xmlns=\"http://orvo.example/xsd/kvhwpersonality_v1\" "
                      "id=\"a\" version=\"1.0\"><Dependencies><IpBlock "
                      "name=\"t\"><Param name=\"w\" value=\"x\"/></IpBlock></Dependencies>"
                      "</Personality>",
                      "schema validation failed" }));

// --- Availability ----------------------------------------------------------------

struct AvailabilityCase
{
    const char *device;
    const char *location;
    // Compared in the manager's template order through inTemplateOrder, so a case may list these
    // in any order.
    QStringList available;
    QStringList newest; // ordered by id
};

class Availability : public TemplateManagerTest,
                     public ::testing::WithParamInterface<AvailabilityCase>
{
};

TEST_P(Availability, AtEachLocation)
{
    const AvailabilityCase &c = GetParam();
    // Any device name other than DEV-KIT selects the die2 device.
    const devicedb::KvDcDevice &d = QString(c.device) == "DEV-KIT" ? kit : two;
    KvConnectionCandidateFinder finder = finderFor(d);
    const auto location = at(c.location);
    // availableTemplates keeps the manager's order, while newestAvailableTemplates keeps only the
    // highest version of each id. At tmr[0] the two counters reduce to counter-2.0, which is
    // listed after capture-1.0.0.
    EXPECT_EQ(keysOf(manager.availableTemplates(finder, model.hierarchy, d, location)),
              inTemplateOrder(manager.allTemplates(), c.available));
    EXPECT_EQ(keysOf(manager.newestAvailableTemplates(finder, model.hierarchy, d, location)),
              c.newest);
}

INSTANTIATE_TEST_SUITE_P(
    Locations, Availability,
    ::testing::Values(
        // Both versions of counter; the dependent capture input reaches a pad.
        AvailabilityCase { "DEV-KIT",
                           "tmr[0]",
                           { "counter-1.0", "counter-2.0", "capture-1.0.0" },
                           { "capture-1.0.0", "counter-2.0" } },
        // tmr[1]'s capture input reaches nothing: capture does not fit.
        AvailabilityCase {
            "DEV-KIT", "tmr[1]", { "counter-1.0", "counter-2.0" }, { "counter-2.0" } },
        // sar instance 0 has the 8 channels sar needs; instance 1 has 4.
        AvailabilityCase {
            "DEV-KIT", "sar[0]", { "sar-1.0", "amux-1.0" }, { "amux-1.0", "sar-1.0" } },
        AvailabilityCase { "DEV-KIT", "sar[1]", { "amux-1.0" }, { "amux-1.0" } },
        // die2 has no IP blocks at all.
        AvailabilityCase { "DEV-TWO", "sar[0]", {}, {} },
        AvailabilityCase { "DEV-TWO", "tmr[0]", {}, {} },
        // No resource pattern matches a pad.
        AvailabilityCase { "DEV-KIT", "gpio[0]", {}, {} }));

TEST_F(TemplateManagerTest, ComputedOncePerDeviceAndLocation)
{
    // Building the finder asks for every element of the hierarchy once.
    KvConnectionCandidateFinder finder = finderFor(kit);
    const int elements = 9; // the root and eight elements
    EXPECT_EQ(ipBlockLookups, elements);
    // Only the timers get as far as capture's dependent signal.
    EXPECT_EQ(search.calls, 2);
    EXPECT_TRUE(finder.isTerminal("tmr[1].out[0]"));
    EXPECT_TRUE(finder.isTerminal("sar[0].com[1]"));
    EXPECT_TRUE(finder.isTerminal("sar[0].vin[0]"));
    EXPECT_FALSE(finder.isTerminal("sar[1].vin[0]"));

    const KvTemplateList &first =
        manager.availableTemplates(finder, model.hierarchy, kit, at("tmr[0]"));
    const KvTemplateList &again =
        manager.availableTemplates(finder, model.hierarchy, kit, at("tmr[0]"));
    // The same address, so the repeated call returns the cached list itself.
    EXPECT_EQ(&first, &again);
    const KvTemplateList &newest =
        manager.newestAvailableTemplates(finder, model.hierarchy, kit, at("tmr[0]"));
    EXPECT_EQ(&newest,
              &manager.newestAvailableTemplates(finder, model.hierarchy, kit, at("tmr[0]")));
    // Neither counter moved, so the repeated queries made no IP-block lookups and no reachability
    // searches.
    EXPECT_EQ(ipBlockLookups, elements);
    EXPECT_EQ(search.calls, 2);

    // Another device is computed on its own.
    KvConnectionCandidateFinder other = finderFor(two);
    // The second device's finder makes its own nine lookups, because answers are not shared
    // between device names.
    EXPECT_EQ(ipBlockLookups, 2 * elements);
}

TEST_F(TemplateManagerTest, FailingDieViewCachesAnEmptyList)
{
    // A copy of kit, so it shares the same cache; only the name and the die view path change.
    devicedb::KvDcDevice lost = kit;
    lost.name = "DEV-LOST";
    lost.nabroDieViewPath = kvtest::dataPath("devicesupport/no/such/view.xml");
    KvConnectionCandidateFinder finder = finderFor(lost);
    // Taken after the finder is built, so only lookups caused by the availability queries would
    // show as a difference.
    const int after = ipBlockLookups;
    EXPECT_TRUE(manager.availableTemplates(finder, model.hierarchy, lost, at("tmr[0]")).empty());
    EXPECT_TRUE(manager.availableTemplates(finder, model.hierarchy, lost, at("tmr[0]")).empty());
    // The repeated query did no new lookups, because the empty answer was cached for this device
    // and location.
    EXPECT_EQ(ipBlockLookups, after);
    // A device whose die view cannot be read has no terminals.
    EXPECT_EQ(finder.terminalCount(), 0u);
}

TEST_F(TemplateManagerTest, DeviceNameAndLocationDoNotRunTogether)
{
    // "D" + "tmr[0]" and "Dt" + "mr[0]" are the same text: each device
    // still gets its own answer.
    devicedb::KvDcDevice d = kit;
    d.name = "D";
    devicedb::KvDcDevice dt = two;
    dt.name = "Dt";
    KvConnectionCandidateFinder finder = finderFor(d);
    // d is a copy of kit, so tmr[0] fits templates. dt is a copy of two, whose die has no IP
    // blocks, so any answer for dt that is not empty could only come from d's cached entry.
    EXPECT_FALSE(manager.availableTemplates(finder, model.hierarchy, d, at("tmr[0]")).empty());
    EXPECT_TRUE(manager.availableTemplates(finder, model.hierarchy, dt, at("mr[0]")).empty());
    EXPECT_TRUE(manager.newestAvailableTemplates(finder, model.hierarchy, dt, at("mr[0]")).empty());
}

TEST(PersonalityTemplateMatches, DependentResourcesByNamesOnly)
{
    kvtest::DeviceModel model;
    zuv_arch::KvHwIpBlocks blocks;
    const auto location = fitter::fitlib::KvFitChipLocation::fromString("tmr[1]");
    personalities::KvPersonalityDependencies deps;
    // Anchored pattern: ^tmr$ matches the element name of tmr[1] but not its full text.
    deps.resource = QRegularExpression("^tmr$");
    deps.dependentResources = QStringList { "port", "sar" };
    // port and sar are both element names in the model, so the match succeeds.
    EXPECT_TRUE(personalities::personalityTemplateMatches(deps, model.hierarchy, blocks, location));
    deps.dependentResources << "port.line";
    // port.line is the path to a port below an element, not an element name, so the match fails.
    EXPECT_FALSE(
        personalities::personalityTemplateMatches(deps, model.hierarchy, blocks, location));
    // The full text is tried when the name path does not match.
    deps.dependentResources.clear();
    deps.resource = QRegularExpression("^tmr\\[1\\]$");
    EXPECT_TRUE(personalities::personalityTemplateMatches(deps, model.hierarchy, blocks, location));
    // An IP block of the right values, but a large value is not mistaken
    // for a small one.
    deps.ipBlocks.push_back({ QStringList { "tmr" }, { { "width", 16 } } });
    // 16 + 65536 is 65552, whose low 16 bits equal 16; the match must still treat it as a
    // different value.
    blocks.blocks["tmr"][1].parameters.insert("width", 16 + 65536);
    EXPECT_FALSE(
        personalities::personalityTemplateMatches(deps, model.hierarchy, blocks, location));
    blocks.blocks["tmr"][1].parameters.insert("width", 16);
    EXPECT_TRUE(personalities::personalityTemplateMatches(deps, model.hierarchy, blocks, location));
    // Block values exist only for tmr index 1, so tmr[0] has no matching block.
    EXPECT_FALSE(personalities::personalityTemplateMatches(
        deps, model.hierarchy, blocks, fitter::fitlib::KvFitChipLocation::fromString("tmr[0]")));
}

// --- Creating personalities ---------------------------------------------------------

TEST_F(TemplateManagerTest, InstantiateTestsAvailabilityAgain)
{
    KvConnectionCandidateFinder finder = finderFor(kit);
    const KvTemplateList all = manager.allTemplates();
    const KvPersonalityTemplateData *sar = nullptr;
    const KvPersonalityTemplateData *counter = nullptr;
    for (const KvPersonalityTemplateData *t : all) {
        if (t->key() == "sar-1.0")
            sar = t;
        if (t->key() == "counter-1.0")
            counter = t;
    }
    ASSERT_TRUE(sar && counter);
    // counter fits at tmr[1] although capture does not; the personality id is the location, a
    // colon, then the template key.
    auto made = manager.instantiate(finder, model.hierarchy, kit, at("tmr[1]"), counter);
    ASSERT_TRUE(made.hasValue());
    EXPECT_EQ(made.value()->id(), "tmr[1]:counter-1.0");
    EXPECT_TRUE(made.value()->lockReason().isEmpty());
    // With no stored values, period keeps the template default of 100.
    EXPECT_EQ(made.value()->param("period")->value(), "100");

    // sar-1.0 does not fit at a timer location, so it is refused; the message uses the template
    // name, not its key.
    auto refused = manager.instantiate(finder, model.hierarchy, kit, at("tmr[1]"), sar);
    EXPECT_FALSE(refused.hasValue());
    EXPECT_EQ(refused.error().code, -1);
    EXPECT_EQ(refused.error().message(),
              "Unable to instantiate template SAR ADC at the location tmr[1]");
}

struct FindCase
{
    const char *id;
    KvVersion version;
    const char *error; // empty: found
};

class CreateFromTemplate : public TemplateManagerTest,
                           public ::testing::WithParamInterface<FindCase>
{
};

TEST_P(CreateFromTemplate, VersionsMatchInAllFourParts)
{
    // Looked up by id and version, with no stored values, at tmr[0] and with no lock reason.
    auto made = manager.createPersonalityFromTemplate(GetParam().id, GetParam().version, {},
                                                      "tmr[0]", QString());
    if (QString(GetParam().error).isEmpty()) {
        ASSERT_TRUE(made.hasValue()) << made.error().message().toStdString();
        EXPECT_EQ(made.value()->personalityTemplate()->version(), GetParam().version);
    } else {
        EXPECT_FALSE(made.hasValue());
        EXPECT_EQ(made.error().code, -1);
        EXPECT_EQ(made.error().message(), GetParam().error);
    }
}

// Every part of the version counts, including unset ones: counter 1.0 is not 1.0.0, capture is
// installed only as 1.0.0, and ids are case-sensitive. The messages print only the parts that are
// set.
INSTANTIATE_TEST_SUITE_P(
    Versions, CreateFromTemplate,
    ::testing::Values(FindCase { "counter", KvVersion(1, 0, -1, -1), "" },
                      FindCase { "counter", KvVersion(2, 0, -1, -1), "" },
                      FindCase { "counter", KvVersion(1, 0, 0, -1),
                                 "Unable to find template 'counter' version '1.0.0'" },
                      FindCase { "capture", KvVersion(1, 0, -1, -1),
                                 "Unable to find template 'capture' version '1.0'" },
                      FindCase { "Counter", KvVersion(1, 0, -1, -1),
                                 "Unable to find template 'Counter' version '1.0'" }));

TEST_F(TemplateManagerTest, StoredValuesAppliedRefusedAndUnknownPassedOver)
{
    // mode is read-only and retired is not a counter-1.0 parameter, so only period takes its
    // stored value; the call still succeeds.
    auto made = manager.createPersonalityFromTemplate(
        "counter", KvVersion(1, 0, -1, -1),
        { { "mode", "down" }, { "period", "7" }, { "retired", "1" } }, "tmr[0]", "board");
    ASSERT_TRUE(made.hasValue());
    EXPECT_EQ(made.value()->param("period")->value(), "7");
    EXPECT_EQ(made.value()->param("mode")->value(), "up"); // read-only: keeps its default
    EXPECT_EQ(made.value()->lockReason(), "board");
    EXPECT_FALSE(content::isMissingValue(*made.value()));
}

TEST_F(TemplateManagerTest, PlaceholdersKeepTheirValuesAndStayOutOfTheLists)
{
    const KvError reason(-1, "Unable to find template 'counter' version '3.0'");
    // No counter 3.0 is installed, so a placeholder is built; its display name comes from the
    // installed counter template.
    auto named = manager.createMissingPersonality("counter", KvVersion(3, 0, -1, -1),
                                                  { { "period", "9" } }, "tmr[0]", "l", reason);
    EXPECT_EQ(named->personalityTemplate()->name(), "Counter");
    EXPECT_EQ(named->personalityTemplate()->key(), "counter-3.0");
    EXPECT_EQ(named->param("period")->value(), "9");
    EXPECT_EQ(named->lockReason(), "l");
    // The placeholder reports a missing value, unlike a personality made from an installed
    // template.
    EXPECT_TRUE(content::isMissingValue(*named));
    ASSERT_EQ(named->personalityTemplate()->drcs().size(), 1u);
    // The reason becomes the placeholder's single DRC, placed at the personality's location.
    EXPECT_EQ(named->personalityTemplate()->drcs()[0].text, reason.message());
    EXPECT_EQ(named->personalityTemplate()->drcs()[0].location, "tmr[0]");

    auto bare = manager.createMissingPersonality("gone", KvVersion(1, 0, -1, -1), {}, "sar[0]",
                                                 QString(), reason);
    // With no installed template of that id, the display name falls back to the id itself.
    EXPECT_EQ(bare->personalityTemplate()->name(), "gone");
    EXPECT_FALSE(manager.hasTemplate("counter-3.0"));
    EXPECT_FALSE(manager.hasTemplate("gone-1.0"));
    // Placeholders are not registered, so the scan's nine templates remain.
    EXPECT_EQ(manager.allTemplates().size(), 9u);
    KvConnectionCandidateFinder finder = finderFor(kit);
    // Placeholder templates carry the path "missing"; none may appear among the available
    // templates.
    for (const KvPersonalityTemplateData *t :
         manager.availableTemplates(finder, model.hierarchy, kit, at("tmr[0]")))
        EXPECT_NE(t->path(), "missing");
}

// --- A design over the mini library -------------------------------------------------

TEST_F(TemplateManagerTest, DesignWithInstalledAndMissingTemplatesSavesAsDerivedByHand)
{
    // The design is copied into a temporary folder, so save writes there and the data file stays
    // unchanged.
    QTemporaryDir dir;
    const QString path = dir.filePath("design.orvo");
    ASSERT_TRUE(kvtest::writeAll(
        path, kvtest::readAll(kvtest::dataPath("templates/v12_installed_and_missing.orvo"))));
    auto opened = projmgmt::KvDesignFile::open(QFileInfo(path), context);
    ASSERT_TRUE(opened.hasValue()) << opened.error().message().toStdString();
    // The saved text must equal the golden file, including the entries whose templates are not
    // installed.
    ASSERT_EQ(opened.value()->save(), KvError::success());
    EXPECT_EQ(kvtest::readAll(path),
              kvtest::readAll(kvtest::dataPath("templates/v12_installed_and_missing.golden.orvo")));
}

} // namespace
