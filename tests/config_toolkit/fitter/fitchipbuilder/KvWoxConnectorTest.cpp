// The digital-interconnect connector over the fixture's interconnect layout
// and over small layouts written for each edge case.
#include "KvWoxTriggerRig.h"

#include "config_toolkit/devicedb/KvInterconnectTriggerLayouts.h"
#include "config_toolkit/fitter/fitlib/fitchipbuilder/KvFitChipBuilder.h"
#include "config_toolkit/fitter/fitlib/fitchipbuilder/KvFitChipBuilderException.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace kvtest;
using orvo::config_toolkit::zuv_arch::KvHwLocationName;

namespace {

// The digital array with three WOXes' worth of every port list.
void woxConnectorAddArray(WoxTriggerRig &rig)
{
    rig.addBlock("zaf", 0,
                 { { "in_p", 72, false },
                   { "out_p", 48, false },
                   { "out_t", 48, false },
                   { "port_oe", 24, false },
                   { "port_if", 24, false } });
}

// The elements of the fixture's README.
void woxConnectorAddFixtureBlocks(WoxTriggerRig &rig)
{
    woxConnectorAddArray(rig);
    rig.addBlock("ovak", 0, { { "zaf_in", 32, false }, { "oe", 32, false } });
    rig.addBlock("tcpwm", 0, { { "line", 2, true }, { "tr", 1, false } });
}

// --- the connection type table ---------------------------------------------

struct WoxTypeCase
{
    int type;
    const char *port;
    int bits;
    // Port 3, pin 6 redirected: the I/O subsystem's signal and bit.
    const char *signal;
    int index;
};

class WoxConnectionType : public ::testing::TestWithParam<WoxTypeCase>
{
};

TEST_P(WoxConnectionType, PortListBitsAndPinSignal)
{
    const WoxTypeCase &c = GetParam();
    EXPECT_EQ(KvWoxConnector::portNameOf(c.type), QLatin1String(c.port));
    EXPECT_EQ(KvWoxConnector::bitsPerWox(c.type), c.bits);
    EXPECT_EQ(KvWoxConnector::pinSignalOf(c.type, 3, 6),
              KvHwLocationName("ovak", 0, QLatin1String(c.signal), c.index, -1));
}

INSTANTIATE_TEST_SUITE_P(Cases, WoxConnectionType,
                         ::testing::Values(WoxTypeCase { 0, "in_p", 24, "zaf_in", 30 },
                                           WoxTypeCase { 1, "out_p", 16, "", 30 },
                                           WoxTypeCase { 2, "out_t", 16, "", 30 },
                                           WoxTypeCase { 3, "port_oe", 8, "oe", 30 },
                                           WoxTypeCase { 4, "port_if", 8, "pelra", 960 },
                                           WoxTypeCase { 5, "", 0, "", 30 },
                                           WoxTypeCase { -1, "", 0, "", 30 }),
                         [](const auto &info) { return "Type" + std::to_string(info.index); });

// A pin index that does not fit a bit number is refused, not wrapped.
TEST(WoxPinSignal, IndexBeyondIntIsOutOfRange)
{
    EXPECT_THROW(KvWoxConnector::pinSignalOf(0, 300000000, 0), std::out_of_range);
    EXPECT_THROW(KvWoxConnector::pinSignalOf(4, 10000000, 0), std::out_of_range);
    EXPECT_EQ(KvWoxConnector::pinSignalOf(0, 10000000, 0).wire, 80000000);
}

// --- the fixture layout -------------------------------------------------------

// See the layout file's comment; the order is WOX 0 before WOX 2 and, in a
// WOX, by type then bit.
TEST(WoxConnector, FixtureLayoutOntoItsWires)
{
    WoxTriggerRig rig(QStringLiteral("connectors/wox_trigger/nabro/view.xml"));
    woxConnectorAddFixtureBlocks(rig);
    rig.connectWox();

    const KvFitChipPort *portIf17 = rig.port("zaf", 0, "port_if", 17);
    const KvFitChipPort *portOe17 = rig.port("zaf", 0, "port_oe", 17);
    const KvPinPortBits interfaceBits { { portIf17, { 3, 6 } } };
    const KvPinPortBits outputEnableBits { { portOe17, { 3, 6 } } };
    EXPECT_EQ(rig.context->annotations.pinInterfaceBits, interfaceBits);
    EXPECT_EQ(rig.context->annotations.pinOutputEnableBits, outputEnableBits);
    EXPECT_TRUE(rig.context->annotations.pinMuxSelections.empty());

    EXPECT_EQ(rig.dumpWires(),
              QStringList({ "tcpwm[0].tr[0]:0:WOX: zaf[0].in_p[0]",
                            "tcpwm[0].tr[0]: tcpwm[0].tr[0] zaf[0].out_t[3] zaf[0].out_t[3]",
                            "Port[0].pin[1]: zaf[0].port_oe[7]",
                            "ovak[0].zaf_in[30]: ovak[0].zaf_in[30] zaf[0].in_p[53]",
                            "tcpwm[0].line[1]:2:WOX: zaf[0].in_p[53]",
                            "tcpwm[0].line[1]: tcpwm[0].line[1] zaf[0].out_p[37]",
                            "ovak[0].[30]: zaf[0].out_t[32]",
                            "ovak[0].oe[30]: ovak[0].oe[30] zaf[0].port_oe[17]",
                            "ovak[0].pelra[960]: zaf[0].port_if[17]",
                            "ovak[0].pelra[320]: zaf[0].port_if[17]",
                            "tcpwm[0].tr[0] [] -> [tcpwm[0].tr[0]:0:WOX]",
                            "tcpwm[0].line[1] [WOX] -> [tcpwm[0].line[1]:2:WOX]" }));
}

// The connection index's continuations become connection switches named
// after the plain wire and the group, once the builder makes them.
TEST(WoxConnector, ContinuationsBecomeConnectionSwitches)
{
    WoxTriggerRig rig(QStringLiteral("connectors/wox_trigger/nabro/view.xml"));
    woxConnectorAddFixtureBlocks(rig);
    rig.connectWox();
    createConnectionMuxes(rig.connections, rig.muxes, rig.switches);
    EXPECT_EQ(rig.dumpResources(),
              QStringList({ "switch ConnectionMux_Wire: tcpwm[0].tr[0]_ 0 "
                            "tcpwm[0].tr[0]->tcpwm[0].tr[0]:0:WOX 0",
                            "switch ConnectionMux_Wire: tcpwm[0].line[1]_WOX 0 "
                            "tcpwm[0].line[1]->tcpwm[0].line[1]:2:WOX 0" }));
}

// An earlier connector's wire is met by name: its port stays the only one
// the wire got from its maker, and the interconnect bit joins it.
TEST(WoxConnector, JoinsTheWireAnEarlierConnectorMade)
{
    WoxTriggerRig rig;
    rig.writeDie(R"(<WOXLayout xml_version="1"><WOX number="0"><Connections>
        <Connection type="OUT_P" bit="2" block="tcpwm" inst="0" signal="line" wire="0"/>
        </Connections></WOX></WOXLayout>)",
                 nullptr);
    woxConnectorAddFixtureBlocks(rig);
    KvWoxConnector(rig.context.get(), &rig.wires, &rig.attachments, &rig.connections)
        .getOrCreateWire(KvHwLocationName("tcpwm", 0, "line", 0), QStringLiteral("CLOCKS"));
    rig.connectWox();
    EXPECT_EQ(rig.dumpWires(),
              QStringList({ "tcpwm[0].line[0]: tcpwm[0].line[0] zaf[0].out_p[2]" }));
}

