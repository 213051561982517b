/*
 * Checks the design context a personality's parameters use to read and edit the device around the
 * personality placed at ovak[0].port[3]. The fixture builds one resource hierarchy by hand and
 * shares it with the device design data, the connectivity, a candidate finder and an instantiator.
 * A recording evaluator whose section holds aliases is shared the same way, and the context under
 * test is built last from all of them. The tests cover name and alias lookups, design-wide
 * lookups, relative location resolution, connection listing by port direction, and connection and
 * mux-arm edits. They observe the effects through the shared connectivity, the evaluator's dirty
 * and modified records, and the template manager's list of asked blocks.
 */
#include "KvDesignContextTestSupport.h"
#include "KvInstantiatorTestSupport.h"

#include "common/KvTestUtil.h"

#include "config_toolkit/config_hw/KvDeviceDesignData.h"
#include "config_toolkit/config_hw/KvPersonalityDesignContext.h"
#include "config_toolkit/config_hw/KvPersonalityInstantiator.h"
#include "config_toolkit/connections/KvConnectionCandidateFinder.h"
#include "config_toolkit/devicedb/KvDcDevice.h"
#include "config_toolkit/fitter/fitlib/KvResourceHierarchy.h"
#include "config_toolkit/parameters/KvParamTemplateMux.h"
#include "config_toolkit/parameters/KvParamTemplateSignal.h"
#include "config_toolkit/personalities/KvPersonalityTemplateData.h"

#include <gtest/gtest.h>

#include <memory>

using namespace orvo::config_toolkit;
using config_hw::KvLocationSet;
using fitter::fitlib::KvFitChipLocation;
using fitter::fitlib::KvFitDirection;
using fitter::fitlib::KvFitSignalType;

namespace {

// Wraps fromString so inputs and expectations are built the same way everywhere; unlike parse, its
// result is used directly with no error check.
KvFitChipLocation designContextLoc(const QString &text)
{
    return KvFitChipLocation::fromString(text);
}

// A device with a block ovak[0].port[3] (where the personality under test
// sits) and a block blk[0] with two outputs and an input.
class PersonalityDesignContextTest : public ::testing::Test
{
protected:
    // Members are initialised in declaration order, and templates, data and evaluator are declared
    // before instantiator, so the addresses it receives already refer to constructed objects. The
    // body must fill the hierarchy before data, the connectivity and the context are pointed at
    // it. The context comes last because it needs the personality, data, evaluator and
    // instantiator.
    PersonalityDesignContextTest()
        : tmpl(QStringLiteral("gpio"), QStringLiteral("GPIO"), QStringLiteral("gpio"),
               KvVersion(1, 0, -1, -1)),
          section(nullptr), instantiator(&templates, &data, nullptr, &evaluator)
    {
        // ovak[0] is a root element with child port[3], which holds one bidirectional pin[2]. The
        // personality sits at the port, so relative texts such as pin[2] resolve to
        // ovak[0].port[3].pin[2].
        fitter::fitlib::KvChipElementSpec *ovak =
            hierarchy.addElement(nullptr, QStringLiteral("ovak"), 0, QStringLiteral("OVAK0"));
        fitter::fitlib::KvChipElementSpec *port =
            hierarchy.addElement(ovak, QStringLiteral("port"), 3, QStringLiteral("PORT3"));
        hierarchy.addPort(port, QStringLiteral("pin"), 2, KvFitSignalType::DIGITAL,
                          KvFitDirection::IN_OUT, QStringLiteral("P3.2"));
        // blk[0] gives two outputs and one input, so the direction tests can show that one output
        // does not list another output.
        fitter::fitlib::KvChipElementSpec *blk =
            hierarchy.addElement(nullptr, QStringLiteral("blk"), 0, QStringLiteral("BLK0"));
        hierarchy.addPort(blk, QStringLiteral("out"), 0, KvFitSignalType::DIGITAL,
                          KvFitDirection::OUTPUT, QStringLiteral("out0"));
        hierarchy.addPort(blk, QStringLiteral("out"), 1, KvFitSignalType::DIGITAL,
                          KvFitDirection::OUTPUT, QStringLiteral("out1"));
        hierarchy.addPort(blk, QStringLiteral("in"), 0, KvFitSignalType::DIGITAL,
                          KvFitDirection::INPUT, QStringLiteral("in0"));

        data.deviceId = QStringLiteral("dev1");
        // data keeps only a pointer. hierarchy is declared first, so it is destroyed last and
        // outlives every object that refers to it.
        data.resourceHierarchy = &hierarchy;
        // No template applies anywhere: every block offered to the
        // instantiator shows as a question to the template manager.
        finder = std::make_unique<devicedb::KvConnectionCandidateFinder>(
            data.deviceId, QStringLiteral("MPN-1"), &device, nullptr, lookups, nullptr, nullptr,
            designWide, nullptr, devicedb::KvFindReachablePorts());
        data.device = &device;
        // data refers to the finder without owning it; the finder member keeps it alive for the
        // fixture's lifetime.
        data.candidateFinder = finder.get();
        // The connectivity sees the same chip and personalities.
        data.connectivity =
            std::make_unique<config_hw::KvDesignConnectivity>(&hierarchy, &evaluator, nullptr);
        // Pointing the evaluator at the section lets the context's aliasesOf reach the aliases a
        // test stores with setAliases.
        evaluator.section = &section;
        // This is the personality under test. Its location, ovak[0].port[3], is the base that
        // resolveLocation and the mux-arm keys are built on.
        personality = std::make_unique<personalities::KvPersonality>(
            tmpl, designContextLoc(QStringLiteral("ovak[0].port[3]")));
        // The context gets only raw pointers, so every pointee must stay alive as long as the
        // context does.
        context = std::make_unique<parameters::KvPersonalityDesignContext>(
            personality.get(), &data, &evaluator, &instantiator);
    }

