// The chip model records: elements and their derived name and index, the
// assembled chip with its dependency maps, the build's wire table and the
// annotations keyed by location.
#include "config_toolkit/fitter/fitlib/KvChipElementSpec.h"
#include "config_toolkit/fitter/fitlib/KvFitChipAnnotations.h"
#include "config_toolkit/fitter/fitlib/KvFitChipWireTable.h"
#include "config_toolkit/fitter/fitlib/KvResourceHierarchy.h"

#include "common/KvTestUtil.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace orvo::config_toolkit::fitter::fitlib;

namespace {

// Counts destroyed wires, to see what a table or a tree frees.
class CountedWire : public KvFitChipWire
{
public:
    // Keeps a pointer to a counter that the test owns; the counter must outlive every wire that
    // points at it.
    CountedWire(const QString &name, const QString &owner, int *destroyed)
        : KvFitChipWire(name, owner), m_destroyed(destroyed)
    { }
    // Each destruction adds one, so a test compares the count with the number of wires it expects
    // a table or tree to free.
    ~CountedWire() override { ++*m_destroyed; }

private:
    // Not owned: several wires share one counter.
    int *m_destroyed;
};

// Builds an element whose location is parsed from text, whose display name is that text
// upper-cased, and which owns the given ports, children and wires; muxes, switches, attachments
// and registers start empty. A malformed text throws from fromString before the constructor runs.
std::unique_ptr<KvChipElementSpec> element(const QString &text, KvChipElementList &&children = {},
                                           KvFitChipWireList &&wires = {},
                                           KvFitChipPortGroups &&ports = {})
{
    return std::make_unique<KvChipElementSpec>(
        KvFitChipLocation::fromString(text), text.toUpper(), QString(), std::move(ports),
        std::move(children), KvFitChipMuxList(), KvFitChipSwitchList(), std::move(wires),
        KvFitChipAttachments(), std::vector<KvFitChipRegister>());
}

// For "blk[0].sub[3]" the last part gives name "sub" and index 3, while the location keeps the
// full text and the helper makes the display name "BLK[0].SUB[3]".
TEST(KvChipElementSpec, TakesNameAndIndexFromTheLastPart)
{
    const KvFitChipLocation location = KvFitChipLocation::fromString("blk[0].sub[3]");
    // Three ports in group "io" with bits 0, 1 and 2, each built at the element's location, so
    // their names are that location followed by "io[bit]".
    KvFitChipPortGroups ports;
    for (int bit = 0; bit < 3; ++bit)
        ports["io"].push_back(
            std::make_unique<KvFitChipPort>(location, "io", bit, "io", 1, 2, false));
    const std::unique_ptr<KvChipElementSpec> sub =
        element("blk[0].sub[3]", {}, {}, std::move(ports));
    EXPECT_EQ(sub->name, "sub");
    EXPECT_EQ(sub->index, 3);
    EXPECT_EQ(sub->location.text(), "blk[0].sub[3]");
    EXPECT_EQ(sub->displayName, "BLK[0].SUB[3]");
    ASSERT_EQ(sub->ports.at("io").size(), 3u);
    for (int bit = 0; bit < 3; ++bit)
        EXPECT_EQ(sub->ports.at("io")[size_t(bit)]->portName(),
                  QStringLiteral("blk[0].sub[3].io[%1]").arg(bit));
    // An empty text already fails inside fromString; the next check hands an empty location
    // straight to the constructor, which rejects it with std::invalid_argument.
    EXPECT_THROW(element(QString()), KvFitChipLocationParseException);
    EXPECT_THROW(KvChipElementSpec(KvFitChipLocation(), "x", "", {}, {}, {}, {}, {}, {}, {}),
                 std::invalid_argument);
}

// Elements own their children and wires: dropping the top frees its own wire "v" and, through the
// child, the leaf's wire "w", so the counter reaches 2.
TEST(KvChipElementSpec, DestroyingAnElementDestroysItsSubtree)
{
    int destroyed = 0;
    KvFitChipWireList leafWires;
    leafWires.push_back(std::make_unique<CountedWire>("w", "top[0].leaf[1]", &destroyed));
    KvChipElementList leaves;
    leaves.push_back(element("top[0].leaf[1]", {}, std::move(leafWires)));
    KvFitChipWireList topWires;
    topWires.push_back(std::make_unique<CountedWire>("v", "top[0]", &destroyed));
    std::unique_ptr<KvChipElementSpec> top =
        element("top[0]", std::move(leaves), std::move(topWires));
    top.reset();
    EXPECT_EQ(destroyed, 2);
}

// The fixture builds a chip "soc" with top elements adc[0], which has child ch[1], and tmr[2], one
// wire bus[0] with an empty attachment entry, and dependency maps in which the channel depends on
// the timer and the timer lists the channel as a dependent.
class AssembledChip : public ::testing::Test
{
protected:
    void SetUp() override
    {
        KvChipElementList subs;
        subs.push_back(element("adc[0].ch[1]"));
        KvChipElementList top;
        top.push_back(element("adc[0]", std::move(subs)));
        top.push_back(element("tmr[2]"));
        // The raw pointers are taken before the list is moved into the chip; moving the
        // unique_ptrs keeps each element at the same address, which the root checks rely on.
        adc = top[0].get();
        channel = adc->children[0].get();
        timer = top[1].get();
        KvFitChipWireList wires;
        wires.push_back(std::make_unique<KvFitChipWire>("bus[0]", "soc[0]"));
        // The bus pointer becomes the attachments key before the wire list is moved, so the key
        // must match root.wires[0].get() afterwards.
        const KvFitChipWire *bus = wires[0].get();
        KvFitChipAttachments attachments;
        attachments[bus] = {};
        const KvChipElementDependencies dependencies { { channel, { timer } } };
        const KvChipElementDependencies dependents { { timer, { channel } } };
        chip =
            makeChipElementSpec("soc", std::move(top), KvFitChipMuxList(), KvFitChipSwitchList(),
                                std::move(wires), std::move(attachments), dependencies, dependents);
    }

