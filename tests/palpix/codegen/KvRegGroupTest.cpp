/*
 * Exercises register-group layout and value plumbing through KvRegTestGroup, whose builder
 * callback adds registers, arrays and nested groups while the group initialises. The layout cases
 * expect each member at a C-style aligned offset, the group's alignment to be its largest member
 * alignment and its size to be rounded up to that alignment. setBaseOffset on the root turns
 * relative offsets into absolute ones down the tree. Later tests carry values from properties into
 * initializer text, byte images, HTML rows and change maps and back, then check access propagation
 * and that added items are destroyed with the group or when its construction throws.
 */
#include "KvRegTestGroup.h"

#include "palpix/codegen/KvCodeWriter.h"
#include "palpix/codegen/KvRegArray.h"

#include "palpix/common/KvPropertyInt.h"

#include "common/KvTestUtil.h"

#include <memory>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

using namespace orvo::palpix;
using kvtest::KvRegTestGroup;
using orvo::palpix::common::KvProperty;
using orvo::palpix::common::KvPropertyInt;

namespace {

// One layout case: the register byte sizes added in order, the relative offset expected for each,
// and the group's expected alignment and total size.
struct LayoutCase
{
    const char *label;
    std::vector<int> sizes;
    std::vector<quint64> offsets;
    int alignment;
    quint64 size;
};

// gtest calls this to print a parameter, so a failing case is reported by its label rather than as
// raw bytes.
void PrintTo(const LayoutCase &c, std::ostream *os) { *os << c.label; }

class KvRegGroupLayout : public ::testing::TestWithParam<LayoutCase>
{
};

TEST_P(KvRegGroupLayout, PlacesItemsAsACCompilerDoes)
{
    const LayoutCase &c = GetParam();
    // The builder runs from the constructor's initialize() call through populate(), naming the
    // registers r0, r1 and so on.
    KvRegTestGroup group([&c](KvRegTestGroup &g) {
        for (size_t i = 0; i < c.sizes.size(); ++i)
            g.addRegister(c.sizes[i], QStringLiteral("r%1").arg(i));
    });
    // With a base of 0 the absolute offset of every item equals its relative one, which the check
    // inside the loop depends on.
    group.setBaseOffset(0);
    std::vector<quint64> offsets;
    for (const auto &item : group.items()) {
        offsets.push_back(item->relativeOffset());
        EXPECT_EQ(item->offset(), item->relativeOffset());
        // Every item must start on a multiple of its own alignment.
        EXPECT_EQ(item->relativeOffset() % quint64(item->alignment()), 0u);
    }
    EXPECT_EQ(offsets, c.offsets);
    EXPECT_EQ(group.alignment(), c.alignment);
    EXPECT_EQ(group.size(), c.size);
    EXPECT_TRUE(group.isGroup());
    EXPECT_TRUE(group.type().isEmpty());
    // The group itself reports no reset requirement, although registers need one by default.
    EXPECT_FALSE(group.resetRequired());
}

// Traces: "u16 u8 u32" would put the u32 at 3, rounded up to 4, ending at 8. "trailing padding"
// ends at 5 and rounds to 8 because the u32 makes the alignment 4. "u8 then u16" moves the u16
// from 1 to 2. An empty group has alignment 1 and size 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, KvRegGroupLayout,
    ::testing::Values(
        LayoutCase { "u16 u8 u32", { 2, 1, 4 }, { 0, 2, 4 }, 4, 8 },
        LayoutCase { "trailing padding", { 4, 1 }, { 0, 4 }, 4, 8 },
        LayoutCase { "bytes only", { 1, 1, 1 }, { 0, 1, 2 }, 1, 3 },
        LayoutCase { "empty", {}, {}, 1, 0 },
        LayoutCase { "u8 then u16", { 1, 2 }, { 0, 2 }, 2, 4 },
        LayoutCase { "common context",
                     { 2, 2, 2, 1, 1, 4, 4, 4, 4, 4, 4, 4, 1, 1, 1 },
                     { 0, 2, 4, 6, 7, 8, 12, 16, 20, 24, 28, 32, 36, 37, 38 },
                     4,
                     40 },
        LayoutCase { "sensor context", { 2, 2, 2, 1, 1, 1, 1 }, { 0, 2, 4, 6, 7, 8, 9 }, 2, 10 }));