    fitter::fitlib::KvResourceHierarchy hierarchy;
    personalities::KvPersonalityTemplateData tmpl;
    projmgmt::KvDesignFileElementPersonalities section;
    // Records the personalities listed in placed, each (personality, forget) pair reported as
    // modified, and how many times markDirty was called.
    kvtest::KvRecordingEvaluator evaluator;
    config_hw::KvDeviceDesignData data;
    // Canned manager. newestAsked records each block offered to the instantiator, which shows
    // which blocks a connection edit touched.
    kvtest::KvCannedTemplateManager templates;
    devicedb::KvDcDevice device;
    config_hw::KvDeviceDesignLookups lookups;
    // Default design-wide context handed to the candidate finder; the context's own design-wide
    // lookups go through data.globalDesignContext instead.
    config_hw::IKvGlobalDesignContext designWide;
    std::unique_ptr<devicedb::KvConnectionCandidateFinder> finder;
    config_hw::KvPersonalityInstantiator instantiator;
    std::unique_ptr<personalities::KvPersonality> personality;
    std::unique_ptr<parameters::KvPersonalityDesignContext> context;
};

TEST_F(PersonalityDesignContextTest, AnswersFromTheDeviceAndTheEvaluator)
{
    // The aliases are stored under blk[0] and come back from aliasesOf in the order given.
    section.setAliases(QStringLiteral("blk[0]"), { QStringLiteral("timer"), QStringLiteral("t2") });
    personalities::KvPersonality other(tmpl, designContextLoc(QStringLiteral("blk[0]")));
    // other is a local that outlives every check below. Registering it in placed is what makes
    // hasPersonalityAt and identifierNameAt see a personality at blk[0].
    evaluator.placed.insert(QStringLiteral("blk[0]"), &other);

    EXPECT_EQ(context->location(), QStringLiteral("ovak[0].port[3]"));
    EXPECT_EQ(context->deviceId(), QStringLiteral("dev1"));
    // PORT3 is the display name given to port[3] when the hierarchy was built.
    EXPECT_EQ(context->displayNameOf(QStringLiteral("ovak[0].port[3]")), QStringLiteral("PORT3"));
    // A location the hierarchy does not know comes back as its own text rather than as an empty
    // string.
    EXPECT_EQ(context->displayNameOf(QStringLiteral("nowhere")), QStringLiteral("nowhere"));
    // blk[0] exists but has no nope[0] port, so pinDisplayNameOf falls back to the text it was
    // given.
    EXPECT_EQ(context->pinDisplayNameOf(QStringLiteral("blk[0].nope[0]")),
              QStringLiteral("blk[0].nope[0]"));
    EXPECT_EQ(context->aliasesOf(designContextLoc(QStringLiteral("blk[0]"))),
              QStringList({ QStringLiteral("timer"), QStringLiteral("t2") }));
    // ovak[0] was never given aliases, so the result is an empty list.
    EXPECT_TRUE(context->aliasesOf(designContextLoc(QStringLiteral("ovak[0]"))).isEmpty());

    EXPECT_TRUE(context->hasPersonalityAt(designContextLoc(QStringLiteral("blk[0]"))));
    EXPECT_EQ(context->identifierNameAt(designContextLoc(QStringLiteral("blk[0]"))),
              other.identifierName());
    // No personality: an empty text, not the location text.
    EXPECT_FALSE(context->hasPersonalityAt(designContextLoc(QStringLiteral("ovak[0]"))));
    EXPECT_EQ(context->identifierNameAt(designContextLoc(QStringLiteral("ovak[0]"))), QString());
}

TEST_F(PersonalityDesignContextTest, AsksTheDesignWideContextAcrossDevices)
{
    // Without a design-wide context: nothing found, the manager's message.
    EXPECT_TRUE(context->findPersonalities(QStringLiteral(".*")).empty());
    // With no design-wide context set, personalityByName reports that the name was not found.
    EXPECT_EQ(context->personalityByName(QStringLiteral("led")).error().message(),
              QStringLiteral("No personality with the name 'led' was found."));

    // Canned context with one known personality: blk[0] on dev2, display name "BLK0 (led)", name
    // led.
    kvtest::KvFixedGlobalDesignContext global;
    global.known = { designContextLoc(QStringLiteral("blk[0]")), QStringLiteral("dev2"),
                     QStringLiteral("BLK0 (led)"), QStringLiteral("led") };
    data.globalDesignContext = &global;
    const auto found = context->findPersonalities(QStringLiteral("blk.*"));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].deviceId, QStringLiteral("dev2"));
    // The pattern reaches the design-wide context unchanged, and only once.
    EXPECT_EQ(global.patterns, QStringList { QStringLiteral("blk.*") });
    const auto byName = context->personalityByName(QStringLiteral("led"));
    ASSERT_TRUE(byName.hasValue());
    EXPECT_EQ(byName.value().displayName, QStringLiteral("BLK0 (led)"));
    // Any name other than the one known name fails with code -1.
    EXPECT_EQ(context->personalityByName(QStringLiteral("x")).error().code, -1);
}