    // Parses the text and asks the chip; a malformed text throws instead of returning null.
    const KvChipElementSpec *find(const char *text) const
    {
        return chip->findNode(KvFitChipLocation::fromString(text));
    }

    std::unique_ptr<KvResourceHierarchy> chip;
    KvChipElementSpec *adc = nullptr;
    KvChipElementSpec *channel = nullptr;
    KvChipElementSpec *timer = nullptr;
};

// The root's location is the chip name with index 0, and it has no display name, display path,
// ports or registers. Top-level elements keep locations relative to the root, so prefixing
// "soc[0]." finds nothing, and the empty location returns the root itself.
TEST_F(AssembledChip, RootHoldsTheBuildAndTopLevelElementsKeepTheirLocations)
{
    const KvChipElementSpec &root = chip->root();
    EXPECT_EQ(root.location.text(), "soc[0]");
    EXPECT_EQ(root.name, "soc");
    EXPECT_EQ(root.index, 0);
    EXPECT_TRUE(root.displayName.isEmpty());
    EXPECT_TRUE(root.displayPath.isEmpty());
    EXPECT_TRUE(root.ports.empty());
    EXPECT_TRUE(root.registers.empty());
    ASSERT_EQ(root.children.size(), 2u);
    EXPECT_EQ(root.children[0].get(), adc);
    ASSERT_EQ(root.wires.size(), 1u);
    EXPECT_EQ(root.attachments.count(root.wires[0].get()), 1u);

    EXPECT_EQ(find("adc[0]"), adc);
    EXPECT_EQ(find("adc[0].ch[1]"), channel);
    EXPECT_EQ(find("tmr[2]"), timer);
    EXPECT_EQ(find("soc[0].adc[0]"), nullptr);
    EXPECT_EQ(chip->findNode(KvFitChipLocation()), &root);

    EXPECT_EQ(chip->dependencies().at(channel), std::vector<KvChipElementSpec *> { timer });
    EXPECT_EQ(chip->dependents().at(timer), std::vector<KvChipElementSpec *> { channel });
}

// A chip built from a name alone has only the root "empty[0]" and no dependencies; looking up the
// root's own text returns null because the root's name is no part of any location.
TEST(KvResourceHierarchy, EmptyChipIsOneRootElement)
{
    const KvResourceHierarchy chip("empty");
    EXPECT_EQ(chip.root().location.text(), "empty[0]");
    EXPECT_TRUE(chip.root().children.empty());
    EXPECT_TRUE(chip.dependencies().empty());
    EXPECT_EQ(chip.findNode(KvFitChipLocation::fromString("empty[0]")), nullptr);
}

// insertIfAbsent keeps the first wire of a name and destroys a later one, which is why the counter
// is 1, returning the kept wire. at throws std::out_of_range for an unknown name where find
// returns null, and a null wire is refused. takeWires hands back z, a, m, b in insertion order,
// not sorted, and leaves the table empty.
TEST(KvFitChipWireTable, KeepsTheFirstWireOfANameInInsertionOrder)
{
    int destroyed = 0;
    KvFitChipWireTable table;
    const char *names[] = { "z", "a", "m", "b" };
    for (const char *name : names)
        table.insertIfAbsent(name, std::make_unique<CountedWire>(name, "e[0]", &destroyed));
    KvFitChipWire *first = table.at("a");
    auto duplicate = std::make_unique<CountedWire>("a", "e[1]", &destroyed);
    EXPECT_EQ(table.insertIfAbsent("a", std::move(duplicate)), first);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(table.at("a"), first);
    // The full name is the owner text, a dot and the name; the owner is "e[0]" because the
    // duplicate from "e[1]" was dropped.
    EXPECT_EQ(table.at("a")->fullName(), "e[0].a");
    EXPECT_EQ(table.find("q"), nullptr);
    EXPECT_THROW(table.at("q"), std::out_of_range);
    EXPECT_THROW(table.insertIfAbsent("q", nullptr), std::invalid_argument);

    const KvFitChipWireList wires = table.takeWires();
    ASSERT_EQ(wires.size(), 4u);
    for (size_t i = 0; i < wires.size(); ++i)
        EXPECT_EQ(wires[i]->name(), QString::fromUtf8(names[i]));
    EXPECT_EQ(table.size(), 0u);
    EXPECT_THROW(table.at("a"), std::out_of_range);
}

// emplace never overwrites, so "a[1]" keeps "adc"; "a[01]" is a separate key, giving 2 entries,
// although a std::set of locations would merge the two.
TEST(KvFitChipAnnotations, LocationsAreKeyedByTheirExactText)
{
    KvFitChipAnnotations annotations;
    EXPECT_TRUE(annotations.ipBlockOfLocation.empty());
    EXPECT_TRUE(annotations.muxSettings.empty());
    annotations.ipBlockOfLocation.emplace(KvFitChipLocation::fromString("a[1]"), "adc");
    // First entry wins; a differently written index is another key.
    annotations.ipBlockOfLocation.emplace(KvFitChipLocation::fromString("a[1]"), "dac");
    annotations.ipBlockOfLocation.emplace(KvFitChipLocation::fromString("a[01]"), "tmr");
    EXPECT_EQ(annotations.ipBlockOfLocation.size(), 2u);
    EXPECT_EQ(annotations.ipBlockOfLocation.at(KvFitChipLocation::fromString("a[1]")), "adc");

    // Mux settings are keyed by mux pointer and hold a value per input wire and a register record
    // per output wire, whose third field is the mask; copying the annotations keeps those pointers
    // as keys, so the copy answers lookups with the same mux and wires.
    KvFitChipWire in("in", "m[0]"), out("out", "m[0]");
    const KvFitChipMux mux("sel", "m[0]", true, true, 1, { &in }, { &out });
    KvFitChipMuxSettings settings;
    settings.inputValues[&in] = "2";
    settings.outputRegisters[&out] = { "CTRL", "4", "0x30", "SEL", "true" };
    annotations.muxSettings[&mux] = settings;
    const KvFitChipAnnotations copy = annotations;
    EXPECT_EQ(copy.muxSettings.at(&mux).inputValues.at(&in), "2");
    EXPECT_EQ(copy.muxSettings.at(&mux).outputRegisters.at(&out).mask, "0x30");
}

} // namespace