// A structure shaped like a widget context: 13 half-words, 5 bytes, two
// byte arrays around a byte, two bytes and a nested structure holding a word
// and a byte. Offsets are absolute once the root has its base.
class KvRegGroupNested : public ::testing::Test
{
protected:
    // Layout: the half-words fill 0-25, the bytes 26-30, idacMod 31-33, idacGainIndex 34,
    // rowIdacMod 35-37, bslnCoeff 38, status 39 and the 8-byte wdTouch 40-47, giving 48 bytes at
    // alignment 4.
    static void widgetLike(KvRegTestGroup &g)
    {
        for (int i = 0; i < 13; ++i)
            g.addRegister(2, QStringLiteral("h%1").arg(i));
        for (int i = 0; i < 5; ++i)
            g.addRegister(1, QStringLiteral("b%1").arg(i));
        // The array is given three null property slots and the value 1; the test expects it to
        // take 3 bytes.
        g.addItem(std::make_unique<KvRegArray>(
            nullptr, QVector<common::KvProperty *> { nullptr, nullptr, nullptr }, 1,
            QStringLiteral("idacMod")));
        g.addRegister(1, QStringLiteral("idacGainIndex"));
        g.addItem(std::make_unique<KvRegArray>(
            nullptr, QVector<common::KvProperty *> { nullptr, nullptr, nullptr }, 1,
            QStringLiteral("rowIdacMod")));
        g.addRegister(1, QStringLiteral("bslnCoeff"));
        g.addRegister(1, QStringLiteral("status"));
        // Nested group: the word at 0 and the byte at 4 pad to 8 bytes at alignment 4, so it
        // starts at 40, already a multiple of 4.
        g.addItem(std::make_unique<KvRegTestGroup>(
            [](KvRegTestGroup &t) {
                t.addRegister(4, QStringLiteral("ptrPosition"));
                t.addRegister(1, QStringLiteral("numPosition"));
            },
            QStringLiteral("wdTouch")));
    }
};

TEST_F(KvRegGroupNested, LaysOutNestedGroupsAndAbsoluteOffsets)
{
    // first takes byte 0; w0 is aligned from 1 up to 4 and ends at 52, where w1 starts; w1 ends at
    // 100, already a multiple of 4.
    KvRegTestGroup root(
        [](KvRegTestGroup &g) {
            g.addRegister(1, QStringLiteral("first"));
            g.addItem(std::make_unique<KvRegTestGroup>(&widgetLike, QStringLiteral("w0")));
            g.addItem(std::make_unique<KvRegTestGroup>(&widgetLike, QStringLiteral("w1")));
        },
        QStringLiteral("root"));
    root.setBaseOffset(0);

    ASSERT_EQ(root.items().size(), 3u);
    // The cast is valid because the third item was added as a KvRegTestGroup.
    const auto *w1 = static_cast<const KvRegGroup *>(root.items().at(2).get());
    EXPECT_EQ(w1->size(), 48u);
    EXPECT_EQ(w1->alignment(), 4);
    EXPECT_EQ(w1->relativeOffset(), 52u);
    EXPECT_EQ(root.size(), 100u);

    std::vector<quint64> relative;
    for (const auto &item : w1->items())
        relative.push_back(item->relativeOffset());
    EXPECT_EQ(relative, (std::vector<quint64> { 0,  2,  4,  6,  8,  10, 12, 14, 16, 18, 20, 22,
                                                24, 26, 27, 28, 29, 30, 31, 34, 35, 38, 39, 40 }));

    // The array is read as a group whose elements are its items; element 2 lies at 52 (w1) + 35
    // (array) + 2 = 89.
    const auto *rowIdacMod = static_cast<const KvRegGroup *>(w1->items().at(20).get());
    EXPECT_EQ(rowIdacMod->items().at(2)->offset(), 52u + 35u + 2u);
    const auto *touch = static_cast<const KvRegGroup *>(w1->items().at(23).get());
    // wdTouch lies at 52 + 40 = 92 and its byte member at 92 + 4 = 96.
    EXPECT_EQ(touch->offset(), 92u);
    EXPECT_EQ(touch->items().at(1)->offset(), 96u);
    EXPECT_EQ(touch->size(), 8u);
}

