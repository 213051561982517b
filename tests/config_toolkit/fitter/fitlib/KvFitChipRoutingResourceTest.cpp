// Routing resources: names, full names, owner locations, display texts and
// which kinds are choices of their own for the router.
#include "config_toolkit/fitter/fitlib/KvFitChipMux.h"
#include "config_toolkit/fitter/fitlib/KvFitChipPort.h"
#include "config_toolkit/fitter/fitlib/KvFitChipSwitch.h"
#include "config_toolkit/fitter/fitlib/KvFitChipWire.h"

#include "common/KvTestUtil.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace orvo::config_toolkit::fitter::fitlib;

namespace {

// One resource kind: what names the generated test, make builds the resource, and the rest are the
// name, full name, owner location text, display text and physical flag it must report.
struct ResourceCase
{
    const char *what;
    std::function<std::unique_ptr<KvFitChipRoutingResource>()> make;
    const char *name;
    const char *fullName;
    const char *location; // "" for an empty owner location
    const char *display;
    bool physical;
};

class RoutingResource : public ::testing::TestWithParam<ResourceCase>
{
};

// Every kind is checked through the base-class interface only.
TEST_P(RoutingResource, NamesLocationAndDisplayText)
{
    const ResourceCase &c = GetParam();
    const std::unique_ptr<KvFitChipRoutingResource> resource = c.make();
    EXPECT_EQ(resource->name(), QString::fromUtf8(c.name));
    EXPECT_EQ(resource->fullName(), QString::fromUtf8(c.fullName));
    // An empty expected location means no owner, in which case the location text must be null, not
    // merely empty.
    if (*c.location) {
        EXPECT_EQ(resource->location().text(), QString::fromUtf8(c.location));
        EXPECT_FALSE(resource->location().isEmpty());
    } else {
        EXPECT_TRUE(resource->location().isEmpty());
        EXPECT_TRUE(resource->location().text().isNull());
    }
    EXPECT_EQ(resource->toString(), QString::fromUtf8(c.display));
    EXPECT_EQ(resource->isPhysical(), c.physical);
}

// The owner text is parsed into a location; "" gives an empty owner and a malformed text throws.
std::unique_ptr<KvFitChipRoutingResource> wire(const char *name, const char *owner)
{
    return std::make_unique<KvFitChipWire>(QString::fromUtf8(name), QString::fromUtf8(owner));
}

// Builds a mux with no wires, marked directional with capacity 1, so only the name, owner and
// physical flag vary between cases.
std::unique_ptr<KvFitChipRoutingResource> mux(const char *name, const char *owner, bool physical)
{
    return std::make_unique<KvFitChipMux>(name, owner, physical, true, 1,
                                          std::vector<KvFitChipWire *>(),
                                          std::vector<KvFitChipWire *>());
}

// Builds a switch with no input or output wire and no registers.
std::unique_ptr<KvFitChipRoutingResource> sw(const char *name, const char *owner, bool physical)
{
    return std::make_unique<KvFitChipSwitch>(name, owner, physical, nullptr, nullptr,
                                             std::vector<KvFitChipRegister>());
}

// The full name is the owner text, a dot and the name when there is an owner, else just the name,
// and the display text is the kind followed by the name. A port's name is its whole port location
// text while its base owner location stays empty. Only the physical mux and the architecture
// switch report isPhysical; wires and ports never do.
INSTANTIATE_TEST_SUITE_P(
    Kinds, RoutingResource,
    ::testing::Values(ResourceCase { "wire without owner", [] { return wire("w[3]", ""); }, "w[3]",
                                     "w[3]", "", "Wire: w[3]", false },
                      ResourceCase { "wire of an element", [] { return wire("x[0]", "a[1]"); },
                                     "x[0]", "a[1].x[0]", "a[1]", "Wire: x[0]", false },
                      ResourceCase { "port",
                                     [] {
                                         return std::make_unique<KvFitChipPort>(
                                             KvFitChipLocation::fromString("blk[0].cnt[2]"), "trig",
                                             1, "Trig", int(KvFitSignalType::DIGITAL),
                                             int(KvFitDirection::INPUT), false);
                                     },
                                     "blk[0].cnt[2].trig[1]", "blk[0].cnt[2].trig[1]", "",
                                     "Port: blk[0].cnt[2].trig[1]", false },
                      ResourceCase { "physical mux", [] { return mux("m[0]", "blk[0]", true); },
                                     "m[0]", "blk[0].m[0]", "blk[0]", "Mux: m[0]", true },
                      ResourceCase { "connection mux", [] { return mux("cm", "", false); }, "cm",
                                     "cm", "", "Mux: cm", false },
                      ResourceCase { "architecture switch", [] { return sw("sw", "blk[2]", true); },
                                     "sw", "blk[2].sw", "blk[2]", "Switch: sw", true },
                      ResourceCase { "connection switch", [] { return sw("cs", "", false); }, "cs",
                                     "cs", "", "Switch: cs", false },
                      // A name that looks like a placeholder is shown as it is.
                      ResourceCase { "placeholder-like name", [] { return wire("w%1", "b[0]"); },
                                     "w%1", "b[0].w%1", "b[0]", "Wire: w%1", false }),
    [](const ::testing::TestParamInfo<ResourceCase> &info) {
        // GoogleTest accepts only letters, digits and underscores in parameter names, so "wire
        // without owner" becomes "wire_without_owner"; the cast to unsigned char keeps isalnum
        // defined for bytes above 127.
        std::string name = info.param.what;
        for (char &ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

// The owner text is parsed during construction, so "blk" (no bracket) and "blk[x]" (bad index)
// throw there.
TEST(KvFitChipRoutingResource, MalformedOwnerTextThrows)
{
    EXPECT_THROW(KvFitChipWire("w", "blk"), KvFitChipLocationParseException);
    EXPECT_THROW(sw("s", "blk[x]", true), KvFitChipLocationParseException);
}

// The port location is the block location plus "io[2]", three parts deep; signal type and
// direction are passed as ints and read back as the matching enum values, and the routable flag is
// stored as given.
TEST(KvFitChipPort, CarriesItsBlockAndBitAsGiven)
{
    const KvFitChipPort port(KvFitChipLocation::fromString("blk[0].sub[3]"), "io", 2, "IO",
                             int(KvFitSignalType::ANALOG), int(KvFitDirection::IN_OUT), true);
    EXPECT_EQ(port.blockLocation().text(), "blk[0].sub[3]");
    EXPECT_EQ(port.portLocation().text(), "blk[0].sub[3].io[2]");
    EXPECT_EQ(port.portLocation().names(), (std::vector<QString> { "blk", "sub", "io" }));
    EXPECT_EQ(port.portLocation().indices(), (std::vector<int> { 0, 3, 2 }));
    EXPECT_EQ(port.portName(), "blk[0].sub[3].io[2]");
    EXPECT_EQ(port.displayName(), "IO");
    EXPECT_EQ(port.signalType(), KvFitSignalType::ANALOG);
    EXPECT_EQ(port.direction(), KvFitDirection::IN_OUT);
    EXPECT_TRUE(port.routable());
    // The base owner location stays empty even though the port has a block.
    const KvFitChipRoutingResource &base = port;
    EXPECT_TRUE(base.location().isEmpty());
    EXPECT_EQ(base.name(), "blk[0].sub[3].io[2]");
    // A port under a location without parts is a top-level text.
    const KvFitChipPort loose(KvFitChipLocation(), "pin", 4, "pin", 1, 0, false);
    EXPECT_EQ(loose.portName(), "pin[4]");
}

// Inputs keep the order given, b before a, and the switch's register records keep theirs, each
// built from a control value, a name and a mask.
TEST(KvFitChipMux, KeepsWiresInOrderAndLeavesThemAlive)
{
    KvFitChipWire a("a", "blk[0]"), b("b", "blk[0]"), c("c", "blk[0]");
    auto m = std::make_unique<KvFitChipMux>("sel[0]", "blk[0]", true, false, 3,
                                            std::vector<KvFitChipWire *> { &b, &a },
                                            std::vector<KvFitChipWire *> { &c });
    EXPECT_EQ(m->inputs(), (std::vector<KvFitChipWire *> { &b, &a }));
    EXPECT_EQ(m->outputs(), (std::vector<KvFitChipWire *> { &c }));
    EXPECT_FALSE(m->directional());
    EXPECT_EQ(m->capacity(), 3);
    auto s = std::make_unique<KvFitChipSwitch>(
        "sw", "blk[0]", true, &a, &c,
        std::vector<KvFitChipRegister> { { int(KvFitRegisterControl::FIRMWARE), "R1", "0x1" },
                                         { int(KvFitRegisterControl::CLEAR), "R0", "0x4" } });
    EXPECT_EQ(s->inputWire(), &a);
    EXPECT_EQ(s->outputWire(), &c);
    ASSERT_EQ(s->registers().size(), 2u);
    EXPECT_EQ(s->registers()[0].name, "R1");
    EXPECT_EQ(s->registers()[1].mask, "0x4");
    // Resources only point at their wires: destroying them frees nothing
    // else (the sanitizers catch a double free or a dangling read).
    m.reset();
    s.reset();
    EXPECT_EQ(a.fullName(), "blk[0].a");
    EXPECT_EQ(c.toString(), "Wire: c");
}

// The kinds share one base, and a dynamic_cast to the concrete class is what tells them apart.
TEST(KvFitChipRoutingResource, KindsAreToldApartByDynamicType)
{
    const std::unique_ptr<KvFitChipRoutingResource> w = wire("w", "");
    const std::unique_ptr<KvFitChipRoutingResource> m = mux("m", "", true);
    EXPECT_NE(dynamic_cast<const KvFitChipWire *>(w.get()), nullptr);
    EXPECT_EQ(dynamic_cast<const KvFitChipMux *>(w.get()), nullptr);
    EXPECT_NE(dynamic_cast<const KvFitChipMux *>(m.get()), nullptr);
    EXPECT_EQ(dynamic_cast<const KvFitChipSwitch *>(m.get()), nullptr);
}

} // namespace
