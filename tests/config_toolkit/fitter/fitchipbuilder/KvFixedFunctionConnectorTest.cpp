// The fixed-function pin connector over the pins fixture: the wires, port
// bits, aux multiplexer, analog pad wires and pin mux selections derived by
// hand from the fixture's pins file, its pad groups and function lists, and
// a table of the device-data faults it meets, each with its exception type.
#include "KvPinsAmuxRig.h"

#include "config_toolkit/devicedb/KvPinPackage.h"

#include <QtGlobal>

#include <gtest/gtest.h>

using namespace kvtest;
using orvo::config_toolkit::zuv_arch::KvHwLocationName;
using orvo::config_toolkit::zuv_arch::KvHwPad;
using orvo::config_toolkit::zuv_arch::KvHwPadFunction;
using orvo::config_toolkit::zuv_arch::KvHwPins;

namespace {

QStringList fixedFunctionLogLines;

void fixedFunctionCollectDebug(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type == QtDebugMsg)
        fixedFunctionLogLines << text;
}

TEST(FixedFunctionConnector, FixtureGivesItsHandDerivedPinResources)
{
    PinsAmuxRig rig;
    rig.build();
    rig.reopen();
    fixedFunctionLogLines.clear();
    const QtMessageHandler previous = qInstallMessageHandler(fixedFunctionCollectDebug);
    rig.runFixedFunction();
    qInstallMessageHandler(previous);

    // The package names P2.7, which the pins file lacks: one line, and the
    // other pads are processed.
    EXPECT_EQ(fixedFunctionLogLines,
              QStringList { "Invalid JUX pin package data. 'P2.7' not found." });
    EXPECT_EQ(rig.dump(),
              (QStringList {
                  // P0.0: its PELRA function (sel 2) on bit 0*32+2; its ANALOG
                  // function's wire made here, the analog bit joined in step 5.
                  "wire tmr[0].line[0]: tmr[0].line[0] ovak[0].pelra[2]",
                  "wire sar[0].vin[0]: sar[0].vin[0] ovak[0].analog[0]",
                  // P0.1: AUX, HV (no such block: a wire without port), WOX (no
                  // port list), then the ANALOG function of the port-less VREF
                  // bonded to the same package pin.
                  "wire sar[0].ext[0]: sar[0].ext[0] ovak[0].pelra[324]",
                  "wire hvb[0].hv[0]: ",
                  "wire tmr[0].line[1]: tmr[0].line[1] ovak[0].pelra[324]",
                  "wire sar[0].vin[1]: sar[0].vin[1]",
                  "wire ovak[0].aux[1]: ovak[0].aux[1]",
                  // P1.2 (port 1, pin 2): two functions on bit 10*32+4 = 324, one
                  // with a connection index on 325, one whose signal has no port.
                  "wire tmr[0].line[1]:3:PINS: ovak[0].pelra[325]",
                  "wire hvb[0].hv[1]: ",
                  // Step 5: every pad with a port, bonded or not, wounded or not.
                  "wire P0_0: ovak[0].analog[0]",
                  "wire P0_1: ovak[0].analog[1]",
                  "wire P1_2: ovak[0].analog[10]",
                  "wire P1_3: ovak[0].analog[11]",
                  "wire sar[0].vin[3]: sar[0].vin[3] ovak[0].analog[11]",
                  "wire P2_5: ovak[0].analog[21]",
                  "wire P2_6: ovak[0].analog[22]",
                  "wire sar[0].vin[2]: sar[0].vin[2] ovak[0].analog[22]",
                  "connection tmr[0].line[1] [PINS] -> tmr[0].line[1]:3:PINS",
                  "mux ovak[0].aux[1] physical=1 directional=0 capacity=1 "
                  "in=[sar[0].ext[0],hvb[0].hv[0]] out=[ovak[0].aux[1]]",
                  "select ovak[0].analog[0] P0_0_SAR gpio[0].port[0].pin[0] 1",
                  "select ovak[0].analog[1] VREF_SAR gpio[0].port[0].pin[1] 1",
                  "select ovak[0].aux[1] P0_1_AUX gpio[0].port[0].pin[1] 2",
                  "select ovak[0].pelra[2] P0_0_TMR gpio[0].port[0].pin[0] 5",
                  // The first of the two functions on bit 324 keeps its define.
                  "select ovak[0].pelra[324] P1_2_TMR gpio[0].port[1].pin[2] 5",
              }));
}