TEST(KvRegGroup, InitializerText)
{
    // A register without a property is written as 0u and setValueText replaces that text; a named
    // nested group opens with ".name = {" and an unnamed one with a bare "{".
    KvRegTestGroup root(
        [](KvRegTestGroup &g) {
            g.addRegister(2, QStringLiteral("a"));
            g.addItem(std::make_unique<KvRegTestGroup>(
                [](KvRegTestGroup &inner) {
                    inner.addRegister(4, QStringLiteral("ptr"))
                        ->setValueText(QStringLiteral("NULL"));
                },
                QStringLiteral("inner")));
            g.addItem(std::make_unique<KvRegTestGroup>(
                [](KvRegTestGroup &anonymous) { anonymous.addRegister(1, QStringLiteral("b")); }));
        },
        QStringLiteral("root"));

    KvCodeWriter children(1000);
    // The indent is the column of the members; each nested level adds 4 more.
    root.writeChildInitializers(children, 4);
    EXPECT_EQ(children.text(),
              QStringLiteral("    .a = 0u,\n"
                             "    .inner = {\n"
                             "        .ptr = NULL,\n"
                             "    },\n"
                             "    {\n"
                             "        .b = 0u,\n"
                             "    },\n"));

    KvCodeWriter whole(1000);
    // writeInitializer wraps the same member lines in the group's own ".root = {" and "}," at the
    // given indent.
    root.writeInitializer(whole, 0);
    EXPECT_EQ(whole.text(),
              QStringLiteral(".root = {\n"
                             "    .a = 0u,\n"
                             "    .inner = {\n"
                             "        .ptr = NULL,\n"
                             "    },\n"
                             "    {\n"
                             "        .b = 0u,\n"
                             "    },\n"
                             "},\n"));
}

// Registers of a group read their properties while the group initialises;
// value exchanges and project values pass down the whole tree.
class KvRegGroupValues : public ::testing::Test
{
protected:
    KvRegGroupValues()
    {
        // The three values are read into a, c and d; 0x789abcde still fits a signed int, so int(v)
        // keeps it.
        for (unsigned int v : { 0x1234u, 0x56u, 0x789abcdeu }) {
            m_props.push_back(std::make_unique<KvPropertyInt>(QStringLiteral("P"),
                                                              QStringLiteral("P"), 0u, nullptr));
            m_props.back()->setIntValue(int(v));
        }
    }

    // u16 (prop 0), u8 without property, nested { u8 (prop 1), u32 (prop 2) }
    std::unique_ptr<KvRegTestGroup> makeTree()
    {
        KvProperty *p0 = m_props[0].get();
        KvProperty *p1 = m_props[1].get();
        KvProperty *p2 = m_props[2].get();
        // The lambdas copy raw pointers; m_props owns the properties and outlives the tree, which
        // each test body destroys first.
        auto root = std::make_unique<KvRegTestGroup>(
            [=](KvRegTestGroup &g) {
                g.addRegister(2, QStringLiteral("a"), p0);
                g.addRegister(1, QStringLiteral("b"));
                g.addItem(std::make_unique<KvRegTestGroup>(
                    [=](KvRegTestGroup &n) {
                        n.addRegister(1, QStringLiteral("c"), p1);
                        n.addRegister(4, QStringLiteral("d"), p2);
                    },
                    QStringLiteral("n")));
            },
            QStringLiteral("root"));
        // Fixes absolute offsets, which the byte image and HTML tests depend on.
        root->setBaseOffset(0);
        return root;
    }

    std::vector<std::unique_ptr<KvPropertyInt>> m_props;
};

TEST_F(KvRegGroupValues, ReadsPropertiesWhenInitialised)
{
    auto root = makeTree();
    KvCodeWriter writer(1000);
    root->writeChildInitializers(writer, 0);
    // Values are taken from the properties during initialisation: 0x1234 is 4660, 0x56 is 86 and
    // 0x789abcde is 2023406814; b has no property and stays 0.
    EXPECT_EQ(writer.text(),
              QStringLiteral(".a = 4660u,\n"
                             ".b = 0u,\n"
                             ".n = {\n"
                             "    .c = 86u,\n"
                             "    .d = 2023406814u,\n"
                             "},\n"));
}