// One resolveLocation input and the full text it should become.
struct DesignContextResolveCase
{
    const char *text;
    const char *resolved; // null: the parse fails
};

class PersonalityDesignContextResolveTest
    : public PersonalityDesignContextTest,
      public ::testing::WithParamInterface<DesignContextResolveCase>
{
};

TEST_P(PersonalityDesignContextResolveTest, PlacesTheLastPartUnderThePersonality)
{
    const DesignContextResolveCase &c = GetParam();
    // The text is relative to the personality; only its last part is kept.
    const auto result = context->resolveLocation(QString::fromUtf8(c.text));
    if (c.resolved) {
        // If resolution fails, the streamed message prints the context's error text.
        ASSERT_TRUE(result.hasValue()) << result.error().message().toStdString();
        EXPECT_EQ(result.value().text(), QString::fromUtf8(c.resolved));
    } else {
        EXPECT_FALSE(result.hasValue());
        EXPECT_EQ(result.error().code, -1);
        // A failing text yields exactly the parser's own message for that text, so the context
        // passes the parse error through unchanged.
        EXPECT_EQ(result.error().message(),
                  KvFitChipLocation::parse(QString::fromUtf8(c.text)).error().message());
        EXPECT_FALSE(result.error().message().isEmpty());
    }
}