// --- edge rows ------------------------------------------------------------------

enum class WoxOutcome { Nothing, OutOfRange, BuilderException };

struct WoxEdgeCase
{
    const char *label;
    const char *layout; // null: the die view names no WOXs file
    // 0 no zaf, 1 zaf without instances, 2 only zaf[1], 3 zaf[0] without
    // out_t, 4 zaf[0] with one WOX's worth of in_p, 5 the full array
    int array;
    WoxOutcome outcome;
};

class WoxConnectorEdge : public ::testing::TestWithParam<WoxEdgeCase>
{
};

TEST_P(WoxConnectorEdge, AddsNothingOrThrows)
{
    const WoxEdgeCase &c = GetParam();
    WoxTriggerRig rig;
    rig.writeDie(c.layout, nullptr);
    switch (c.array) {
    case 1:
        rig.context->ipBlockElements[QStringLiteral("zaf")];
        break;
    case 2:
        rig.addBlock("zaf", 1, { { "in_p", 72, false } });
        break;
    case 3:
        rig.addBlock("zaf", 0, { { "in_p", 72, false }, { "out_p", 48, false } });
        break;
    case 4:
        rig.addBlock("zaf", 0, { { "in_p", 24, false } });
        break;
    case 5:
        woxConnectorAddArray(rig);
        break;
    default:
        break;
    }
    switch (c.outcome) {
    case WoxOutcome::Nothing:
        rig.connectWox();
        EXPECT_TRUE(rig.nothingAdded());
        break;
    case WoxOutcome::OutOfRange:
        EXPECT_THROW(rig.connectWox(), std::out_of_range);
        break;
    case WoxOutcome::BuilderException:
        EXPECT_THROW(rig.connectWox(), KvFitChipBuilderException);
        EXPECT_TRUE(rig.nothingAdded());
        break;
    }
}

const char *const woxConnectorOnePin =
    R"(<WOXLayout xml_version="1"><WOX number="0"><Connections>
    <Connection type="PORT_IF" bit="0" block="port" inst="0" signal="pin" wire="0"/>
    </Connections></WOX></WOXLayout>)";