// Layout: a 0-1, b 2, padding 3, n at 4: c 4, padding 5-7, d 8-11; size 12.
TEST_F(KvRegGroupValues, ByteImageLeavesPaddingAlone)
{
    auto root = makeTree();
    ASSERT_EQ(root->size(), 12u);
    // Filling with 0xee leaves any byte the tree does not write visible in the result.
    QVector<quint8> image(12, 0xee);
    // The count is the whole 12-byte span, padding included, though only 8 register bytes are
    // written.
    EXPECT_EQ(root->writeBytes(image, 0, root->size()), 12u);
    // Little-endian: a writes 34 12, b writes 00, c writes 56 and d writes de bc 9a 78, while
    // bytes 3 and 5-7 keep 0xee.
    EXPECT_EQ(image,
              (QVector<quint8> { 0x34, 0x12, 0x00, 0xee, 0x56, 0xee, 0xee, 0xee, 0xde, 0xbc, 0x9a,
                                 0x78 }));

    // Read back, a is 1 (bytes 01 00), b is 2, c is 3 and d is 4; the 0xff padding bytes are
    // ignored.
    const QVector<quint8> changed { 1, 0, 2, 0xff, 3, 0xff, 0xff, 0xff, 4, 0, 0, 0 };
    EXPECT_EQ(root->readBytes(changed, 0, root->size()), 12u);
    // A forced write reaches editable properties as well.
    root->writeToProperty(true);
    EXPECT_EQ(m_props[0]->toInt(), 1);
    EXPECT_EQ(m_props[1]->toInt(), 3);
    EXPECT_EQ(m_props[2]->toInt(), 4);

    // Properties changed behind the tree's back come in again on request.
    m_props[0]->setIntValue(9);
    // Only a is reloaded from its property, now 9; b has no property.
    root->readFromProperty();
    QVector<quint8> again(12, 0);
    root->writeBytes(again, 0, 12);
    EXPECT_EQ(again[0], 9);
    EXPECT_EQ(again[2], 2); // b has no property and keeps the value read from the image

    // Project values are handed to every property.
    root->storeProjectValue();
    for (auto &p : m_props)
        p->setIntValue(77);
    // storeProjectValue kept 9, 3 and 4 in each property before the loop overwrote them with 77;
    // restore brings those back.
    root->restoreProjectValue();
    EXPECT_EQ(m_props[0]->toInt(), 9);
    EXPECT_EQ(m_props[1]->toInt(), 3);
    EXPECT_EQ(m_props[2]->toInt(), 4);
}

TEST_F(KvRegGroupValues, WriteToPropertyWithoutForceOnlyTouchesReadOnlyProperties)
{
    // Only the property of c is made read-only; the non-forced write copies the image's 0 into it
    // and leaves the editable properties of a and d as they were.
    m_props[1]->setEditable(false);
    auto root = makeTree();
    root->readBytes(QVector<quint8>(12, 0), 0, 12);
    root->writeToProperty(false);
    EXPECT_EQ(m_props[0]->toInt(), 0x1234);
    EXPECT_EQ(m_props[1]->toInt(), 0);
    EXPECT_EQ(m_props[2]->toInt(), 0x789abcde);
}

TEST_F(KvRegGroupValues, HtmlRowsNameMembersByPath)
{
    auto root = makeTree();
    KvCodeWriter writer(1000);
    root->writeHtmlRows(writer, QString());
    // Columns are type, path, size, absolute offset, host access and reset flag. The path starts
    // with the root's name because the prefix is empty, and b is RO because it has no property.
    EXPECT_EQ(writer.text(),
              QStringLiteral("<tr><td>uint16_t</td><td>root.a</td><td>2</td><td>0</td><td>RW</td>"
                             "<td>Y</td></tr>"
                             "<tr><td>uint8_t</td><td>root.b</td><td>1</td><td>2</td><td>RO</td>"
                             "<td>Y</td></tr>"
                             "<tr><td>uint8_t</td><td>root.n.c</td><td>1</td><td>4</td><td>RW</td>"
                             "<td>Y</td></tr>"
                             "<tr><td>uint32_t</td><td>root.n.d</td><td>4</td><td>8</td><td>RW</td>"
                             "<td>Y</td></tr>"));
}