// Every parsable text keeps only its last part under ovak[0].port[3]. For example, "x[5].pin[2]"
// drops x[5] and becomes ovak[0].port[3].pin[2], and "a[1].b[2]" becomes ovak[0].port[3].b[2] even
// though the hierarchy has no b. A missing index, an empty text and a non-numeric index all fail.
INSTANTIATE_TEST_SUITE_P(
    Texts, PersonalityDesignContextResolveTest,
    ::testing::Values(DesignContextResolveCase { "pin[2]", "ovak[0].port[3].pin[2]" },
                      DesignContextResolveCase { "x[5].pin[2]", "ovak[0].port[3].pin[2]" },
                      DesignContextResolveCase { "ovak[0].port[3].pin[2]",
                                                 "ovak[0].port[3].pin[2]" },
                      DesignContextResolveCase { "a[1].b[2]", "ovak[0].port[3].b[2]" },
                      DesignContextResolveCase { "pin", nullptr },
                      DesignContextResolveCase { "", nullptr },
                      DesignContextResolveCase { "pin[x]", nullptr }));

// A port to query and the location texts connectionsOf should return, in the order expected.
struct DesignContextDirectionCase
{
    const char *port;
    QStringList expected;
};

class PersonalityDesignContextDirectionTest
    : public PersonalityDesignContextTest,
      public ::testing::WithParamInterface<DesignContextDirectionCase>
{
};

// One net: two outputs, an input and a port the hierarchy does not know.
TEST_P(PersonalityDesignContextDirectionTest, ListsThePortsThatCanDriveOrReceiveIt)
{
    // The first port and the listed ports all end up in one net. zz[0] is not in the hierarchy, so
    // it has no known direction.
    data.connectivity->connectPorts(designContextLoc(QStringLiteral("blk[0].out[0]")),
                                    { designContextLoc(QStringLiteral("blk[0].out[1]")),
                                      designContextLoc(QStringLiteral("blk[0].in[0]")),
                                      designContextLoc(QStringLiteral("blk[0].zz[0]")) });
    EXPECT_EQ(context->connectionsOf(designContextLoc(QString::fromUtf8(GetParam().port))),
              GetParam().expected);
}

// out[0] is an output, so it lists in[0] and zz[0] but not the other output out[1]. in[0] is an
// input and lists all three of the others. zz[0] has no known direction and also lists all three.
// blk[1].out[0] is in no net and lists nothing.
INSTANTIATE_TEST_SUITE_P(
    Ports, PersonalityDesignContextDirectionTest,
    ::testing::Values(DesignContextDirectionCase { "blk[0].out[0]",
                                                   { "blk[0].in[0]", "blk[0].zz[0]" } },
                      DesignContextDirectionCase {
                          "blk[0].in[0]", { "blk[0].out[0]", "blk[0].out[1]", "blk[0].zz[0]" } },
                      DesignContextDirectionCase {
                          "blk[0].zz[0]", { "blk[0].in[0]", "blk[0].out[0]", "blk[0].out[1]" } },
                      // In no net.
                      DesignContextDirectionCase { "blk[1].out[0]", {} }));

TEST_F(PersonalityDesignContextTest, LocationWithoutPartsHasNoConnections)
{
    data.connectivity->connectPorts(designContextLoc(QStringLiteral("blk[0].out[0]")),
                                    { designContextLoc(QStringLiteral("blk[0].in[0]")) });
    // A default-constructed location has no parts, so nothing is listed even though a net exists.
    EXPECT_TRUE(context->connectionsOf(KvFitChipLocation()).isEmpty());
}

