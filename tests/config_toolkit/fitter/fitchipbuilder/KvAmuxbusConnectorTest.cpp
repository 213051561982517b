// The analog-bus connector over the analog-bus fixture: segment wires on the
// bus bits of their pins, connection switches, bridge wires and bus
// switches derived by hand from the fixture, a table of the device-data
// faults it meets with their exception types, and both pin connectors in a
// whole chip build.
#include "KvPinsAmuxRig.h"

#include "config_toolkit/fitter/fitlib/fitchipbuilder/KvFitChipBuilder.h"

#include <gtest/gtest.h>

using namespace kvtest;

namespace {

TEST(AmuxbusConnector, FixtureGivesItsHandDerivedBusResources)
{
    PinsAmuxRig rig;
    rig.build();
    rig.reopen();
    rig.runAmuxbus();
    EXPECT_EQ(rig.dump(),
              (QStringList {
                  // AMUXBUS_A_L: pads by number (P0.0 before P0.1), connections by
                  // name (sw_a_sar before sw_a_tmr); the segment wire is stored
                  // after the wires its connections make.
                  "wire sar[0].vin[2]: sar[0].vin[2]",
                  "wire tmr[0].line[0]:1:ANALOG: ",
                  "wire tmr[0].line[0]: tmr[0].line[0]",
                  "wire AMUXBUS_A_L: ovak[0].amuxa[0] ovak[0].amuxa[1]",
                  "wire AMUXBUS_A_R: ovak[0].amuxa[11]",
                  // VSS has no port: its location is parsed, nothing attached.
                  // P2.5 (port 2, pin 5) is bit 21 of "amuxb".
                  "wire AMUXBUS_B_L: ovak[0].amuxb[21]",
                  "wire sar[0].ext[0]: sar[0].ext[0]",
                  "wire AMUXBUS_B_R: ovak[0].amuxb[21]",
                  // Bus letter c: no port list, nothing attached.
                  "wire AMUXBUS_C: ",
                  "wire AmuxA3_bridge: ",
                  "wire AmuxB3_bridge: ",
                  "connection tmr[0].line[0] [ANALOG] -> tmr[0].line[0]:1:ANALOG",
                  "switch sw_a_sar AMUXBUS_A_L sar[0].vin[2] physical=0",
                  "switch sw_a_tmr AMUXBUS_A_L tmr[0].line[0]:1:ANALOG physical=0",
                  "switch sw_b_ext AMUXBUS_B_R sar[0].ext[0] physical=0",
                  "switch AMUXT3_AA_SL AMUXBUS_A_L AmuxA3_bridge physical=1 {0 AMUX_CTL3 0x01}",
                  "switch AMUXT3_AA_SR AMUXBUS_A_R AmuxA3_bridge physical=1 {0 AMUX_CTL3 0x02}",
                  "switch AMUXT3_BB_SL AMUXBUS_B_L AmuxB3_bridge physical=1 {0 AMUX_CTL3 0x10}",
                  "switch AMUXT3_BB_SR AMUXBUS_B_R AmuxB3_bridge physical=1 {0 AMUX_CTL3 0x20}",
                  "select ovak[0].amuxa[0] AMUX_A_L gpio[0].port[0].pin[0] 5",
                  "select ovak[0].amuxa[1] AMUX_A_L gpio[0].port[0].pin[1] 5",
                  "select ovak[0].amuxa[11] AMUX_A_R gpio[0].port[1].pin[3] 5",
                  // Two segments reach P2.5: the first one's define stays.
                  "select ovak[0].amuxb[21] AMUX_B_L gpio[0].port[2].pin[5] 5",
              }));
}

TEST(AmuxbusConnector, PortOfBusLetterAndIndex)
{
    PinsAmuxRig rig;
    rig.build();
    const KvChipElementSpec &ovak =
        *rig.context->ipBlockElements.find("ovak")->second.find(0)->second;
    ASSERT_NE(KvAmuxbusConnector::amuxPortOf(ovak, 'b', 21), nullptr);
    EXPECT_EQ(KvAmuxbusConnector::amuxPortOf(ovak, 'b', 21)->name(), "ovak[0].amuxb[21]");
    EXPECT_EQ(KvAmuxbusConnector::amuxPortOf(ovak, 'a', 23)->name(), "ovak[0].amuxa[23]");
    EXPECT_EQ(KvAmuxbusConnector::amuxPortOf(ovak, 'a', 24), nullptr);
    EXPECT_EQ(KvAmuxbusConnector::amuxPortOf(ovak, 'a', -1), nullptr);
    EXPECT_EQ(KvAmuxbusConnector::amuxPortOf(ovak, 'c', 0), nullptr);
    EXPECT_EQ(KvAmuxbusConnector::amuxPortOf(ovak, 'A', 0), nullptr);
}

class AmuxbusFault : public ::testing::TestWithParam<PinsAmuxCase>
{
};

TEST_P(AmuxbusFault, EndsAsTheDeviceDataDemands)
{
    checkPinsAmuxCase(GetParam(), [](PinsAmuxRig &rig) { rig.runAmuxbus(); });
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AmuxbusFault,
    ::testing::Values(
        PinsAmuxCase { "NoOvakBlockAddsNothing",
                       { { kPinsAmuxIps, R"(<IpParameter block="ovak" inst="0"/>)", "" },
                         { kPinsAmuxIps, R"(<IpBlock type="ovak" version="1"/>)", "" } },
                       {},
                       PinsAmuxOutcome::Completes,
                       nullptr,
                       nullptr },
        PinsAmuxCase { "NoBusFileNamedAddsNothing",
                       {},
                       { { kPinsAmuxDieView, R"(<AmuxBus file="../amuxbus"/>)", "" } },
                       PinsAmuxOutcome::Completes,
                       nullptr,
                       nullptr },
        PinsAmuxCase { "OvakWithoutInstanceZero",
                       { { kPinsAmuxIps, R"(block="ovak" inst="0")", R"(block="ovak" inst="1")" } },
                       {},
                       PinsAmuxOutcome::OutOfRange,
                       "ovak",
                       nullptr },
        PinsAmuxCase { "BusFileMissing",
                       {},
                       { { kPinsAmuxBus, nullptr, nullptr } },
                       PinsAmuxOutcome::BuilderException,
                       "amuxbus.kvdata",
                       nullptr },
        PinsAmuxCase { "PinsFileBroken",
                       {},
                       { { kPinsAmuxPins, nullptr, "<Pins><Pads>" } },
                       PinsAmuxOutcome::BuilderException,
                       "pins.kvdata",
                       nullptr },
        // Unlike the other loads, the architecture view's failure is a
        // plain runtime error.
        PinsAmuxCase { "ArchitectureViewMissing",
                       {},
                       { { kPinsAmuxArchView, nullptr, nullptr } },
                       PinsAmuxOutcome::RuntimeError,
                       "view.xml",
                       nullptr },
        PinsAmuxCase { "MalformedPinTemplate",
                       {},
                       { { kPinsAmuxArchView, "gpio[0].port[%1$d].pin[%2$d]",
                           "gpio[0].port[%1$d].pin[x%2$d]" } },
                       PinsAmuxOutcome::ParseError,
                       "Cannot parse",
                       nullptr },
        // The second segment's pad is not in the pins file: the first
        // segment stays, the second leaves no wire (and no leak).
        PinsAmuxCase { "SegmentPadMissing",
                       {},
                       { { kPinsAmuxBus, R"(<Pad number="21" name="P1.3"/>)",
                           R"(<Pad number="21" name="P9.9"/>)" } },
                       PinsAmuxOutcome::OutOfRange,
                       nullptr,
                       "AMUXBUS_A_R" },
        PinsAmuxCase { "SwitchNamesMissingWire",
                       {},
                       { { kPinsAmuxBus, R"(rightB="AMUXBUS_B_R")", R"(rightB="AMUXBUS_X")" } },
                       PinsAmuxOutcome::OutOfRange,
                       "AMUXBUS_X",
                       "AmuxA3_bridge" },
        // The fixed names meet names already taken: the build stops naming
        // the wire, and no switch or attachment points at a refused wire.
        PinsAmuxCase { "SegmentNameTakenByEarlierWire",
                       {},
                       { { kPinsAmuxBus, R"(name="AMUXBUS_C")", R"(name="sar[0].vin[2]")" } },
                       PinsAmuxOutcome::BuilderException,
                       "'sar[0].vin[2]'",
                       nullptr },
        PinsAmuxCase { "SegmentNameTakenByItsOwnConnection",
                       {},
                       { { kPinsAmuxBus, R"(name="AMUXBUS_B_R")", R"(name="sar[0].ext[0]")" } },
                       PinsAmuxOutcome::BuilderException,
                       "'sar[0].ext[0]'",
                       nullptr },
        PinsAmuxCase { "BridgeNameTaken",
                       {},
                       { { kPinsAmuxBus, R"(name="AMUXBUS_C")", R"(name="AmuxB3_bridge")" } },
                       PinsAmuxOutcome::BuilderException,
                       "'AmuxB3_bridge'",
                       "AmuxA3_bridge" }),
    [](const auto &info) { return std::string(info.param.label); });

// Both pin connectors in a whole chip build of the fixture device: the pin
// mux selections leave with the chip, the aux multiplexer and the
// analog-bus switches come before the builder's connection resources, and
// the analog-bus connector reaches the wires the pin connector made.
TEST(PinsAmuxDevice, ChipBuildCarriesPinResourcesAndSelections)
{
    devicedb::KvDeviceDataCache cache;
    auto created = devicedb::createDcDevice(
        QDir(pinsAmuxFixtureFamily() + QLatin1Char('/') + QLatin1String(kPinsAmuxDevice)), &cache);
    ASSERT_TRUE(created.hasValue()) << created.error().message().toStdString();
    const KvFitChipBuildResult result = buildFitChip(*created.value());

    QStringList switches;
    for (const auto &sw : result.chip->root().switches)
        switches << sw->name();
    EXPECT_EQ(
        switches,
        (QStringList { "sw_a_sar", "sw_a_tmr", "sw_b_ext", "AMUXT3_AA_SL", "AMUXT3_AA_SR",
                       "AMUXT3_BB_SL", "AMUXT3_BB_SR", "ConnectionMux_Wire: tmr[0].line[1]_PINS",
                       "ConnectionMux_Wire: tmr[0].line[0]_ANALOG" }));
    QStringList muxes;
    for (const auto &mux : result.chip->root().muxes)
        muxes << mux->name();
    EXPECT_EQ(muxes, QStringList { "ovak[0].aux[1]" });

    std::map<QString, QString> selections;
    for (const auto &entry : result.annotations.pinMuxSelections)
        selections[entry.first->name()] = entry.second.define;
    EXPECT_EQ(selections,
              (std::map<QString, QString> {
                  { "ovak[0].analog[0]", "P0_0_SAR" },
                  { "ovak[0].analog[1]", "VREF_SAR" },
                  { "ovak[0].aux[1]", "P0_1_AUX" },
                  { "ovak[0].pelra[2]", "P0_0_TMR" },
                  { "ovak[0].pelra[324]", "P1_2_TMR" },
                  { "ovak[0].amuxa[0]", "AMUX_A_L" },
                  { "ovak[0].amuxa[1]", "AMUX_A_L" },
                  { "ovak[0].amuxa[11]", "AMUX_A_R" },
                  { "ovak[0].amuxb[21]", "AMUX_B_L" },
              }));
}

} // namespace