// Host access: a RW, b RO, c RW (no reset), d RW.
class KvRegGroupChanges : public KvRegGroupValues
{
protected:
    // Clears the reset requirement of c, the first item of the nested group n at index 2.
    std::unique_ptr<KvRegTestGroup> makeMarkedTree()
    {
        auto root = makeTree();
        static_cast<KvRegGroup *>(root->items().at(2).get())
            ->items()
            .at(0)
            ->setResetRequired(false);
        return root;
    }

    // The current values as a byte image of the tree's size, padding left at 0.
    static QVector<quint8> imageOf(const KvRegItem &root)
    {
        QVector<quint8> image(int(root.size()), 0);
        root.writeBytes(image, 0, root.size());
        return image;
    }
};

TEST_F(KvRegGroupChanges, WithoutPreviousImageEveryRegisterIsMarked)
{
    auto root = makeMarkedTree();
    // The map is resized to the structure: 12 entries remain, and the padding entries 3 and 5-7
    // keep their old 7.
    QVector<int> map(30, 7);
    EXPECT_TRUE(root->changedBytes(true, map, {}));
    // Each byte of a writable register is 1 and of read-only b is 0; the call returns true because
    // a and d, which need a reset, are marked.
    EXPECT_EQ(map, (QVector<int> { 1, 1, 0, 7, 1, 7, 7, 7, 1, 1, 1, 1 }));

    // Without a permitted reset, registers that need one are masked.
    QVector<int> masked;
    // With no reset allowed, only c, which needs none, is marked; new entries start at 0, and
    // since nothing marked needs a reset the result is false.
    EXPECT_FALSE(root->changedBytes(false, masked, {}));
    EXPECT_EQ(masked, (QVector<int> { 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0 }));
}

TEST_F(KvRegGroupChanges, EqualPreviousImageMarksNothing)
{
    auto root = makeMarkedTree();
    QVector<int> map;
    // With an identical previous image nothing differs and every entry is 0.
    EXPECT_FALSE(root->changedBytes(true, map, imageOf(*root)));
    EXPECT_EQ(map, QVector<int>(12, 0));
}

TEST_F(KvRegGroupChanges, OnlyChangedRegistersAreMarked)
{
    auto root = makeMarkedTree();
    QVector<quint8> previous = imageOf(*root);
    // Byte 4 is c.
    previous[4] ^= 1; // c differs: no reset needed
    QVector<int> map;
    EXPECT_FALSE(root->changedBytes(true, map, previous));
    EXPECT_EQ(map, (QVector<int> { 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0 }));

    // Byte 1 is the high byte of a, which needs a reset, so the result turns true.
    previous[1] ^= 1; // a differs too: needs a reset
    map.clear();
    EXPECT_TRUE(root->changedBytes(true, map, previous));
    EXPECT_EQ(map, (QVector<int> { 1, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0 }));

    // Padding bytes are never compared.
    previous = imageOf(*root);
    // Byte 3 is padding between b and c.
    previous[3] = 0x55;
    map.clear();
    EXPECT_FALSE(root->changedBytes(true, map, previous));
    EXPECT_EQ(map, QVector<int>(12, 0));
}

TEST_F(KvRegGroupChanges, ShortPreviousImageCountsTheRestAsChanged)
{
    auto root = makeMarkedTree();
    // The previous image ends inside d: bytes 8 and 9 match but 10 and 11 are missing, so all four
    // bytes of d are marked and its reset requirement makes the result true.
    const QVector<quint8> previous = imageOf(*root).mid(0, 10);
    QVector<int> map;
    EXPECT_TRUE(root->changedBytes(true, map, previous));
    EXPECT_EQ(map, (QVector<int> { 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1 }));
}

