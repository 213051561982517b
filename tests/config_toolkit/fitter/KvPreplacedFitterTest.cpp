// The preplaced fitter over a small hand-made chip:
//
//   a[0].o (OUT) -- wx ==s== wy -- b[0].i (IN)        s: physical switch
//                             \-j- wa                  j: fixed junction
//   c[0].o (OUT), d[0].i (IN), g[0].io (IN_OUT, shown "IO pin"), h[0].i
//   (IN) sit on no wire.
//
// wy, j and wa form one fixed-connected group whose representative is wa
// (wires first, then fewer name parts, then the smaller name), so a short on
// wy is reported as chip0_wa.

#include "KvFitterTestFakes.h"

#include "config_toolkit/fitter/KvPreplacedFitter.h"
#include "config_toolkit/fitter/fitlib/KvFitChipSwitch.h"
#include "config_toolkit/fitter/fitlib/KvFitChipWire.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

using namespace orvo::config_toolkit;
using fitter::KvDeviceRouteResult;
using fitter::KvPreplacedFitter;
using fitter::fitlib::KvFitChipLocation;
using fitter::fitlib::KvFitChipPort;
using fitter::fitlib::KvFitChipSwitch;
using fitter::fitlib::KvFitChipWire;
using fitter::fitlib::KvResourceHierarchy;
using fittertest::FitterFakeDevice;
using fittertest::FitterRecordingCodeGen;

