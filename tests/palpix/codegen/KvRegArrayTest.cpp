/*
 * Tests KvRegArray, which presents a list of properties as one named array of registers with a
 * fixed element width. The fixture owns three integer properties valued 32, 0 and 0, and hands the
 * array raw pointers to them. Each test builds an array over those pointers, and may set its
 * access or base offset first. It then checks element names and offsets, the size and alignment,
 * the one-line initializer and the HTML summary rows.
 */
#include "palpix/codegen/KvRegArray.h"
#include "palpix/codegen/KvCodeWriter.h"
#include "palpix/codegen/KvRegister.h"

#include "palpix/common/KvPropertyInt.h"

#include "common/KvTestUtil.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

using namespace orvo::palpix;
using orvo::palpix::common::KvProperty;
using orvo::palpix::common::KvPropertyInt;

namespace {

class KvRegArrayTest : public ::testing::Test
{
protected:
    // m_props owns the properties; m_pointers holds the raw pointers given to the arrays, which
    // stay valid as long as the fixture exists.
    KvRegArrayTest()
    {
        for (unsigned int v : { 32u, 0u, 0u }) {
            m_props.push_back(std::make_unique<KvPropertyInt>(QStringLiteral("IDAC"),
                                                              QStringLiteral("IDAC"), 0u, nullptr));
            m_props.back()->setIntValue(int(v));
            m_pointers.append(m_props.back().get());
        }
    }

    std::vector<std::unique_ptr<KvPropertyInt>> m_props;
    QVector<KvProperty *> m_pointers;
};

// With width 1 and base 31, the elements are named [0] to [2] at offsets 31, 32 and 33. The size
// is 3 bytes and the alignment is 1.
TEST_F(KvRegArrayTest, ElementsAreConsecutiveRegistersNamedByIndex)
{
    KvRegArray array(nullptr, m_pointers, 1, QStringLiteral("idacMod"));
    array.setBaseOffset(31);
    EXPECT_EQ(array.name(), QStringLiteral("idacMod"));
    EXPECT_TRUE(array.separator().isEmpty());
    EXPECT_EQ(array.size(), 3u);
    EXPECT_EQ(array.alignment(), 1);
    ASSERT_EQ(array.items().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const auto *element = static_cast<const KvRegister *>(array.items().at(i).get());
        EXPECT_EQ(element->name(), QStringLiteral("[%1]").arg(i));
        EXPECT_EQ(element->offset(), quint64(31 + i));
        EXPECT_EQ(element->property(), m_pointers.at(i));
        // Elements start with the array's access, whatever their property says.
        EXPECT_EQ(element->hostAccess(), 0);
    }
}

// The initializer is indented by the given column count and lists each value with a u suffix and a
// trailing comma. An empty array gives "{ }" and size 0.
TEST_F(KvRegArrayTest, InitializerIsOneLine)
{
    KvRegArray array(nullptr, m_pointers, 1, QStringLiteral("idacMod"));
    KvCodeWriter writer(1000);
    array.writeInitializer(writer, 12);
    EXPECT_EQ(writer.text(), QStringLiteral("            .idacMod = { 32u, 0u, 0u, },\n"));

    KvRegArray empty(nullptr, {}, 1, QStringLiteral("none"));
    KvCodeWriter emptyWriter(1000);
    empty.writeInitializer(emptyWriter, 0);
    EXPECT_EQ(emptyWriter.text(), QStringLiteral(".none = { },\n"));
    EXPECT_EQ(empty.size(), 0u);
}

// With width 2 and base 4, the size is 6 and the elements sit at 4, 6 and 8 as uint16_t. Access 1
// prints as RW. Each path is the given prefix, the array name and the index.
TEST_F(KvRegArrayTest, AccessAndSummaryRows)
{
    KvRegArray array(nullptr, m_pointers, 2, QStringLiteral("w"));
    array.setAccess(1);
    array.setBaseOffset(4);
    EXPECT_EQ(array.size(), 6u);
    EXPECT_EQ(array.alignment(), 2);
    KvCodeWriter writer(1000);
    array.writeHtmlRows(writer, QStringLiteral("t.c[3]."));
    EXPECT_EQ(
        writer.text(),
        QStringLiteral("<tr><td>uint16_t</td><td>t.c[3].w[0]</td><td>2</td><td>4</td><td>RW</td>"
                       "<td>Y</td></tr>"
                       "<tr><td>uint16_t</td><td>t.c[3].w[1]</td><td>2</td><td>6</td><td>RW</td>"
                       "<td>Y</td></tr>"
                       "<tr><td>uint16_t</td><td>t.c[3].w[2]</td><td>2</td><td>8</td><td>RW</td>"
                       "<td>Y</td></tr>"));
}

} // namespace