TEST_F(PersonalityDesignContextTest, SetConnectionsCollapsesRepeatsAndSkipsUnparsableTexts)
{
    // Captures debug output for as long as it is in scope, so the parse-failure line can be
    // checked.
    kvtest::KvDebugLineCatcher catcher;
    // "pin[2]" resolves under the personality. The repeated b[0].p[1] counts once, and "not a
    // port" is logged and skipped without aborting the other ports.
    context->setConnectionsOf(
        QStringLiteral("pin[2]"),
        { QStringLiteral("b[0].p[1]"), QStringLiteral("not a port"), QStringLiteral("b[0].p[1]") });

    // The net read back includes the queried pin itself as well as the port it was connected to.
    const KvLocationSet net = data.connectivity->connectionsOf(
        designContextLoc(QStringLiteral("ovak[0].port[3].pin[2]")));
    EXPECT_EQ(net,
              KvLocationSet({ designContextLoc(QStringLiteral("b[0].p[1]")),
                              designContextLoc(QStringLiteral("ovak[0].port[3].pin[2]")) }));
    EXPECT_EQ(catcher.lines(),
              QStringList { QStringLiteral("Unable to parse connected port: not a port") });
    // A single markDirty matches the one distinct port that parsed.
    EXPECT_EQ(evaluator.markDirtyCount, 1);
    // The block of each connected port is offered to the template manager once, so b[0] appears
    // here.
    EXPECT_EQ(templates.newestAsked, QStringList { QStringLiteral("b[0]") });
    // The connected pin is bidirectional: it lists the other port.
    EXPECT_EQ(context->connectionsOf(designContextLoc(QStringLiteral("ovak[0].port[3].pin[2]"))),
              QStringList { QStringLiteral("b[0].p[1]") });
}

TEST_F(PersonalityDesignContextTest, SetConnectionsOffersEachPortsBlockAndMarksDirtyPerPort)
{
    // The ports are given in the order c before a.
    context->setConnectionsOf(QStringLiteral("pin[2]"),
                              { QStringLiteral("c[1].p[0]"), QStringLiteral("a[0].x[2].p[1]") });
    EXPECT_EQ(evaluator.markDirtyCount, 2);
    // In location order, each port's parent.
    EXPECT_EQ(templates.newestAsked,
              QStringList({ QStringLiteral("a[0].x[2]"), QStringLiteral("c[1]") }));
}

TEST_F(PersonalityDesignContextTest, UnresolvableReferenceChangesNothing)
{
    const KvFitChipLocation pin = designContextLoc(QStringLiteral("ovak[0].port[3].pin[2]"));
    // An existing connection is set up so the test can show that a failed call leaves it as it
    // was.
    data.connectivity->connectPorts(pin, { designContextLoc(QStringLiteral("b[0].p[1]")) });
    const KvLocationSet before = data.connectivity->connectionsOf(pin);

    kvtest::KvDebugLineCatcher catcher;
    // "pin" has no index, so it cannot be resolved and nothing is connected.
    context->setConnectionsOf(QStringLiteral("pin"), { QStringLiteral("c[0].p[0]") });
    // An unresolvable name returns an empty options record instead of failing.
    const parameters::KvConnectionOptions &options =
        context->connectionOptions(QStringLiteral("pin"), QString());

    EXPECT_EQ(data.connectivity->connectionsOf(pin), before);
    EXPECT_TRUE(
        data.connectivity->connectionsOf(designContextLoc(QStringLiteral("c[0].p[0]"))).empty());
    EXPECT_EQ(evaluator.markDirtyCount, 0);
    EXPECT_TRUE(templates.newestAsked.isEmpty());
    EXPECT_TRUE(options.candidates.empty());
    EXPECT_FALSE(options.multipleAllowed);
    // Each of the two failed calls writes one debug line, and the first one names the unresolved
    // text.
    ASSERT_EQ(catcher.lines().size(), 2);
    EXPECT_TRUE(catcher.lines()[0].contains(QStringLiteral("pin")));
}