namespace {

// Bundles a chip hierarchy with raw pointers to a few of its ports, wires and the switch s, so
// tests can compare the fitter's results against those objects by identity.
struct PreplacedFitterChip
{
    // PreplacedFitterDevice moves this into the fake device, which leaves it null; the raw
    // pointers below are then the only handles the tests keep.
    std::unique_ptr<KvResourceHierarchy> hierarchy;
    const KvFitChipPort *aOut = nullptr;
    const KvFitChipPort *bIn = nullptr;
    const KvFitChipWire *wx = nullptr;
    const KvFitChipWire *wy = nullptr;
    const KvFitChipWire *wa = nullptr;
    const KvFitChipSwitch *s = nullptr;
};

// Builds the chip from the file header: six one-port blocks, three wires owned by chip[0], the
// switch s and the junction j. Only a's output and b's input are attached to wires.
PreplacedFitterChip preplacedFitterMakeChip()
{
    namespace fitlib = fitter::fitlib;
    PreplacedFitterChip chip;
    fitlib::KvChipElementList blocks;
    // Each call adds block name[0] with a single port group and returns the port it made, so the
    // caller can attach that port to a wire.
    auto block = [&blocks](const QString &name, const QString &port, fitlib::KvFitDirection dir,
                           const QString &display) {
        const KvFitChipLocation location(name, 0);
        fitlib::KvFitChipPortGroups ports;
        ports[port].push_back(
            std::make_unique<KvFitChipPort>(location, port, 0, display, 1, int(dir), true));
        // The pointer is taken before the port groups are moved into the element spec, because the
        // local map cannot be reached after the move.
        KvFitChipPort *made = ports[port].back().get();
        blocks.push_back(std::make_unique<fitlib::KvChipElementSpec>(
            location, name, name, std::move(ports), fitlib::KvChipElementList(),
            fitlib::KvFitChipMuxList(), fitlib::KvFitChipSwitchList(), fitlib::KvFitChipWireList(),
            fitlib::KvFitChipAttachments(), std::vector<fitlib::KvFitChipRegister>()));
        return made;
    };
    using Dir = fitlib::KvFitDirection;
    KvFitChipPort *aOut = block("a", "o", Dir::OUTPUT, "o");
    KvFitChipPort *bIn = block("b", "i", Dir::INPUT, "i");
    // c, d, g and h get no attachment, so a net between them can only be routed through a locked
    // switch or not at all.
    block("c", "o", Dir::OUTPUT, "o");
    block("d", "i", Dir::INPUT, "i");
    // The display name "IO pin" is what appears in the router failure message "Cannot route net 'g
    // IO pin'".
    block("g", "io", Dir::IN_OUT, "IO pin");
    block("h", "i", Dir::INPUT, "i");

    // With this owner a wire's full name is "chip[0].wx", whose lower-case identifier is
    // "chip0_wx", the form the short messages and the locked route use.
    const QString owner = QStringLiteral("chip[0]");
    fitlib::KvFitChipWireList wires;
    // The order wx, wy, wa fixes wires[0..2], which the switch, attachment and pointer code below
    // index by position.
    for (const char *name : { "wx", "wy", "wa" })
        wires.push_back(std::make_unique<KvFitChipWire>(name, owner));
    fitlib::KvFitChipSwitchList switches;
    // The true flag on s and false on j is the only difference between the two; s joins wx to wy,
    // and j joins wy to wa.
    switches.push_back(std::make_unique<KvFitChipSwitch>("s", owner, true, wires[0].get(),
                                                         wires[1].get(),
                                                         std::vector<fitlib::KvFitChipRegister>()));
    switches.push_back(std::make_unique<KvFitChipSwitch>("j", owner, false, wires[1].get(),
                                                         wires[2].get(),
                                                         std::vector<fitlib::KvFitChipRegister>()));
    // Attaching a's output to wx and b's input to wy makes a[0].o to b[0].i routable only through
    // s.
    fitlib::KvFitChipAttachments attachments;
    attachments[wires[0].get()].push_back(aOut);
    attachments[wires[1].get()].push_back(bIn);

    chip.aOut = aOut;
    chip.bIn = bIn;
    chip.wx = wires[0].get();
    chip.wy = wires[1].get();
    chip.wa = wires[2].get();
    chip.s = switches[0].get();
    chip.hierarchy = std::make_unique<KvResourceHierarchy>(
        "chip", std::move(blocks), fitlib::KvFitChipMuxList(), std::move(switches),
        std::move(wires), std::move(attachments), fitlib::KvChipElementDependencies(),
        fitlib::KvChipElementDependencies());
    return chip;
}

// Parses a textual location such as "a[0].o[0]" through the one-string constructor.
KvFitChipLocation preplacedFitterLoc(const char *text)
{
    return KvFitChipLocation(QString::fromLatin1(text));
}

// Joins two terminals into a net, optionally locked to the switch s.
void preplacedFitterNet(config_hw::KvDesignConnectivity &design, const char *from, const char *to,
                        bool lockSwitch = false)
{
    // Adds a net with one sink; nets are added to the design before the fitter is made.
    design.connectPorts(preplacedFitterLoc(from), { preplacedFitterLoc(to) });
    if (!lockSwitch)
        return;
    // The locked route names the switch by its identifier "chip0_s", not by its full name
    // "chip[0].s", and is keyed by the same (from, to) pair as the net.
    auto route = std::make_unique<projmgmt::KvDesignFileLockedRouteData>();
    route->switches.insert(QStringLiteral("chip0_s"));
    design.setLockedRoute({ preplacedFitterLoc(from), preplacedFitterLoc(to) }, std::move(route));
}

// Only severity, message and the root-cause flag vary. The gate rows use 0 for errors, 1 for
// warnings and 2 for information, and the fixed owner path {"hw", "x"} plays no part in the
// checks.
KvDesignNotice preplacedFitterNotice(int severity, const QString &message, bool rootCause = true)
{
    KvDesignNotice notice({ "hw", "x" }, "x", severity, message);
    notice.isRootCause = rootCause;
    return notice;
}

// A fake device over its own copy of the chip.
struct PreplacedFitterDevice
{
    // Each device gets a freshly built chip, so two devices never share resources. The part number
    // "PN-1" becomes the "PN-1: " prefix of every notice display.
    explicit PreplacedFitterDevice(const std::string &id)
    {
        chip = preplacedFitterMakeChip();
        device = std::make_unique<FitterFakeDevice>(id, QStringLiteral("PN-1"),
                                                    std::move(chip.hierarchy));
    }
    // The fake's connectivity, where the tests place nets before the fitter reads them.
    config_hw::KvDesignConnectivity &design() { return device->links.design; }