TEST(FixedFunctionConnector, PadGroupsKeepTheFirstPinOfAPad)
{
    KvHwPins pins;
    pins.packages["PKG"].pins = {
        { "1", "A", "1", { "P1", "X" } },
        { "2", "B", "2", { "X", "P2" } },
    };
    const devicedb::KvPinPackage package(&pins.packages["PKG"], {});
    const auto groups = KvFixedFunctionConnector::padGroups(package);
    const std::vector<QString> first { "P1", "X" };
    const std::vector<QString> second { "X", "P2" };
    EXPECT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups.at("P1"), first);
    EXPECT_EQ(groups.at("X"), first);
    EXPECT_EQ(groups.at("P2"), second);
}

// Own functions first, then those of the port-less pads of the list in
// list order; a bonded pad with a port lends nothing.
TEST(FixedFunctionConnector, PadFunctionsTakeOnlyPortlessSiblings)
{
    KvHwPins pins;
    const auto pad = [&](const char *name, int port, std::initializer_list<int> sels) {
        KvHwPad &p = pins.pads[name];
        p.name = name;
        p.port = port;
        for (int sel : sels) {
            KvHwPadFunction f;
            f.sel = sel;
            p.functions.push_back(f);
        }
    };
    pad("GPIO", 1, { 1, 2 });
    pad("NOPORT1", -1, { 3 });
    pad("OTHER", 2, { 4 });
    pad("NOPORT2", -1, { 5, 6 });
    const std::vector<QString> list { "NOPORT2", "OTHER", "GPIO", "NOPORT1" };
    std::vector<int> sels;
    for (const KvHwPadFunction *f :
         KvFixedFunctionConnector::padFunctions(pins, pins.pads.at("GPIO"), list))
        sels.push_back(f->sel);
    EXPECT_EQ(sels, (std::vector<int> { 1, 2, 5, 6, 3 }));

    EXPECT_THROW(
        KvFixedFunctionConnector::padFunctions(pins, pins.pads.at("GPIO"), { "GPIO", "MISSING" }),
        std::out_of_range);
}

TEST(FixedFunctionConnector, PortNamesOfTheFunctionTypes)
{
    EXPECT_EQ(KvFixedFunctionConnector::portNameOf(KvHwPadFunction::WOX), QString());
    EXPECT_EQ(KvFixedFunctionConnector::portNameOf(KvHwPadFunction::ANALOG), "analog");
    EXPECT_EQ(KvFixedFunctionConnector::portNameOf(KvHwPadFunction::AUX), "aux");
    EXPECT_EQ(KvFixedFunctionConnector::portNameOf(KvHwPadFunction::HV), QString());
    EXPECT_EQ(KvFixedFunctionConnector::portNameOf(KvHwPadFunction::GATEIO), QString());
    EXPECT_EQ(KvFixedFunctionConnector::portNameOf(KvHwPadFunction::PELRA), "pelra");
    EXPECT_EQ(KvFixedFunctionConnector::portNameOf(42), QString());
}

class FixedFunctionFault : public ::testing::TestWithParam<PinsAmuxCase>
{
};

TEST_P(FixedFunctionFault, EndsAsTheDeviceDataDemands)
{
    checkPinsAmuxCase(GetParam(), [](PinsAmuxRig &rig) { rig.runFixedFunction(); });
}

const char *const fixedFunctionP00Analog =
    R"(<FixedFunction type="ANALOG" define="P0_0_SAR" block="sar" inst="0" signal="vin" wire="0"/>)";