TEST_F(PersonalityDesignContextTest, ConnectionOptionsComeFromTheDeviceTableByResolvedText)
{
    parameters::KvConnectionOptions stored;
    stored.multipleAllowed = true;
    stored.candidates.insert({ QStringLiteral("blk[0].in[0]"), QStringLiteral("in0"), 0 });
    // The options are stored under the resolved full text and the filter tcpwm.
    data.setConnectionOptions(QStringLiteral("ovak[0].port[3].pin[2]"), QStringLiteral("tcpwm"),
                              stored);

    const parameters::KvConnectionOptions &options =
        context->connectionOptions(QStringLiteral("pin[2]"), QStringLiteral("tcpwm"));
    // Comparing addresses shows that connectionOptions returns a reference to the stored record,
    // not a copy.
    EXPECT_EQ(&options,
              data.findConnectionOptions(QStringLiteral("ovak[0].port[3].pin[2]"),
                                         QStringLiteral("tcpwm")));
    EXPECT_TRUE(options.multipleAllowed);
    ASSERT_EQ(options.candidates.size(), 1u);
    EXPECT_EQ(options.candidates.begin()->location, QStringLiteral("blk[0].in[0]"));

    // Another filter, or another port: the shared empty record.
    const parameters::KvConnectionOptions &otherFilter =
        context->connectionOptions(QStringLiteral("pin[2]"), QStringLiteral("scb"));
    const parameters::KvConnectionOptions &otherPort =
        context->connectionOptions(QStringLiteral("pin[3]"), QStringLiteral("tcpwm"));
    EXPECT_TRUE(otherFilter.candidates.empty());
    // Both misses return the very same empty record, so a caller must not keep or change it as if
    // it were its own.
    EXPECT_EQ(&otherFilter, &otherPort);
}

TEST_F(PersonalityDesignContextTest, MuxArmPortsAreKeyedByLocationAndMuxId)
{
    kvtest::KvDebugLineCatcher catcher;
    // Mux m, arm 1. The list holds an out-of-order pair, one unparsable text and one repeat.
    context->setMuxArmPorts(QStringLiteral("m"), 1,
                            { QStringLiteral("b[0].p[2]"), QStringLiteral("a[0].p[1]"),
                              QStringLiteral("bad"), QStringLiteral("a[0].p[1]") });

    // Arm ports are keyed by the personality's location, a colon and the mux id, here
    // "ovak[0].port[3]:m". The repeat collapses into the set.
    EXPECT_EQ(data.connectivity->muxArmPorts(QStringLiteral("ovak[0].port[3]:m"), 1),
              KvLocationSet({ designContextLoc(QStringLiteral("a[0].p[1]")),
                              designContextLoc(QStringLiteral("b[0].p[2]")) }));
    // The context returns the arm's ports as texts in location order.
    EXPECT_EQ(context->muxArmPorts(QStringLiteral("m"), 1),
              QStringList({ QStringLiteral("a[0].p[1]"), QStringLiteral("b[0].p[2]") }));
    // Arm 0 of the same mux and arm 1 of another mux id are separate keys, so both are empty.
    EXPECT_TRUE(context->muxArmPorts(QStringLiteral("m"), 0).isEmpty());
    EXPECT_TRUE(context->muxArmPorts(QStringLiteral("other"), 1).isEmpty());
    EXPECT_EQ(catcher.lines(),
              QStringList { QStringLiteral("Unable to parse connected port: bad") });
    // Each distinct parsed port's block is offered once, in location order; the unparsable text
    // adds no offer.
    EXPECT_EQ(templates.newestAsked,
              QStringList({ QStringLiteral("a[0]"), QStringLiteral("b[0]") }));
    EXPECT_EQ(evaluator.markDirtyCount, 2);

    // Another personality's mux of the same id is another key.
    personalities::KvPersonality other(tmpl, designContextLoc(QStringLiteral("blk[0]")));
    // A second context for a personality at blk[0] looks under "blk[0]:m", so it does not see the
    // arm set above.
    parameters::KvPersonalityDesignContext otherContext(&other, &data, &evaluator, &instantiator);
    EXPECT_TRUE(otherContext.muxArmPorts(QStringLiteral("m"), 1).isEmpty());
}

TEST_F(PersonalityDesignContextTest, ParameterChangeMarksThePersonalityModifiedWithoutForgetting)
{
    // parameterChanged reports the personality as modified with forget false and does not call
    // markDirty.
    context->parameterChanged();
    ASSERT_EQ(evaluator.modified.size(), 1u);
    EXPECT_EQ(evaluator.modified[0].first, personality.get());
    EXPECT_FALSE(evaluator.modified[0].second);
    EXPECT_EQ(evaluator.markDirtyCount, 0);
}

