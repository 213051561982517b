/*
 * Tests KvRegGroupList, a register group whose elements are subgroups indexed like an array.
 * TestList sets its name and calls initialize(), after which populate() has appended m_count
 * elements from newElement. Each element has a uint16_t threshold whose text is the element's
 * index, and a two-byte array. The tests check separators, size and alignment, then nest a list in
 * a root group. Inside the root they check the C initializer and the HTML rows, whose offsets come
 * after the root's one-byte register.
 */
#include "KvRegTestGroup.h"

#include "palpix/codegen/KvCodeWriter.h"
#include "palpix/codegen/KvRegArray.h"
#include "palpix/codegen/KvRegGroupList.h"

#include "common/KvTestUtil.h"

#include <gtest/gtest.h>

using namespace orvo::palpix;
using kvtest::KvRegTestGroup;

namespace {

// An element shaped like a small widget context: a threshold and a
// three-byte array.
std::unique_ptr<KvRegTestGroup> newElement(unsigned int marker)
{
    // marker is captured by value, so each element keeps its own threshold text after newElement
    // returns.
    return std::make_unique<KvRegTestGroup>([marker](KvRegTestGroup &g) {
        g.addRegister(2, QStringLiteral("fingerTh"))
            ->setValueText(QStringLiteral("%1u").arg(marker));
        // Two null properties make a two-element array of one byte each, which the initializer
        // writes as 0u, 0u.
        g.addItem(std::make_unique<KvRegArray>(nullptr,
                                               QVector<common::KvProperty *> { nullptr, nullptr },
                                               1, QStringLiteral("idacMod")));
    });
}

class TestList : public KvRegGroupList<KvRegTestGroup *>
{
public:
    // The name is set before initialize(), which fills the list from populate().
    TestList(int count) : KvRegGroupList(nullptr), m_count(count)
    {
        setName(QStringLiteral("widgetContext"));
        initialize();
    }

    void populate() override
    {
        for (int i = 0; i < m_count; ++i)
            append(newElement(unsigned(i)));
    }

private:
    int m_count;
};

// The list has no separator of its own. Each element has an empty name and the separator "[i].",
// so its paths read widgetContext[i].fingerTh. items() and elements() hold the same objects.
TEST(KvRegGroupList, ElementsAreIndexedThroughTheirSeparators)
{
    TestList list(4);
    EXPECT_EQ(list.count(), 4);
    EXPECT_TRUE(list.separator().isEmpty());
    ASSERT_EQ(list.elements().size(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(list.elements().at(i)->separator(), QStringLiteral("[%1].").arg(i));
        EXPECT_TRUE(list.elements().at(i)->name().isEmpty());
        EXPECT_EQ(list.items().at(i).get(), list.elements().at(i));
    }
    // Each element: u16 + 2 bytes = 4 bytes, alignment 2.
    EXPECT_EQ(list.size(), 16u);
    EXPECT_EQ(list.alignment(), 2);
}

// With no elements, the list takes 0 bytes and has the smallest alignment, 1.
TEST(KvRegGroupList, EmptyListTakesNoSpace)
{
    TestList list(0);
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.size(), 0u);
    EXPECT_EQ(list.alignment(), 1);
}

// configId takes offset 0. The list's 2-byte alignment puts element 0 at 2: fingerTh at 2, idacMod
// at 4 and 5. Element 1 starts at 6: fingerTh at 6, idacMod at 8 and 9.
TEST(KvRegGroupList, InitializerAndSummaryRowsInsideARoot)
{
    KvRegTestGroup root(
        [](KvRegTestGroup &g) {
            g.addRegister(1, QStringLiteral("configId"));
            g.addItem(std::make_unique<TestList>(2));
        },
        QStringLiteral("kv_palpix_tuner"));
    // The root's base is set before the rows are written, so the offsets are absolute from 0.
    root.setBaseOffset(0);

    KvCodeWriter text(1000);
    root.writeChildInitializers(text, 4);
    EXPECT_EQ(text.text(),
              QStringLiteral("    .configId = 0u,\n"
                             "    .widgetContext = {\n"
                             "        {\n"
                             "            .fingerTh = 0u,\n"
                             "            .idacMod = { 0u, 0u, },\n"
                             "        },\n"
                             "        {\n"
                             "            .fingerTh = 1u,\n"
                             "            .idacMod = { 0u, 0u, },\n"
                             "        },\n"
                             "    },\n"));

    KvCodeWriter rows(1000);
    // An empty prefix makes the root's own name, kv_palpix_tuner, the start of every path.
    root.writeHtmlRows(rows, QString());
    const QString html = rows.text();
    const QString row = QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td><td>%4</td>"
                                       "<td>RO</td><td>Y</td></tr>");
    EXPECT_EQ(html,
              row.arg(QStringLiteral("uint8_t"), QStringLiteral("kv_palpix_tuner.configId"),
                      QStringLiteral("1"), QStringLiteral("0"))
                  + row.arg(QStringLiteral("uint16_t"),
                            QStringLiteral("kv_palpix_tuner.widgetContext[0].fingerTh"),
                            QStringLiteral("2"), QStringLiteral("2"))
                  + row.arg(QStringLiteral("uint8_t"),
                            QStringLiteral("kv_palpix_tuner.widgetContext[0].idacMod[0]"),
                            QStringLiteral("1"), QStringLiteral("4"))
                  + row.arg(QStringLiteral("uint8_t"),
                            QStringLiteral("kv_palpix_tuner.widgetContext[0].idacMod[1]"),
                            QStringLiteral("1"), QStringLiteral("5"))
                  + row.arg(QStringLiteral("uint16_t"),
                            QStringLiteral("kv_palpix_tuner.widgetContext[1].fingerTh"),
                            QStringLiteral("2"), QStringLiteral("6"))
                  + row.arg(QStringLiteral("uint8_t"),
                            QStringLiteral("kv_palpix_tuner.widgetContext[1].idacMod[0]"),
                            QStringLiteral("1"), QStringLiteral("8"))
                  + row.arg(QStringLiteral("uint8_t"),
                            QStringLiteral("kv_palpix_tuner.widgetContext[1].idacMod[1]"),
                            QStringLiteral("1"), QStringLiteral("9")));
}

} // namespace
