// What the connectors share beyond their base: the block instance they work
// on, bits of its port lists, pin location texts and wires under fixed
// names, over hand-made elements.
#include "config_toolkit/fitter/fitlib/fitchipbuilder/KvConnectorSignalWires.h"
#include "config_toolkit/fitter/fitlib/fitchipbuilder/KvFitChipBuildContext.h"
#include "config_toolkit/fitter/fitlib/fitchipbuilder/KvFitChipBuilderException.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace orvo::config_toolkit;
using namespace orvo::config_toolkit::fitter::fitlib;
using namespace orvo::config_toolkit::fitter::fitlib::fitchipbuilder;

namespace {

// Builds a hand-made element type[inst] with a single port group p holding one port per bit, 0 to
// width-1, and every other list empty.
std::unique_ptr<KvChipElementSpec> signalWiresElement(const char *type, int inst, int width)
{
    // The element and its ports share this location, so each port is named type[inst].p[bit], for
    // example ovak[0].p[2].
    const KvFitChipLocation location(QLatin1String(type), inst);
    KvFitChipPortGroups ports;
    for (int bit = 0; bit < width; ++bit)
        ports["p"].push_back(std::make_unique<KvFitChipPort>(location, "p", bit, "p",
                                                             int(KvFitSignalType::ANALOG),
                                                             int(KvFitDirection::IN_OUT), false));
    return std::make_unique<KvChipElementSpec>(
        location, QString(), QString(), std::move(ports), KvChipElementList(), KvFitChipMuxList(),
        KvFitChipSwitchList(), KvFitChipWireList(), KvFitChipAttachments(),
        std::vector<KvFitChipRegister>());
}

// ovak has only instance 0, so it is found. An unknown block gives null whatever the flag. late
// has only instance 1, so it throws under either flag, which shows that instance 0 is the one
// looked up.
TEST(ConnectorTargetInstance, InstanceZeroNothingOrOutOfRange)
{
    KvFitChipBuildContext context(nullptr, KvIpConnectivityLoader());
    context.ipBlockElements["ovak"].try_emplace(0, signalWiresElement("ovak", 0, 1));
    context.ipBlockElements["late"].try_emplace(1, signalWiresElement("late", 1, 1));
    // Using operator[] enters bare as a known block whose instance map is empty.
    context.ipBlockElements["bare"];

    EXPECT_EQ(connectorTargetInstance(context, "ovak")->location.text(), "ovak[0]");
    EXPECT_EQ(connectorTargetInstance(context, "none"), nullptr);
    EXPECT_EQ(connectorTargetInstance(context, "none", true), nullptr);
    EXPECT_THROW(connectorTargetInstance(context, "late"), std::out_of_range);
    EXPECT_THROW(connectorTargetInstance(context, "late", true), std::out_of_range);
    // A block without any instance counts as missing only where the caller
    // says so.
    EXPECT_THROW(connectorTargetInstance(context, "bare"), std::out_of_range);
    EXPECT_EQ(connectorTargetInstance(context, "bare", true), nullptr);
}

TEST(ConnectorPortBits, InsideTheListOrNone)
{
    // Three bits, so valid indexes are 0 to 2.
    const auto element = signalWiresElement("ovak", 0, 3);
    EXPECT_EQ(portBitAt(*element, "p", 2)->name(), "ovak[0].p[2]");
    EXPECT_EQ(portBitOrNull(*element, "p", 0)->name(), "ovak[0].p[0]");
    for (const std::int64_t index :
         { std::int64_t(-1), std::int64_t(3), pinBitIndex(0x7fffffff, 7) }) {
        EXPECT_EQ(portBitOrNull(*element, "p", index), nullptr) << index;
        EXPECT_THROW(portBitAt(*element, "p", index), std::out_of_range) << index;
    }
    // A group name the element lacks behaves like an index out of range: null from one helper,
    // out_of_range from the other.
    EXPECT_EQ(portBitOrNull(*element, "q", 0), nullptr);
    EXPECT_THROW(portBitAt(*element, "q", 0), std::out_of_range);
    // Wide arithmetic: the largest port number does not wrap around.
    EXPECT_EQ(pinBitIndex(0x7fffffff, 7), std::int64_t(0x7fffffff) * 8 + 7);
    // -1*8 + (-1) = -9, so the index is port*8+pin, with no check on the sign.
    EXPECT_EQ(pinBitIndex(-1, -1), -9);
}

TEST(ConnectorPinLocation, OnePassOverTheTemplate)
{
    EXPECT_EQ(pinLocationText("gpio[0].port[%1].pin[%2]", 2, 5), "gpio[0].port[2].pin[5]");
    EXPECT_EQ(pinLocationText("gpio[0].port[%1].pin[%2]", -1, -1), "gpio[0].port[-1].pin[-1]");
    // Digits brought in by %1 are not taken for a placeholder.
    EXPECT_EQ(pinLocationText("a%1%2", 1, 7), "a17");
    // Placeholders may come in any order, and each is replaced by its own argument.
    EXPECT_EQ(pinLocationText("pin[%2].port[%1]", 12, 3), "pin[3].port[12]");
}

TEST(ConnectorFixedNameWire, TakenNameStopsTheBuild)
{
    KvFitChipWireTable wires;
    // The stored wire's pointer comes back and is the one that find returns under the wire's name.
    KvFitChipWire *first =
        storeFixedNameWire(wires, std::make_unique<KvFitChipWire>("AmuxA3_bridge", QString()));
    EXPECT_EQ(wires.find("AmuxA3_bridge"), first);
    // A name not yet in the table passes the check without throwing.
    EXPECT_NO_THROW(requireFreeWireName(wires, "AmuxB3_bridge"));
    try {
        storeFixedNameWire(wires, std::make_unique<KvFitChipWire>("AmuxA3_bridge", QString()));
        FAIL() << "no exception";
    } catch (const KvFitChipBuilderException &e) {
        EXPECT_STREQ(e.what(), "The wire name 'AmuxA3_bridge' is already taken.");
    }
    // The rejected second wire never enters the table, and the first keeps its name.
    EXPECT_EQ(wires.size(), 1u);
    EXPECT_EQ(wires.find("AmuxA3_bridge"), first);
}

} // namespace