const char *const woxConnectorOutT =
    R"(<WOXLayout xml_version="1"><WOX number="0"><Connections>
    <Connection type="IN_P" bit="0" block="a" inst="0" signal="s" wire="0"/>
    <Connection type="OUT_T" bit="0" block="a" inst="0" signal="s" wire="0"/>
    </Connections></WOX></WOXLayout>)";
const char *const woxConnectorSecondWox =
    R"(<WOXLayout xml_version="1"><WOX number="1"><Connections>
    <Connection type="IN_P" bit="0" block="a" inst="0" signal="s" wire="0"/>
    </Connections></WOX></WOXLayout>)";
const char *const woxConnectorNegativeBit =
    R"(<WOXLayout xml_version="1"><WOX number="0"><Connections>
    <Connection type="IN_P" bit="-1" block="a" inst="0" signal="s" wire="0"/>
    </Connections></WOX></WOXLayout>)";
// 24 x 2147483647 would wrap a 32-bit index back into the list.
const char *const woxConnectorHugeWox =
    R"(<WOXLayout xml_version="1"><WOX number="2147483647"><Connections>
    <Connection type="IN_P" bit="0" block="a" inst="0" signal="s" wire="0"/>
    </Connections></WOX></WOXLayout>)";
const char *const woxConnectorHugePort =
    R"(<WOXLayout xml_version="1"><WOX number="0"><Connections>
    <Connection type="PORT_IF" bit="0" block="port" inst="10000000" signal="pin" wire="0"/>
    </Connections></WOX></WOXLayout>)";

INSTANTIATE_TEST_SUITE_P(
    Cases, WoxConnectorEdge,
    ::testing::Values(
        WoxEdgeCase { "NoZafBlock", woxConnectorOnePin, 0, WoxOutcome::Nothing },
        WoxEdgeCase { "ZafWithoutInstances", woxConnectorOnePin, 1, WoxOutcome::Nothing },
        WoxEdgeCase { "NoFileNamed", nullptr, 5, WoxOutcome::Nothing },
        WoxEdgeCase { "EmptyLayout", "<WOXLayout xml_version='1'/>", 5, WoxOutcome::Nothing },
        WoxEdgeCase { "NoInstanceZero", woxConnectorOnePin, 2, WoxOutcome::OutOfRange },
        WoxEdgeCase { "MissingPortList", woxConnectorOutT, 3, WoxOutcome::OutOfRange },
        WoxEdgeCase { "BitBeyondList", woxConnectorSecondWox, 4, WoxOutcome::OutOfRange },
        WoxEdgeCase { "NegativeBit", woxConnectorNegativeBit, 5, WoxOutcome::OutOfRange },
        WoxEdgeCase { "HugeWoxNumber", woxConnectorHugeWox, 5, WoxOutcome::OutOfRange },
        WoxEdgeCase { "HugePortNumber", woxConnectorHugePort, 5, WoxOutcome::OutOfRange },
        WoxEdgeCase { "BrokenLayout", "<WOXLayout xml_version='1'>", 5,
                      WoxOutcome::BuilderException }),
    [](const auto &info) { return std::string(info.param.label); });

// The load comes first: even a device without the digital array fails on a
// layout it cannot read, and the message is the reader's.
TEST(WoxConnector, MissingFileFailsBeforeTheBlockIsLookedAt)
{
    WoxTriggerRig rig;
    rig.writeDie("", nullptr, false);
    try {
        rig.connectWox();
        FAIL() << "no exception";
    } catch (const KvFitChipBuilderException &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  rig.dataFilePath("woxs") + ": No such file or directory");
    }
    EXPECT_TRUE(rig.nothingAdded());
}

// The accessor reads through the cache: one record per path, the same
// pointer on every call, and the shared empty record without a WOXs entry.
TEST(WoxConnector, AccessorReadsThroughTheCache)
{
    WoxTriggerRig fixture(QStringLiteral("connectors/wox_trigger/nabro/view.xml"));
    const auto first = devicedb::zafArrayOf(fixture.device);
    ASSERT_TRUE(first.hasValue()) << first.error().message().toStdString();
    EXPECT_EQ(first.value()->woxs.size(), 2u);
    EXPECT_EQ(devicedb::getOrLoadZafArray(fixture.device).value(), first.value());

    WoxTriggerRig none;
    none.writeDie(nullptr, nullptr);
    WoxTriggerRig other;
    other.writeDie(nullptr, nullptr);
    const auto empty = devicedb::zafArrayOf(none.device);
    ASSERT_TRUE(empty.hasValue());
    EXPECT_TRUE(empty.value()->woxs.empty());
    EXPECT_EQ(devicedb::zafArrayOf(other.device).value(), empty.value());
}

} // namespace