    PreplacedFitterChip chip;
    std::unique_ptr<FitterFakeDevice> device;
};

class PreplacedFitterTest : public ::testing::Test
{
protected:
    // The id "dev" is the second element of every notice owner path checked below.
    PreplacedFitterTest() : dev("dev") { }

    // A fitter over the devices; the code generator stays reachable.
    std::unique_ptr<KvPreplacedFitter> makeFitter(std::vector<fitter::IKvFitterDevice *> devices)
    {
        // Ownership of the generator passes to the fitter, so codeGen is a borrowed pointer that
        // is only valid while the returned fitter lives.
        auto generator = std::make_unique<FitterRecordingCodeGen>();
        codeGen = generator.get();
        return std::make_unique<KvPreplacedFitter>(std::move(devices), std::move(generator));
    }

    PreplacedFitterDevice dev;
    FitterRecordingCodeGen *codeGen = nullptr;
};

// Every notice the fitter produces is expected to be a root-cause error (severity 0) without
// fixups; only the owner path, display and message vary.
void preplacedFitterExpectNotice(const KvDesignNotice &notice, const std::vector<QString> &path,
                                 const QString &display, const QString &message)
{
    EXPECT_EQ(notice.ownerPath, path);
    EXPECT_EQ(notice.ownerPathDisplay, display);
    EXPECT_EQ(notice.severity, 0);
    EXPECT_EQ(notice.message, message);
    EXPECT_TRUE(notice.fixups.empty());
    EXPECT_TRUE(notice.isRootCause);
}

// --- identifiers -------------------------------------------------------------

struct PreplacedFitterIdentifierRow
{
    const char *location;
    const char *identifier;
};

class PreplacedFitterIdentifierTest : public ::testing::TestWithParam<PreplacedFitterIdentifierRow>
{
};

TEST_P(PreplacedFitterIdentifierTest, ReplacesDotsAndDropsBrackets)
{
    // Brackets are dropped and dots become underscores, while case is kept: "Blk[1].W[2]" gives
    // "Blk1_W2", and the empty string stays empty.
    EXPECT_EQ(fitter::locationToIdentifier(GetParam().location), GetParam().identifier);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, PreplacedFitterIdentifierTest,
    ::testing::Values(PreplacedFitterIdentifierRow { "a[0].b[3]", "a0_b3" },
                      PreplacedFitterIdentifierRow { "plainText", "plainText" },
                      PreplacedFitterIdentifierRow { "Blk[1].W[2]", "Blk1_W2" },
                      PreplacedFitterIdentifierRow { "", "" }));

TEST(PreplacedFitterResourceIdentifierTest, IsLowerCaseIdentifierOfFullName)
{
    // The fullName assertion comes first, so a wrong "owner.name" join is reported apart from a
    // wrong identifier.
    const KvFitChipWire wire(QStringLiteral("W[2]"), QStringLiteral("Blk[1]"));
    ASSERT_EQ(wire.fullName(), "Blk[1].W[2]");
    // Unlike locationToIdentifier, the result is lower-cased: "Blk[1].W[2]" gives "blk1_w2", not
    // "Blk1_W2".
    EXPECT_EQ(fitter::resourceIdentifier(wire), "blk1_w2");
}

// --- route results and their cache ---------------------------------------------

TEST_F(PreplacedFitterTest, RoutesANetAndNamesItsTreeAfterTheFitterOwnGroups)
{
    // Unlocked, so the router chooses the path itself; the only one from a to b runs through wx, s
    // and wy.
    preplacedFitterNet(dev.design(), "a[0].o[0]", "b[0].i[0]");
    auto fitter = makeFitter({ dev.device.get() });

    const KvDeviceRouteResult &result = fitter->routeResult(*dev.device);
    ASSERT_FALSE(result.error.isError()) << result.error.message().toStdString();
    EXPECT_TRUE(result.notices.empty());
    ASSERT_EQ(result.routes.size(), 1u);
    // Routes map each net to its route, so the net's source must be the very port object the chip
    // made.
    const fitter::KvRoutingNet *net = result.routes.begin()->first;
    EXPECT_EQ(net->source, dev.chip.aOut);
    const auto &tree = result.routes.begin()->second.resourceChildren;
    // wa is not required in the tree; only the five resources on the a-to-b path are checked, each
    // exactly once.
    for (const fitter::fitlib::KvFitChipRoutingResource *on :
         std::vector<const fitter::fitlib::KvFitChipRoutingResource *> {
             dev.chip.aOut, dev.chip.wx, dev.chip.s, dev.chip.wy, dev.chip.bIn })
        EXPECT_EQ(tree.count(on), 1u) << on->fullName().toStdString();
}

TEST_F(PreplacedFitterTest, ComputesOncePerDeviceUntilItsEvaluatorMarksDirty)
{
    PreplacedFitterDevice other("other");
    preplacedFitterNet(dev.design(), "a[0].o[0]", "b[0].i[0]");
    preplacedFitterNet(other.design(), "a[0].o[0]", "b[0].i[0]");
    auto fitter = makeFitter({ dev.device.get(), other.device.get() });

    // routeResult returns a reference into the per-device cache, so a second call yields the same
    // address.
    const KvDeviceRouteResult *first = &fitter->routeResult(*dev.device);
    EXPECT_EQ(&fitter->routeResult(*dev.device), first);
    fitter->routeResult(*other.device);
    // One call each to the nets, evaluator notices and check notices proves both routeResult calls
    // on dev shared one computation.
    EXPECT_EQ(dev.device->links.netsCalls, 1);
    EXPECT_EQ(dev.device->eval.noticesCalls, 1);
    EXPECT_EQ(dev.device->checks.noticesCalls, 1);

    // Dirtiness is per device: only dev recomputes afterwards (2 calls), while other stays at 1.
    dev.device->eval.markDirty();
    EXPECT_EQ(dev.device->links.netsCalls, 1) << "a reset alone computes nothing";
    EXPECT_FALSE(fitter->routeResult(*dev.device).error.isError());
    fitter->routeResult(*other.device);
    EXPECT_EQ(dev.device->links.netsCalls, 2);
    EXPECT_EQ(dev.device->eval.noticesCalls, 2);
    EXPECT_EQ(other.device->links.netsCalls, 1);
    EXPECT_EQ(other.device->eval.noticesCalls, 1);

    // Routing the routes of both devices again computes nothing.
    EXPECT_FALSE(fitter->routeAndGenerate({}).isError());
    // routeAndGenerate reuses both cached results: 2 calls for dev plus 1 for other make 3.
    EXPECT_EQ(dev.device->links.netsCalls + other.device->links.netsCalls, 3);
}

TEST_F(PreplacedFitterTest, ConnectionToTheEvaluatorEndsWithTheFitter)
{
    auto fitter = makeFitter({ dev.device.get() });
    fitter->routeResult(*dev.device);
    // Destroying the fitter must disconnect it from the evaluator; netsCalls staying at 1 shows
    // markDirty triggered no recomputation.
    fitter.reset();
    dev.device->eval.markDirty(); // would reach a destroyed fitter otherwise
    EXPECT_EQ(dev.device->links.netsCalls, 1);
}

TEST_F(PreplacedFitterTest, ExceptionOfTheComputationLeavesTheCacheUnchanged)
{
    preplacedFitterNet(dev.design(), "a[0].o[0]", "b[0].i[0]");
    auto fitter = makeFitter({ dev.device.get() });
    // The fake throws std::runtime_error from its nets call, and routeResult lets it escape
    // instead of turning it into a result error.
    dev.device->links.throwOnNets = true;
    EXPECT_THROW(fitter->routeResult(*dev.device), std::runtime_error);
    dev.device->links.throwOnNets = false;
    EXPECT_FALSE(fitter->routeResult(*dev.device).error.isError());
    EXPECT_EQ(fitter->routeResult(*dev.device).routes.size(), 1u);
    // Two calls: the throwing one counted, the next computed again because nothing was cached, and
    // the third was served from the cache.
    EXPECT_EQ(dev.device->links.netsCalls, 2);
}

TEST_F(PreplacedFitterTest, DirectComputationDropsTheCachedResultItOutdates)
{
    preplacedFitterNet(dev.design(), "a[0].o[0]", "b[0].i[0]");
    auto fitter = makeFitter({ dev.device.get() });
    fitter->routeResult(*dev.device);

    // The net groups are replaced; a result still cached would point into
    // the old ones.
    const KvDeviceRouteResult direct = fitter->computeRouteResult(*dev.device);
    EXPECT_EQ(direct.routes.size(), 1u);
    const KvDeviceRouteResult &again = fitter->routeResult(*dev.device);
    // One call for the first routeResult, one for the direct computation and one for the
    // recomputation after the drop.
    EXPECT_EQ(dev.device->links.netsCalls, 3);
    ASSERT_EQ(again.routes.size(), 1u);
    EXPECT_EQ(again.routes.begin()->first->source, dev.chip.aOut);
}

// --- configuration gate ----------------------------------------------------------

struct PreplacedFitterGateRow
{
    const char *name;
    std::vector<KvDesignNotice> notices;
    // The expected text is the whole error message; a null pointer means routing must succeed.
    const char *expected; // null: success
};

// Gives gtest the row name to print instead of the row's bytes.
void PrintTo(const PreplacedFitterGateRow &row, std::ostream *out) { *out << row.name; }

class PreplacedFitterGateTest : public ::testing::TestWithParam<PreplacedFitterGateRow>
{
};

TEST_P(PreplacedFitterGateTest, RootCauseErrorsStopRouting)
{
    PreplacedFitterDevice dev("dev");
    preplacedFitterNet(dev.design(), "a[0].o[0]", "b[0].i[0]");
    // The gate reads the check notices, not the evaluator's; the fitter is built directly because
    // the fixture's device is not used.
    dev.device->checks.noticeList = GetParam().notices;
    KvPreplacedFitter fitter({ dev.device.get() }, std::make_unique<FitterRecordingCodeGen>());

    const KvDeviceRouteResult &result = fitter.routeResult(*dev.device);
    // Configuration errors only produce the error, never routing notices, so notices stay empty in
    // every row.
    EXPECT_TRUE(result.notices.empty());
    if (!GetParam().expected) {
        EXPECT_FALSE(result.error.isError()) << result.error.message().toStdString();
        EXPECT_EQ(result.routes.size(), 1u);
        return;
    }
    // On failure the message is a header line followed by one line per root-cause error, each
    // indented four spaces, and routing is never started.
    EXPECT_EQ(result.error.code, -1);
    EXPECT_EQ(result.error.message(), QString::fromUtf8(GetParam().expected));
    EXPECT_TRUE(result.routes.empty());
    EXPECT_EQ(dev.device->links.netsCalls, 0) << "no routing is attempted";
}

INSTANTIATE_TEST_SUITE_P(
    Rows, PreplacedFitterGateTest,
    ::testing::Values(
        PreplacedFitterGateRow {
            "RootCauseError",
            { preplacedFitterNotice(0, "Clock too fast") },
            "Errors exist in the project's configuration:\n    Clock too fast" },
        PreplacedFitterGateRow { "OnlyRootCauseErrorsAreListedInOrder",
                                 { preplacedFitterNotice(0, "M1"), preplacedFitterNotice(1, "W"),
                                   preplacedFitterNotice(0, "C", false),
                                   preplacedFitterNotice(0, "M2") },
                                 "Errors exist in the project's configuration:\n    M1\n    M2" },
        PreplacedFitterGateRow {
            "ErrorThatIsNoRootCause", { preplacedFitterNotice(0, "M", false) }, nullptr },
        PreplacedFitterGateRow { "Warning", { preplacedFitterNotice(1, "M") }, nullptr },
        PreplacedFitterGateRow { "Information", { preplacedFitterNotice(2, "M") }, nullptr },
        PreplacedFitterGateRow { "None", {}, nullptr }),
    [](const auto &info) { return std::string(info.param.name); });

// --- shorts and failures -------------------------------------------------------------

TEST_F(PreplacedFitterTest, TwoGroupsLockingOneSwitchAreShortedUnderTheirRepresentatives)
{
    // Both nets lock s, while c and d touch no wire, so s, wx and the wy group end up claimed by
    // two nets.
    preplacedFitterNet(dev.design(), "a[0].o[0]", "b[0].i[0]", true);
    preplacedFitterNet(dev.design(), "c[0].o[0]", "d[0].i[0]", true);
    auto fitter = makeFitter({ dev.device.get() });

    const KvDeviceRouteResult &result = fitter->routeResult(*dev.device);
    EXPECT_EQ(result.error.code, -1);
    // The message lists the reported names alphabetically, so wa (standing for wy) comes before
    // wx, while the notices below follow the resources' own identifiers.
    EXPECT_EQ(result.error.message(), "Nets are shorted by resources: chip0_s, chip0_wa, chip0_wx");
    EXPECT_TRUE(result.routes.empty());
    // Walked by the resource's own identifier: s, wx, then wy (as wa).
    ASSERT_EQ(result.notices.size(), 3u);
    const char *names[] = { "chip0_s", "chip0_wx", "chip0_wa" };
    for (size_t i = 0; i < 3; ++i) {
        const QString id = QString::fromLatin1(names[i]);
        // A short notice's owner path is hw, the device id, then the resource identifier, and its
        // display is the part number followed by that identifier.
        preplacedFitterExpectNotice(result.notices[i], { "hw", "dev", id }, "PN-1: " + id,
                                    "The routing resource '" + id + "' shorts two nets");
    }
}

TEST_F(PreplacedFitterTest, GroupResourceIsTheRepresentativeOfTheMergedGroup)
{
    auto fitter = makeFitter({ dev.device.get() });
    // s stays its own group because only the fixed junction merges wy into wa's group; a wire
    // outside the hierarchy gives std::out_of_range.
    EXPECT_EQ(fitter->groupResource(*dev.device, dev.chip.wy), dev.chip.wa);
    EXPECT_EQ(fitter->groupResource(*dev.device, dev.chip.s), dev.chip.s);
    const KvFitChipWire stray(QStringLiteral("stray"), QStringLiteral("chip[0]"));
    EXPECT_THROW(fitter->groupResource(*dev.device, &stray), std::out_of_range);
}

TEST_F(PreplacedFitterTest, RouterFailureGivesOneRoutingNotice)
{
    // Neither g nor h sits on a wire, so the router finds no path.
    preplacedFitterNet(dev.design(), "g[0].io[0]", "h[0].i[0]");
    auto fitter = makeFitter({ dev.device.get() });

    const KvDeviceRouteResult &result = fitter->routeResult(*dev.device);
    // An IN_OUT source is named through the fitter's naming: the element's
    // name, a blank and the port's display name.
    const QString message = "Cannot route net 'g IO pin'";
    EXPECT_EQ(result.error.code, -1);
    EXPECT_EQ(result.error.message(), message);
    EXPECT_TRUE(result.routes.empty());
    ASSERT_EQ(result.notices.size(), 1u);
    // Notices that belong to no single resource have an empty last path element and the display
    // "Routing Results".
    preplacedFitterExpectNotice(result.notices[0], { "hw", "dev", "" }, "PN-1: Routing Results",
                                message);
}

TEST_F(PreplacedFitterTest, PortResolutionFailureGivesOneRoutingNotice)
{
    preplacedFitterNet(dev.design(), "a[0].o[0]", "b[0].i[0]");
    // An unknown block makes port resolution fail; the routable a-to-b net is then dropped too, so
    // no routes survive.
    preplacedFitterNet(dev.design(), "zz[0].p[0]", "zz[0].q[0]");
    auto fitter = makeFitter({ dev.device.get() });

    const KvDeviceRouteResult &result = fitter->routeResult(*dev.device);
    // Only p is named: resolution stops at the first port it cannot find, so q is never reported.
    const QString message = "Could not find port for zz[0].p[0]";
    EXPECT_EQ(result.error.message(), message);
    EXPECT_TRUE(result.routes.empty());
    ASSERT_EQ(result.notices.size(), 1u);
    preplacedFitterExpectNotice(result.notices[0], { "hw", "dev", "" }, "PN-1: Routing Results",
                                message);
}

TEST_F(PreplacedFitterTest, ShortsFoundBeforeAPortResolutionFailureReplaceItsError)
{
    // The two locked nets sort before the net of the unknown block, so their
    // counts are in when port resolution stops.
    preplacedFitterNet(dev.design(), "a[0].o[0]", "b[0].i[0]", true);
    preplacedFitterNet(dev.design(), "c[0].o[0]", "d[0].i[0]", true);
    preplacedFitterNet(dev.design(), "zz[0].p[0]", "zz[0].q[0]");
    auto fitter = makeFitter({ dev.device.get() });

    const KvDeviceRouteResult &result = fitter->routeResult(*dev.device);
    // The short error replaces the port error, but the port notice stays first, followed by the
    // three short notices in the order of the shorts test.
    EXPECT_EQ(result.error.message(), "Nets are shorted by resources: chip0_s, chip0_wa, chip0_wx");
    ASSERT_EQ(result.notices.size(), 4u);
    preplacedFitterExpectNotice(result.notices[0], { "hw", "dev", "" }, "PN-1: Routing Results",
                                "Could not find port for zz[0].p[0]");
    EXPECT_EQ(result.notices[1].message, "The routing resource 'chip0_s' shorts two nets");
    EXPECT_TRUE(result.routes.empty());
}

// --- route and generate ------------------------------------------------------------

struct PreplacedFitterGenerateRow
{
    const char *name;
    std::vector<KvDesignNotice> notices;
    // Set as the generator's answer; routeAndGenerate returns it unchanged.
    const char *generatorError; // null: the generator succeeds
    const char *expected; // null: success
};

void PrintTo(const PreplacedFitterGenerateRow &row, std::ostream *out) { *out << row.name; }

class PreplacedFitterGenerateTest : public ::testing::TestWithParam<PreplacedFitterGenerateRow>
{
};

// The first device routes, the second cannot be routed, the third could be
// but is never reached.
TEST_P(PreplacedFitterGenerateTest, StopsAtTheFirstFailingDeviceAndGeneratesAnyway)
{
    // first routes a to b, second fails like the g-to-h router test, and third would route if it
    // were reached.
    PreplacedFitterDevice first("first");
    fittertest::FitterFakeEvaluator *firstEval = &first.device->eval;
    preplacedFitterNet(first.design(), "a[0].o[0]", "b[0].i[0]");
    PreplacedFitterDevice second("second");
    preplacedFitterNet(second.design(), "g[0].io[0]", "h[0].i[0]");
    PreplacedFitterDevice third("third");
    preplacedFitterNet(third.design(), "a[0].o[0]", "b[0].i[0]");

    auto generator = std::make_unique<FitterRecordingCodeGen>();
    FitterRecordingCodeGen *codeGen = generator.get();
    if (GetParam().generatorError)
        codeGen->answer = KvError(-1, QString::fromUtf8(GetParam().generatorError));
    KvPreplacedFitter fitter({ first.device.get(), second.device.get(), third.device.get() },
                             std::move(generator));

    // A routing failure on a device is not itself returned: it ends the routing loop, but the
    // generator still runs with the routes gathered so far plus the caller's notices, and the
    // returned error comes only from the generator or from root-cause errors among those notices.
    const KvError error = fitter.routeAndGenerate(GetParam().notices);
    if (GetParam().expected) {
        EXPECT_EQ(error.code, -1);
        EXPECT_EQ(error.message(), QString::fromUtf8(GetParam().expected));
    } else {
        EXPECT_FALSE(error.isError()) << error.message().toStdString();
    }

    // The generator runs exactly once, gets all the caller's notices, and gets routes only for
    // "first", keyed by device id.
    EXPECT_EQ(codeGen->generateCalls, 1);
    ASSERT_EQ(codeGen->notices.size(), GetParam().notices.size());
    ASSERT_EQ(codeGen->routes.size(), 1u);
    ASSERT_EQ(codeGen->routes.count("first"), 1u);
    const KvDeviceRouteResult &firstResult = fitter.routeResult(*first.device);
    const auto &handed = codeGen->routes.at("first");
    ASSERT_EQ(handed.size(), 1u);
    // The routes handed over are the cached ones: the same net pointer and equal resource trees.
    EXPECT_EQ(handed.begin()->first, firstResult.routes.begin()->first);
    EXPECT_EQ(handed.begin()->second, firstResult.routes.begin()->second.resourceChildren);
    // One evaluator call means routeResult after generation read the cache instead of routing
    // again.
    EXPECT_EQ(firstEval->noticesCalls, 1);
    EXPECT_EQ(second.device->links.netsCalls, 1);
    // second was computed once and third never, which shows routing stopped at the failing device.
    EXPECT_EQ(third.device->links.netsCalls, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, PreplacedFitterGenerateTest,
    ::testing::Values(
        PreplacedFitterGenerateRow { "NoNotices", {}, nullptr, nullptr },
        PreplacedFitterGenerateRow {
            "RootCauseErrorGivenAfterGeneration",
            { preplacedFitterNotice(1, "W"),
              preplacedFitterNotice(0, "Cannot route net 'g IO pin'") },
            nullptr,
            "Errors exist in the project's configuration:\n    Cannot route net 'g IO pin'" },
        PreplacedFitterGenerateRow {
            "NoRootCauseError",
            { preplacedFitterNotice(0, "C", false), preplacedFitterNotice(2, "I") },
            nullptr,
            nullptr },
        PreplacedFitterGenerateRow { "GeneratorFailureUnchanged",
                                     { preplacedFitterNotice(0, "M") },
                                     "Cannot write kvcfg_palpix.h",
                                     "Cannot write kvcfg_palpix.h" }),
    [](const auto &info) { return std::string(info.param.name); });

// A device without a chip model routes an empty chip.
TEST_F(PreplacedFitterTest, DeviceWithoutRoutesAddsNoEntry)
{
    FitterFakeDevice empty("empty", QStringLiteral("PN-0"));
    // A fake made without a hierarchy still has a chip whose root name is the device id.
    ASSERT_EQ(empty.chipData().chip->root().name, "empty");
    preplacedFitterNet(dev.design(), "a[0].o[0]", "b[0].i[0]");
    auto fitter = makeFitter({ &empty, dev.device.get() });

    // The empty chip gives a successful result with no routes, and routeAndGenerate then adds no
    // "empty" entry for the generator, while dev is still routed.
    EXPECT_FALSE(fitter->routeAndGenerate({}).isError());
    const KvDeviceRouteResult &result = fitter->routeResult(empty);
    EXPECT_FALSE(result.error.isError());
    EXPECT_TRUE(result.routes.empty());
    EXPECT_EQ(codeGen->routes.count("empty"), 0u);
    EXPECT_EQ(codeGen->routes.count("dev"), 1u);
}

} // namespace