// A map shorter than the structure gets the entries it has and no more.
TEST_F(KvRegGroupChanges, ShortMapIsNotOverrun)
{
    auto root = makeMarkedTree();
    QVector<int> map(5, 9);
    // markChangedBytes keeps the 5-entry map at its length: a gives 1 1, b gives 0, padding byte 3
    // keeps 9, c gives 1, and d falls outside.
    EXPECT_TRUE(root->markChangedBytes(true, map, {}));
    EXPECT_EQ(map, (QVector<int> { 1, 1, 0, 9, 1 }));
}

TEST(KvRegGroup, SetAccessReachesTheGroupAndItsDirectItems)
{
    KvRegTestGroup root([](KvRegTestGroup &g) {
        g.addRegister(1, QStringLiteral("a"));
        g.addItem(std::make_unique<KvRegTestGroup>(
            [](KvRegTestGroup &n) { n.addRegister(1, QStringLiteral("deep")); },
            QStringLiteral("n")));
    });
    // setAccess applies to the root and its direct items, the nested group included, but not to
    // that group's own register, which has no property and stays 0.
    root.setAccess(1);
    EXPECT_EQ(root.hostAccess(), 1);
    EXPECT_EQ(root.items().at(0)->hostAccess(), 1);
    EXPECT_EQ(root.items().at(1)->hostAccess(), 1);
    EXPECT_EQ(static_cast<KvRegGroup *>(root.items().at(1).get())->items().at(0)->hostAccess(), 0);
}

// An item counted on destruction, with an alignment of the test's choice.
class CountedItem : public KvRegister
{
public:
    // A 1-byte register whose alignment the test chooses, so a layout can be fed an alignment a
    // real 1-byte register would not report.
    CountedItem(int *destroyed, int alignment)
        : KvRegister(nullptr, 1, QStringLiteral("c")), m_destroyed(destroyed),
          m_alignment(alignment)
    { }
    // Counts through the pointer, so the int must outlive the item.
    ~CountedItem() override { ++*m_destroyed; }
    int alignment() const override { return m_alignment; }

private:
    int *m_destroyed;
    int m_alignment;
};

TEST(KvRegGroup, FailedConstructionDestroysTheItemsMadeSoFar)
{
    int destroyed = 0;
    try {
        // The 3-byte register throws while the builder runs inside the group's constructor; the
        // two items already added must still be destroyed.
        KvRegTestGroup group([&destroyed](KvRegTestGroup &g) {
            g.addItem(std::make_unique<CountedItem>(&destroyed, 1));
            g.addItem(std::make_unique<CountedItem>(&destroyed, 1));
            g.addRegister(3, QStringLiteral("bad"));
        });
        FAIL() << "a 3-byte register was accepted";
    } catch (const std::runtime_error &e) {
        EXPECT_STREQ(e.what(), "Unhandled register byte size");
    }
    EXPECT_EQ(destroyed, 2);
}

TEST(KvRegGroup, UnhandledAlignmentFailsTheLayout)
{
    int destroyed = 0;
    try {
        // An alignment of 8 fails the layout with the size-check message, not the byte-size one;
        // both added items are destroyed.
        KvRegTestGroup group([&destroyed](KvRegTestGroup &g) {
            g.addItem(std::make_unique<CountedItem>(&destroyed, 1));
            g.addItem(std::make_unique<CountedItem>(&destroyed, 8));
        });
        FAIL() << "an alignment of 8 was accepted";
    } catch (const std::runtime_error &e) {
        EXPECT_STREQ(e.what(), "Unhandled register size");
    }
    EXPECT_EQ(destroyed, 2);
}

TEST(KvRegGroup, DestroysItsItemsWithItself)
{
    int destroyed = 0;
    {
        // Destruction reaches nested groups: the counted item inside the inner group is counted
        // too, and nothing is counted before the scope ends.
        KvRegTestGroup group([&destroyed](KvRegTestGroup &g) {
            g.addItem(std::make_unique<CountedItem>(&destroyed, 1));
            g.addItem(std::make_unique<KvRegTestGroup>([&destroyed](KvRegTestGroup &n) {
                n.addItem(std::make_unique<CountedItem>(&destroyed, 2));
            }));
        });
        EXPECT_EQ(destroyed, 0);
    }
    EXPECT_EQ(destroyed, 2);
}

} // namespace
