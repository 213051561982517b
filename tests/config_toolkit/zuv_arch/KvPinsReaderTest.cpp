// The pins file: pads and packages with every field, the text order of the
// maps, pin-name normalisation, the last-wins lists, every failure with its
// position, containers, and what the schema refuses that the reader takes.
#include "config_toolkit/zuv_arch/KvPinsReader.h"

#include "common/KvDataReaderChecks.h"
#include "common/KvLocationText.h"
#include "common/KvTestUtil.h"

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sstream>

using namespace orvo::config_toolkit;
using namespace orvo::config_toolkit::devicedb;
using namespace orvo::config_toolkit::zuv_arch;

namespace {

QString pinsFixture(const char *name)
{
    return kvtest::dataPath(QStringLiteral("zuv_arch/pins/") + QString::fromUtf8(name));
}

const QString die1Pins = kvtest::dataPath(
    QStringLiteral("devicesupport/sdk/libraries/zuv-1.2/zuv/devices/fam1/die1/pins.kvdata"));

// The key name of a value, or the number when no key has it.
QString pinsKeyOf(const QMetaEnum &metaEnum, int value)
{
    const char *key = metaEnum.valueToKey(value);
    return key ? QString::fromLatin1(key) : QString::number(value);
}

// "{TYPE sel define block,inst,signal,wire,connectionIndex}"
QString pinsDump(const KvHwPadFunction &f)
{
    const KvHwLocationName &l = f.location;
    return QStringLiteral("{%1 %2 %3 %4}")
        .arg(pinsKeyOf(KvHwPadFunction::functionTypeMetaEnum(), f.type))
        .arg(f.sel)
        .arg(f.define, kvtest::locationText(l));
}

// "name #number TYPE port/portPin supply {function} ..."
QString pinsDump(const KvHwPad &p)
{
    QString out = QStringLiteral("%1 #%2 %3 %4/%5 %6")
                      .arg(p.name)
                      .arg(p.number)
                      .arg(pinsKeyOf(KvHwPad::padTypeMetaEnum(), p.type))
                      .arg(p.port)
                      .arg(p.portPin)
                      .arg(p.ioSupply);
    for (const auto &f : p.functions)
        out += QLatin1Char(' ') + pinsDump(f);
    return out;
}

// "name LAYOUT XxY: position|label name=pad,pad; ..."
QString pinsDump(const KvHwPinPackage &p)
{
    QStringList pins;
    for (const auto &pin : p.pins) {
        QStringList pads;
        for (const auto &pad : pin.pads)
            pads << pad;
        pins << QStringLiteral("%1|%2 %3=%4")
                    .arg(pin.position, pin.label, pin.name, pads.join(QLatin1Char(',')));
    }
    return QStringLiteral("%1 %2 %3x%4: %5")
        .arg(p.name, pinsKeyOf(KvHwPinPackage::layoutTypeMetaEnum(), p.layout))
        .arg(p.x)
        .arg(p.y)
        .arg(pins.join(QLatin1String("; ")));
}

// One line per pad, then one per package, each map in its own order; a map
// key that differs from the record's name shows as "key->".
QString pinsDump(const KvHwPins &pins)
{
    QStringList lines;
    for (const auto &p : pins.pads)
        lines << (p.first == p.second.name ? QString() : p.first + QLatin1String("->"))
                + pinsDump(p.second);
    for (const auto &p : pins.packages)
        lines << (p.first == p.second.name ? QString() : p.first + QLatin1String("->"))
                + pinsDump(p.second);
    return lines.join(QLatin1Char('\n'));
}

// die1's pins file, read by hand: pads in text order of their names (VDDD
// before VSS), packages likewise (CSP6 before QFN32), pins in file order.
const char *const die1PinsDump =
    "P0.0 #10 GPIO 0/0 VDDD {WOX 8 P0_0_UART_RX uart,0,rx,0,-1} "
    "{ANALOG 0 P0_0_SENSE sense,0,sns,0,3}\n"
    "P0.1 #11 GPIO 0/1 VDDD {WOX 8 P0_1_UART_TX uart,1,tx,2,-1}\n"
    "P1.0 #20 SENSEIO 1/0 VDDA\n"
    "VDDD #0 PWR -1/-1 VDDD\n"
    "VSS #1 GND -1/-1 VSS\n"
    "XRES #2 DEDICATED -1/-1 VDDD\n"
    "CSP6 GRID 3x2: A1|A1 P0[1]=P0.1; A2|A2 VDDD=VDDD; B1|B1 VSS=VSS,XRES\n"
    "QFN32 PERIMETER_4_SIDE_OUTER 8x8: 1|1 P0[0]=P0.0; 2|2 P0[1]=P0.1; 3|3 P1[0]=P1.0; "
    "4|4 XRES=XRES; 5|5 VDDD=VDDD; EPAD|EPAD VSS=VSS";

TEST(Pins, FixtureReadsEveryField)
{
    for (bool validate : { false, true }) {
        const auto r = readPins(die1Pins, validate);
        ASSERT_TRUE(r.hasValue()) << r.error().message().toStdString();
        EXPECT_EQ(pinsDump(*r.value()), QString::fromUtf8(die1PinsDump)) << validate;
    }
}

TEST(Pins, FileAroundTheXmlAsEveryDataFile)
{
    kvtest::expectFileFrameOfReader(
        readPins, [](const KvHwPins &p) { return pinsDump(p); }, kvtest::readAll(die1Pins),
        QStringLiteral("pins.kvdata"));
}

TEST(Pins, NewRecordsHoldTheirDefaults)
{
    EXPECT_EQ(pinsDump(KvHwPad()), QStringLiteral(" #0 PWR -1/-1 "));
    EXPECT_EQ(pinsDump(KvHwPadFunction()), QStringLiteral("{WOX 0  ,0,,0,-1}"));
    EXPECT_EQ(pinsDump(KvHwPinPackage()), QStringLiteral(" PERIMETER_4_SIDE_OUTER 0x0: "));
    const KvHwPackagePin pin;
    EXPECT_TRUE(pin.position.isEmpty() && pin.name.isEmpty() && pin.label.isEmpty());
    EXPECT_TRUE(pin.pads.empty());
}

// --- the enums: keys and values as the files spell them ----------------------------

struct EnumTable
{
    const QMetaEnum &(*metaEnum)();
    const char *name;
    std::vector<const char *> keys; // value = index
};

class PinsEnum : public ::testing::TestWithParam<EnumTable>
{
};

TEST_P(PinsEnum, KeysInValueOrder)
{
    const QMetaEnum &e = GetParam().metaEnum();
    ASSERT_TRUE(e.isValid());
    EXPECT_STREQ(e.name(), GetParam().name);
    ASSERT_EQ(size_t(e.keyCount()), GetParam().keys.size());
    for (int i = 0; i < e.keyCount(); ++i) {
        EXPECT_STREQ(e.key(i), GetParam().keys[size_t(i)]);
        EXPECT_EQ(e.value(i), i);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tables, PinsEnum,
    ::testing::Values(
        EnumTable { KvHwPad::padTypeMetaEnum,
                    "PadType",
                    { "PWR", "GND", "DEDICATED", "UNKNOWN", "SENSEIO", "GPIO", "GPIO_HV", "HSIO",
                      "OVTIO", "SIO", "AUX", "GPIO_5V", "GPIO_5V_SMC" } },
        EnumTable { KvHwPadFunction::functionTypeMetaEnum,
                    "FunctionType",
                    { "WOX", "ANALOG", "AUX", "HV", "GATEIO", "PELRA" } },
        EnumTable { KvHwPinPackage::layoutTypeMetaEnum,
                    "LayoutType",
                    { "PERIMETER_4_SIDE_OUTER", "PERIMETER_4_SIDE_INNER", "PERIMETER_2_SIDE_OUTER",
                      "PERIMETER_2_SIDE_INNER", "GRID", "SPECIAL_CASE" } }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(PinsEnumRecords, RegisteredWithTheirRecords)
{
    EXPECT_EQ(QMetaEnum::fromType<KvHwPad::PadType>().enclosingMetaObject(),
              &KvHwPad::staticMetaObject);
    EXPECT_EQ(QMetaEnum::fromType<KvHwPinPackage::LayoutType>().enclosingMetaObject(),
              &KvHwPinPackage::staticMetaObject);
}

TEST(PinsEnumRecords, FunctionTypePrintsItsKeyOrItsNumber)
{
    std::ostringstream out;
    // 7 names no type but lies within the enumeration's range (its values
    // fit in three bits): a larger number would itself be undefined.
    out << KvHwPadFunction::FunctionType(4) << ' ' << KvHwPadFunction::FunctionType(7);
    EXPECT_EQ(out.str(), "GATEIO 7");
}

// --- edge cases read from small documents -------------------------------------------

QByteArray pins(const QByteArray &pads, const QByteArray &packages = QByteArray())
{
    return "<Pins xml_version='1'><Pads>" + pads + "</Pads><Packages>" + packages
        + "</Packages></Pins>";
}

struct PinsReadCase
{
    const char *title;
    QByteArray content;
    const char *expected;
};

class PinsRead : public ::testing::TestWithParam<PinsReadCase>
{
};

TEST_P(PinsRead, GivesThePins)
{
    QTemporaryDir tmp;
    const auto r = readPins(
        kvtest::writeTempFile(tmp, QStringLiteral("pins.kvdata"), GetParam().content), false);
    ASSERT_TRUE(r.hasValue()) << r.error().message().toStdString();
    EXPECT_EQ(pinsDump(*r.value()), QString::fromUtf8(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PinsRead,
    ::testing::Values(
        // Missing or non-numeric numbers: 0, and -1 for port and port pin.
        PinsReadCase { "NumbersThatDoNotConvert",
                       pins("<Pad number='x' name='A' type='GPIO_5V_SMC' io_supply='V'/>"
                            "<Pad name='B' type='UNKNOWN' io_supply='V' port='a' port_pin=''/>"
                            "<Pad number='007' name='C' type='HSIO' io_supply='V' port='3'/>"),
                       "A #0 GPIO_5V_SMC -1/-1 V\nB #0 UNKNOWN -1/-1 V\nC #7 HSIO 3/-1 V" },
        // Text order of the names, not file order; functions in file order,
        // only direct children, with their signal attributes.
        PinsReadCase { "PadsInTextOrderFunctionsInFileOrder",
                       pins("<Pad number='2' name='P2' type='GPIO' io_supply='V'/>"
                            "<Pad number='10' name='P10' type='PWR' io_supply='V'>"
                            "<Other><FixedFunction type='bad'/></Other>"
                            "<FixedFunction type='GATEIO' sel='y' define='d' block='b' inst='007' "
                            "signal='s' wire='-1' connectionIndex=''/>"
                            "<FixedFunction type='PELRA' sel='2' define='e' block='c' inst='1' "
                            "signal='t' wire='2' connectionIndex='5'><Inner/></FixedFunction>"
                            "</Pad>"),
                       "P10 #10 PWR -1/-1 V {GATEIO 0 d b,7,s,-1,-1} {PELRA 2 e c,1,t,2,5}\n"
                       "P2 #2 GPIO -1/-1 V" },
        // Packages before pads, a second Pads replacing the first, other
        // elements skipped with their content wherever they stand.
        PinsReadCase {
            "ListsInAnyOrderLastWins",
            "<Pins xml_version='1'><Packages>"
            "<Package name='B' layout='GRID' x='10' y='10'/>"
            "<Package name='A' layout='SPECIAL_CASE' x='q' y='2'><Junk><Pin/></Junk>"
            "<Pin position='1' name='X'><Pad number='1' name='p1'/><Other name='o'/>"
            "<Pad name='p2'><Inner/></Pad><Pad/></Pin></Package></Packages>"
            "<Pads><Pad number='1' name='first' type='GND' io_supply='V'/></Pads>"
            "<Unknown><Pads><Pad name='bad' type='bad'/></Pads></Unknown>"
            "<Pads><Other/><Pad number='2' name='second' type='AUX' io_supply='V'/></Pads>"
            "</Pins>",
            "second #2 AUX -1/-1 V\n"
            "A SPECIAL_CASE 0x2: 1|1 X=p1,p2,\n"
            "B GRID 10x10: " },
        // No cross-checks: pins may name unknown pads and share a position.
        PinsReadCase { "NoCrossChecks",
                       pins("",
                            "<Package name='Q' layout='PERIMETER_2_SIDE_INNER' x='1' y='4'>"
                            "<Pin position='1' name='N1'><Pad name='nowhere'/></Pin>"
                            "<Pin position='1' name='N2'/></Package>"),
                       "Q PERIMETER_2_SIDE_INNER 1x4: 1|1 N1=nowhere; 1|1 N2=" },
        PinsReadCase { "EmptyRootHasNoPadsOrPackages", "<Pins xml_version='0'/>", "" }),
    [](const auto &info) { return std::string(info.param.title); });

struct PinNameCase
{
    const char *title;
    const char *written;
    const char *stored;
};

class PackagePinName : public ::testing::TestWithParam<PinNameCase>
{
};

TEST_P(PackagePinName, IsNormalised)
{
    QTemporaryDir tmp;
    const auto r = readPins(kvtest::writeTempFile(tmp, QStringLiteral("pins.kvdata"),
                                                  pins("",
                                                       QByteArray("<Package name='Q' "
                                                                  "layout='GRID' x='1' y='1'>"
                                                                  "<Pin position='A1' name='")
                                                           + GetParam().written + "'/></Package>")),
                            false);
    ASSERT_TRUE(r.hasValue()) << r.error().message().toStdString();
    ASSERT_EQ(r.value()->packages.at("Q").pins.size(), 1u);
    EXPECT_EQ(r.value()->packages.at("Q").pins[0].name, QString::fromUtf8(GetParam().stored));
}

INSTANTIATE_TEST_SUITE_P(Cases, PackagePinName,
                         ::testing::Values(PinNameCase { "PortPin", "P0.1", "P0[1]" },
                                           PinNameCase { "LeadingZero", "P6.03", "P6[3]" },
                                           PinNameCase { "NoDot", "VDDD", "VDDD" },
                                           PinNameCase { "ThreeParts", "P1.2.3", "P1.2.3" },
                                           PinNameCase { "EmptySecondPart", "P1.", "P1." },
                                           PinNameCase { "SecondPartNoNumber", "A.B", "A.B" },
                                           PinNameCase { "EmptyFirstPart", ".5", "[5]" }),
                         [](const auto &info) { return std::string(info.param.title); });

// --- failures, one fixture each; positions counted by hand ---------------------------

using FailureCase = kvtest::ReaderFailureCase;

class PinsFailure : public ::testing::TestWithParam<FailureCase>
{
};

TEST_P(PinsFailure, FailsWholeAtThePositionOfTheFault)
{
    const QString path = pinsFixture(GetParam().file);
    kvtest::expectReadFailure(
        readPins(path, false), [](const auto &r) { return pinsDump(r); }, path, GetParam());
}

// Lines count from 1, columns are the characters consumed on the line: a
// fault raised on an element stops at the end of its start tag; a duplicate
// is raised once the element has been read to its end tag.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, PinsFailure,
    ::testing::Values(
        FailureCase { "other_root.xml", 1, 22, "Unrecognized element pins" },
        // The bad pad type below is never reached.
        FailureCase { "version_2.xml", 1, 22, "Unsupported version 2" },
        FailureCase { "version_missing.xml", 1, 6, "Unsupported version " },
        FailureCase { "duplicate_pad.xml", 6, 6, "Duplicate pad P0.0" },
        // The second pad's type is bad too: the duplicate is raised last and
        // is the one reported, where the type failed.
        FailureCase { "duplicate_pad_bad_type.xml", 4, 64, "Duplicate pad P0.0" },
        FailureCase { "pad_type_case.xml", 3, 63, "Unrecognized pad type gpio" },
        FailureCase { "pad_type_missing.xml", 3, 51, "Unrecognized pad type " },
        FailureCase { "fixed_function_type.xml", 4, 85, "Unrecognized FixedFunction type Wox" },
        FailureCase { "fixed_function_no_wire.xml", 5, 76, "Expected signal attributes" },
        FailureCase { "fixed_function_bad_index.xml", 4, 106, "Expected signal attributes" },
        FailureCase { "duplicate_package.xml", 8, 10, "Duplicate package QFN" },
        FailureCase { "layout_type.xml", 3, 46, "Unrecognized layout type grid" },
        FailureCase { "tag_mismatch.xml", 4, 7, "Opening and ending tag mismatch." },
        FailureCase { "truncated.xml", 3, 0, "Premature end of document." },
        FailureCase { "empty.xml", 1, 0, "Premature end of document." }),
    [](const auto &info) {
        std::string name = info.param.file;
        return name.substr(0, name.find('.'));
    });

// --- what the schema refuses --------------------------------------------------------

TEST(PinsSchema, MinimalFileValidates)
{
    const auto r = readPins(pinsFixture("valid_minimal.xml"), true);
    ASSERT_TRUE(r.hasValue()) << r.error().message().toStdString();
    EXPECT_EQ(pinsDump(*r.value()),
              QStringLiteral("P0.0 #1 GPIO -1/-1 V\nQFN GRID 1x1: 1|1 P0[0]=P0.0"));
}

// Each fixture breaks only the schema ("Packages" before "Pads", a negative
// wire); the reader takes both unvalidated.
TEST(PinsSchema, RefusesWhatTheReaderTakes)
{
    for (const char *file : { "packages_first.xml", "negative_wire.xml" }) {
        const auto validated = readPins(pinsFixture(file), true);
        ASSERT_FALSE(validated.hasValue()) << file;
        EXPECT_EQ(validated.error().code, -1);
        EXPECT_TRUE(
            validated.error().message().startsWith(QStringLiteral("schema validation failed: \n")))
            << validated.error().message().toStdString();
        const auto plain = readPins(pinsFixture(file), false);
        ASSERT_TRUE(plain.hasValue()) << plain.error().message().toStdString();
        EXPECT_EQ(plain.value()->pads.size(), 1u) << file;
        EXPECT_EQ(plain.value()->packages.size(), 1u) << file;
    }
}

} // namespace