// A newly placed personality connects a signal that has a single option and
// sets the single choice of a mux; one whose context is only attached does
// neither.
TEST_F(PersonalityDesignContextTest, InstantiatorConnectsSingleOptionSignalsOfPlacedPersonalities)
{
    // The template has a signal on pin[2] and a mux whose one common port is pin[2]. Both carry
    // the text "blk", the same filter under which the single candidate is stored below.
    personalities::KvPersonalityTemplateData withSignal(
        QStringLiteral("sig"), QStringLiteral("Sig"), QStringLiteral("sig"),
        KvVersion(1, 0, -1, -1));
    withSignal.addParamTemplate(std::make_unique<parameters::KvParamTemplateSignal>(
        QStringLiteral("pin[2]"), QStringLiteral("Pin"), QString(), QString(),
        QStringLiteral("true"), QStringLiteral("false"), QStringLiteral("false"),
        QStringLiteral("blk"), QStringLiteral("false"), false, false));
    withSignal.addParamTemplate(std::make_unique<parameters::KvParamTemplateMux>(
        QStringLiteral("amux"), QStringLiteral("Mux"), QString(),
        std::vector<QString> { QStringLiteral("pin[2]") },
        std::vector<parameters::KvParamMuxArmTemplate> {
            { QStringLiteral("A0"), QString(), QString(), QStringLiteral("true"),
              QStringLiteral("false"), QStringLiteral("false") } },
        QStringLiteral("blk"), QStringLiteral("false")));
    // Exactly one candidate, blk[0].in[0], is stored under the filter blk, so it is the only
    // option for the pin.
    parameters::KvConnectionOptions single;
    single.candidates.insert({ QStringLiteral("blk[0].in[0]"), QStringLiteral("in0"), 0 });
    data.setConnectionOptions(QStringLiteral("ovak[0].port[3].pin[2]"), QStringLiteral("blk"),
                              single);
    const KvFitChipLocation pin = designContextLoc(QStringLiteral("ovak[0].port[3].pin[2]"));

    // Only attached: with no autoConnect call and no entry in placed, the connectivity stays
    // empty.
    personalities::KvPersonality attached(withSignal,
                                          designContextLoc(QStringLiteral("ovak[0].port[3]")));
    instantiator.attachDesignContext(attached);
    EXPECT_TRUE(data.connectivity->connectionsOf(pin).empty());
    EXPECT_TRUE(data.connectivity->muxArmPorts(QStringLiteral("ovak[0].port[3]:amux"), 0).empty());

    // Registering the personality in placed before autoConnect makes the instantiator treat it as
    // placed at ovak[0].port[3].
    personalities::KvPersonality placed(withSignal,
                                        designContextLoc(QStringLiteral("ovak[0].port[3]")));
    evaluator.placed.insert(QStringLiteral("ovak[0].port[3]"), &placed);
    instantiator.attachDesignContext(placed);
    // autoConnect runs after attachDesignContext, so the accepted values go through this
    // personality's context.
    instantiator.autoConnect(placed);
    // The pin is the mux's common port: once the arm took the pin's net, the
    // pin's connections are that arm's ports.
    EXPECT_EQ(data.connectivity->connectionsOf(pin),
              KvLocationSet({ designContextLoc(QStringLiteral("blk[0].in[0]")) }));
    EXPECT_EQ(placed.param(QStringLiteral("pin[2]"))->value(), QStringLiteral("blk[0].in[0]"));
    // The mux's single arm took the one port all its common ports reach.
    EXPECT_EQ(data.connectivity->muxArmPorts(QStringLiteral("ovak[0].port[3]:amux"), 0),
              KvLocationSet({ designContextLoc(QStringLiteral("blk[0].in[0]")) }));
    // blk[0] is offered twice: once for the signal and once for the mux arm, which both reached
    // blk[0].in[0].
    EXPECT_EQ(templates.newestAsked,
              QStringList({ QStringLiteral("blk[0]"), QStringLiteral("blk[0]") }));
    // The accepted value reached the evaluator through the placed context.
    ASSERT_FALSE(evaluator.modified.empty());
    EXPECT_EQ(evaluator.modified.back().first, &placed);
}

} // namespace