INSTANTIATE_TEST_SUITE_P(
    Cases, FixedFunctionFault,
    ::testing::Values(
        PinsAmuxCase { "NoOvakBlockAddsNothing",
                       { { kPinsAmuxIps, R"(<IpParameter block="ovak" inst="0"/>)", "" },
                         { kPinsAmuxIps, R"(<IpBlock type="ovak" version="1"/>)", "" } },
                       {},
                       PinsAmuxOutcome::Completes,
                       nullptr,
                       nullptr },
        PinsAmuxCase { "OvakWithoutInstanceZero",
                       { { kPinsAmuxIps, R"(block="ovak" inst="0")", R"(block="ovak" inst="1")" } },
                       {},
                       PinsAmuxOutcome::OutOfRange,
                       "ovak",
                       nullptr },
        PinsAmuxCase { "ArchitectureViewMissing",
                       {},
                       { { kPinsAmuxArchView, nullptr, nullptr } },
                       PinsAmuxOutcome::BuilderException,
                       "view.xml",
                       nullptr },
        PinsAmuxCase { "PinsFileBroken",
                       {},
                       { { kPinsAmuxPins, nullptr, "<Pins><Pads>" } },
                       PinsAmuxOutcome::BuilderException,
                       "pins.kvdata",
                       nullptr },
        PinsAmuxCase { "PackageNotInPinsFile",
                       {},
                       { { kPinsAmuxAttributes, R"("QFN8")", R"("QFN9")" } },
                       PinsAmuxOutcome::BuilderException,
                       nullptr,
                       nullptr },
        PinsAmuxCase {
            "MalformedPinTemplate",
            {},
            { { kPinsAmuxArchView, "gpio[0].port[%1$d].pin[%2$d]", "gpio[0].port%1$d.pin[%2$d]" } },
            PinsAmuxOutcome::ParseError,
            "Failed to parse location",
            nullptr },
        PinsAmuxCase {
            "AuxPortListMissing",
            { { kPinsAmuxOvak, R"(<Port name="aux" width="24" type="ANALOG" direction="IN_OUT"/>)",
                "" } },
            {},
            PinsAmuxOutcome::OutOfRange,
            "aux",
            nullptr },
        PinsAmuxCase { "FunctionBitOutsidePortList",
                       {},
                       { { kPinsAmuxPins, R"(sel="2")", R"(sel="800")" } },
                       PinsAmuxOutcome::OutOfRange,
                       "pelra",
                       nullptr },
        PinsAmuxCase { "BondedSiblingMissing",
                       {},
                       { { kPinsAmuxPins, R"(<Pad number="12" name="VREF"/>)",
                           R"(<Pad number="12" name="GHOST"/>)" } },
                       PinsAmuxOutcome::OutOfRange,
                       nullptr,
                       nullptr },
        PinsAmuxCase {
            "AnalogBitOutsidePortList",
            {},
            { { kPinsAmuxPins, R"(port="2" port_pin="6")", R"(port="3" port_pin="6")" } },
            PinsAmuxOutcome::OutOfRange,
            "analog",
            nullptr },
        // Two pad names whose C identifiers coincide: the second analog pad
        // wire would lose its name to the first.
        PinsAmuxCase { "AnalogPadWireNameTaken",
                       {},
                       { { kPinsAmuxPins, R"(name="P2.6")", R"(name="P0_0")" } },
                       PinsAmuxOutcome::BuilderException,
                       "'P0_0'",
                       nullptr },
        // A function names the aux bit itself: its wire holds the name the
        // aux wire needs, and no multiplexer may be left pointing at a
        // refused wire.
        PinsAmuxCase {
            "AuxWireNameTaken",
            {},
            { { kPinsAmuxPins, fixedFunctionP00Analog,
                R"(<FixedFunction type="WOX" block="ovak" inst="0" signal="aux" wire="1"/>)" } },
            PinsAmuxOutcome::BuilderException,
            "'ovak[0].aux[1]'",
            nullptr }),
    [](const auto &info) { return std::string(info.param.label); });

} // namespace
