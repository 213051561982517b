/*
 * Tests a single KvRegister: type, size and alignment derived from its byte size, host access
 * taken from its property's flags, the initializer line, little-endian byte exchange bounded by
 * the image, value exchange with its property, and its HTML summary row. A register's value starts
 * at 0 and changes through readFromProperty or readBytes; Loaded pairs a property with a register
 * and does the first of these.
 */
#include "palpix/codegen/KvRegister.h"
#include "palpix/codegen/KvCodeWriter.h"

#include "palpix/common/KvPropertyInt.h"

#include "common/KvTestUtil.h"

#include <memory>
#include <stdexcept>

#include <gtest/gtest.h>

using namespace orvo::palpix;
using orvo::palpix::common::KvPropertyInt;

namespace {

// For 0xffffffff the int is -1; the register is expected to give it back as unsigned.
std::unique_ptr<KvPropertyInt> intProperty(unsigned int value)
{
    auto property =
        std::make_unique<KvPropertyInt>(QStringLiteral("P"), QStringLiteral("P"), 0u, nullptr);
    property->setIntValue(int(value));
    return property;
}

// A register holding value, read from a property that the test keeps.
class Loaded
{
public:
    // m_property is declared first, so it exists before the register takes its pointer.
    Loaded(int byteSize, quint32 value)
        : m_property(intProperty(value)),
          m_register(m_property.get(), byteSize, QStringLiteral("r"))
    {
        // Construction leaves the value at 0, so it must be loaded here.
        m_register.readFromProperty();
    }
    KvRegister &operator*() { return m_register; }
    KvRegister *operator->() { return &m_register; }

private:
    std::unique_ptr<KvPropertyInt> m_property;
    KvRegister m_register;
};

TEST(KvRegister, Construction)
{
    auto property = intProperty(100);
    KvRegister reg(property.get(), 2, QStringLiteral("fingerTh"));
    EXPECT_EQ(reg.type(), QStringLiteral("uint16_t"));
    EXPECT_EQ(reg.size(), 2u);
    EXPECT_EQ(reg.alignment(), 2);
    EXPECT_EQ(reg.name(), QStringLiteral("fingerTh"));
    // The constructor does not read the property: the value is 0 though the property holds 100.
    EXPECT_EQ(reg.value(), 0u);
    EXPECT_EQ(reg.valueText(), QStringLiteral("0u"));
    EXPECT_TRUE(reg.resetRequired());
    EXPECT_FALSE(reg.isGroup());

    try {
        KvRegister bad(property.get(), 3, QStringLiteral("x"));
        FAIL() << "a 3-byte register was accepted";
    } catch (const std::runtime_error &e) {
        EXPECT_STREQ(e.what(), "Unhandled register byte size");
    }
}

// The host may write a register only through a visible, editable property.
TEST(KvRegister, HostAccessFollowsThePropertyFlags)
{
    auto property = intProperty(1);
    // Each temporary is built after the flag change; access is 1 only with a visible, editable
    // property and 0 without a property.
    EXPECT_EQ(KvRegister(property.get(), 1, QStringLiteral("a")).hostAccess(), 1);
    property->setEditable(false);
    EXPECT_EQ(KvRegister(property.get(), 1, QStringLiteral("a")).hostAccess(), 0);
    property->setEditable(true);
    property->setVisible(false);
    EXPECT_EQ(KvRegister(property.get(), 1, QStringLiteral("a")).hostAccess(), 0);
    EXPECT_EQ(KvRegister(nullptr, 1, QStringLiteral("a")).hostAccess(), 0);
}

TEST(KvRegister, InitializerLine)
{
    auto property = intProperty(100);
    KvRegister fingerTh(property.get(), 2, QStringLiteral("fingerTh"));
    // Without this the line would show 0u rather than 100u.
    fingerTh.readFromProperty();
    KvRegister callback(nullptr, 4, QStringLiteral("ptrSSCallback"));
    callback.setValueText(QStringLiteral("NULL"));
    KvRegister plain(nullptr, 1, QStringLiteral("initDone"));

    KvCodeWriter writer(1000);
    // The indent is the number of spaces before the dot.
    fingerTh.writeInitializer(writer, 8);
    callback.writeInitializer(writer, 4);
    plain.writeInitializer(writer, 0);
    EXPECT_EQ(writer.text(),
              QStringLiteral("        .fingerTh = 100u,\n"
                             "    .ptrSSCallback = NULL,\n"
                             ".initDone = 0u,\n"));
}

TEST(KvRegister, LargeValueTextIsUnsigned)
{
    EXPECT_EQ(Loaded(4, 0xffffffffu)->valueText(), QStringLiteral("4294967295u"));
}

TEST(KvRegister, ByteImageIsLittleEndian)
{
    Loaded reg(2, 0x1234);
    QVector<quint8> bytes(16, 0);
    // writeBytes(image, offset, count) returns the bytes written: low byte first at 10, neighbours
    // untouched.
    EXPECT_EQ(reg->writeBytes(bytes, 10, 2), 2u);
    EXPECT_EQ(bytes[10], 0x34);
    EXPECT_EQ(bytes[11], 0x12);
    EXPECT_EQ(bytes[9], 0);
    EXPECT_EQ(bytes[12], 0);

    KvRegister back(nullptr, 2, QStringLiteral("b"));
    EXPECT_EQ(back.readBytes(bytes, 10, 2), 2u);
    EXPECT_EQ(back.value(), 0x1234u);

    QVector<quint8> one(16, 0);
    EXPECT_EQ(reg->writeBytes(one, 10, 1), 1u);
    EXPECT_EQ(one[10], 0x34);
    EXPECT_EQ(one[11], 0);
    // A 1-byte read replaces the whole value, dropping the old high byte; the 0-byte read below
    // leaves 0.
    EXPECT_EQ(back.readBytes(bytes, 10, 1), 1u);
    EXPECT_EQ(back.value(), 0x34u);

    EXPECT_EQ(back.readBytes(bytes, 10, 0), 0u);
    EXPECT_EQ(back.value(), 0u);

    Loaded wide(4, 0xa1b2c3d4u);
    QVector<quint8> four(4, 0);
    EXPECT_EQ(wide->writeBytes(four, 0, 4), 4u);
    EXPECT_EQ(four, (QVector<quint8> { 0xd4, 0xc3, 0xb2, 0xa1 }));
}

// An image too short for the register is neither written nor read past its
// end; the count tells how many bytes were exchanged.
TEST(KvRegister, ShortImageIsNotOverrun)
{
    Loaded reg(4, 0x11223344u);
    QVector<quint8> bytes(6, 0);
    // Only bytes 4 and 5 fit, so the two low bytes 0x44 0x33 are written and 2 is returned; an
    // offset past the end writes nothing.
    EXPECT_EQ(reg->writeBytes(bytes, 4, 4), 2u);
    EXPECT_EQ(bytes, (QVector<quint8> { 0, 0, 0, 0, 0x44, 0x33 }));
    EXPECT_EQ(reg->writeBytes(bytes, 9, 4), 0u);

    KvRegister back(nullptr, 4, QStringLiteral("b"));
    // The two available bytes give 0x3344; the missing high bytes read as 0.
    EXPECT_EQ(back.readBytes(bytes, 4, 4), 2u);
    EXPECT_EQ(back.value(), 0x3344u);
}

TEST(KvRegister, ValueExchangeWithTheProperty)
{
    auto property = intProperty(7);
    KvRegister reg(property.get(), 1, QStringLiteral("r"));
    reg.readFromProperty();
    EXPECT_EQ(reg.value(), 7u);

    const QVector<quint8> image { 9 };
    // The register now holds 9 while the property still holds 7.
    reg.readBytes(image, 0, 1);

    // An editable property belongs to the user: only a forced write changes it.
    reg.writeToProperty(false);
    EXPECT_EQ(property->toInt(), 7);
    reg.writeToProperty(true);
    EXPECT_EQ(property->toInt(), 9);

    property->setIntValue(3);
    property->setEditable(false);
    // A read-only property is written even without force: 3 becomes 9.
    reg.writeToProperty(false);
    EXPECT_EQ(property->toInt(), 9);

    // Project values are the property's business; the register forwards.
    property->setIntValue(42);
    // storeProjectValue copies the property's current value into its project value;
    // restoreProjectValue copies it back.
    reg.storeProjectValue();
    EXPECT_EQ(property->projectValue().toUInt(), 42u);
    property->setIntValue(43);
    reg.restoreProjectValue();
    EXPECT_EQ(property->toInt(), 42);

    // Without a property every exchange is a no-op.
    KvRegister bare(nullptr, 2, QStringLiteral("bare"));
    bare.readBytes(QVector<quint8> { 5, 0 }, 0, 2);
    bare.readFromProperty();
    bare.writeToProperty(true);
    bare.storeProjectValue();
    bare.restoreProjectValue();
    // The value from readBytes survives the no-op exchanges.
    EXPECT_EQ(bare.value(), 5u);
}

TEST(KvRegister, HtmlRow)
{
    auto property = intProperty(1);
    KvRegister reg(property.get(), 2, QStringLiteral("fingerTh"));
    reg.setResetRequired(false);
    KvCodeWriter writer(1000);
    // The prefix is put before the name as given; the offset is 0 and the cleared reset flag shows
    // as N.
    reg.writeHtmlRows(writer, QStringLiteral("t.w[3]."));
    KvRegister ro(nullptr, 4, QStringLiteral("status"));
    // No property gives RO, and the default reset requirement shows as Y.
    ro.writeHtmlRows(writer, QString());
    EXPECT_EQ(writer.text(),
              QStringLiteral("<tr><td>uint16_t</td><td>t.w[3].fingerTh</td><td>2</td>"
                             "<td>0</td><td>RW</td><td>N</td></tr>"
                             "<tr><td>uint32_t</td><td>status</td><td>4</td>"
                             "<td>0</td><td>RO</td><td>Y</td></tr>"));
}

} // namespace
