// The module package file: external and internal pins with every field, the
// first-wins and last-wins rules of its two maps, its own unpositioned
// errors next to the positioned XML and signal-attribute errors, its open
// text, containers, and what the schema refuses that the reader takes.
#include "config_toolkit/zuv_arch/KvModulePackageReader.h"

#include "common/KvDataReaderChecks.h"
#include "common/KvLocationText.h"
#include "common/KvTestUtil.h"

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

using namespace orvo::config_toolkit;
using namespace orvo::config_toolkit::devicedb;
using namespace orvo::config_toolkit::zuv_arch;
using namespace orvo::config_toolkit::zuv_orvo;

namespace {

// Builds the path of a module fixture under "zuv_arch/module/". The name is appended as UTF-8 with
// no separator added.
QString modulePackageFixture(const char *name)
{
    return kvtest::dataPath(QStringLiteral("zuv_arch/module/") + QString::fromUtf8(name));
}

// die1's packed module file in the mini library, shared by the field test and the container test.
const QString die1Module = kvtest::dataPath(
    QStringLiteral("devicesupport/sdk/libraries/zuv-1.2/zuv/devices/fam1/die1/mod40.kvdata"));

// Turns an enum value into its Qt meta-enum key. A value without a key falls back to its number,
// so an unexpected value still shows in a dump instead of crashing it.
QString modulePackageKeyOf(const QMetaEnum &metaEnum, int value)
{
    const char *key = metaEnum.valueToKey(value);
    return key ? QString::fromLatin1(key) : QString::number(value);
}

QString joined(const std::vector<QString> &texts)
{
    // Joins with commas. An empty vector gives an empty text, hence "pads=[]", and an empty entry
    // shows as two adjacent commas, as in "B1,,B1".
    return QStringList(texts.begin(), texts.end()).join(QLatin1Char(','));
}

// "position|label name pads=[..] inner=[..] CONNECTION|-"
QString modulePackageDump(const KvHwModuleExternalPin &p)
{
    // The connection key is printed even when hasModuleConnection is false, with "-" in front.
    // This tells a pin without a connection apart from one that names the same pad type.
    return QStringLiteral("%1|%2 %3 pads=[%4] inner=[%5] %6")
        .arg(p.position, p.label, p.name, joined(p.pads), joined(p.innerPins),
             (p.hasModuleConnection ? QString() : QStringLiteral("-"))
                 + modulePackageKeyOf(KvHwPad::padTypeMetaEnum(), p.moduleConnection));
}

// The header line, then the external pins by position text and the internal
// pins in the order of their signal attributes (the maps themselves have
// none); an external pin filed under another key shows as "key->".
QString modulePackageDump(const KvHwModulePinPackage &m)
{
    QStringList lines;
    // The chained arg calls fill the lowest remaining markers in turn, so m.x lands in %4 and m.y
    // in %5. A package read from "x='wide' y='-4'" therefore dumps as "0x-4".
    lines << QStringLiteral("%1 in %2 %3 %4x%5")
                 .arg(m.name, m.innerPackage,
                      modulePackageKeyOf(KvHwPinPackage::layoutTypeMetaEnum(), m.layout))
                 .arg(m.x)
                 .arg(m.y);
    // Positions are sorted as text, so a key "10" would come before "2". The shown cases use
    // single digits.
    QStringList positions = m.externalPins.keys();
    positions.sort();
    for (const QString &position : positions) {
        const KvHwModuleExternalPin &pin = m.externalPins.value(position);
        // The arrow appears only when the pin's own position differs from the key it is filed
        // under. None of the shown expectations contain one.
        lines << (position == pin.position ? QString() : position + QLatin1String("->"))
                + modulePackageDump(pin);
    }
    // Keys are copied out and sorted with KvHwLocationName's operator<. kvtest::locationText
    // prints each as block, inst, signal, wire and connection index, with -1 when no index was
    // given.
    std::vector<KvHwLocationName> keys(m.internalPins.keyBegin(), m.internalPins.keyEnd());
    std::sort(keys.begin(), keys.end());
    for (const KvHwLocationName &s : keys) {
        lines << QStringLiteral("%1 inner=[%2]")
                     .arg(kvtest::locationText(s))
                     .arg(joined(m.internalPins.value(s)));
    }
    return lines.join(QLatin1Char('\n'));
}

// die1's module file, read by hand: a "-" before the connection marks a pin
// without one (GND stands in); "P0.1" keeps its dot.
const char *const die1ModuleDump = "MOD40 in CSP6 PERIMETER_2_SIDE_OUTER 4x2\n"
                                   "1|1 VDD pads=[] inner=[A2] PWR\n"
                                   "2|2 GND pads=[] inner=[B1] GND\n"
                                   "3|3 P0.1 pads=[] inner=[A1] -GND\n"
                                   "4|4 RST pads=[] inner=[B1,A2] DEDICATED\n"
                                   "sense,0,sns,0,3 inner=[A2,B1]\n"
                                   "uart,1,tx,2,-1 inner=[A1]";

// Equal dumps in both modes show the schema accepts die1's module file and validation changes
// nothing read.
TEST(ModulePackage, FixtureReadsEveryField)
{
    for (bool validate : { false, true }) {
        const auto r = readModulePackage(die1Module, validate);
        ASSERT_TRUE(r.hasValue()) << r.error().message().toStdString();
        EXPECT_EQ(modulePackageDump(*r.value()), QString::fromUtf8(die1ModuleDump)) << validate;
    }
}

// The container as for every data file, but the open failure has this
// file's own text.
TEST(ModulePackage, FileAroundTheXml)
{
    // Mirrors the IP container test: a packed copy reads unvalidated but fails validation, and a
    // half-cut gzip stream fails to decompress with only the path in the text.
    QTemporaryDir tmp;
    const QByteArray plain = kvtest::readAll(die1Module);
    const QString packedPath =
        kvtest::writeTempFile(tmp, QStringLiteral("module.kvdata"), kvtest::containerOf(plain));
    const auto packed = readModulePackage(packedPath, false);
    ASSERT_TRUE(packed.hasValue()) << packed.error().message().toStdString();
    EXPECT_EQ(modulePackageDump(*packed.value()), QString::fromUtf8(die1ModuleDump));
    const auto validated = readModulePackage(packedPath, true);
    ASSERT_FALSE(validated.hasValue());
    EXPECT_EQ(validated.error().code, -1);
    EXPECT_TRUE(
        validated.error().message().startsWith(QStringLiteral("schema validation failed: \n")))
        << validated.error().message().toStdString();

    QByteArray cut = kvtest::gzipOf(plain);
    cut.chop(cut.size() / 2);
    const QString cutPath =
        kvtest::writeTempFile(tmp, QStringLiteral("cut.kvdata"), kvtest::containerOfStream(cut));
    const auto broken = readModulePackage(cutPath, false);
    ASSERT_FALSE(broken.hasValue());
    EXPECT_EQ(broken.error().code, -1);
    EXPECT_EQ(broken.error().message(),
              QStringLiteral("%1: File failed to decompress.").arg(cutPath));

    const QString missing = tmp.filePath(QStringLiteral("missing.kvdata"));
    const auto none = readModulePackage(missing, false);
    ASSERT_FALSE(none.hasValue());
    EXPECT_EQ(none.error().code, -1);
    // The module reader's own open text puts the path between "Could not open file " and " : No
    // such file or directory". It differs from the IP reader's "Could not open file: " form.
    EXPECT_EQ(none.error().message(),
              QStringLiteral("Could not open file %1 : No such file or directory").arg(missing));
}

// A default pin has empty position, label and name, so its line starts with "|" and has two spaces
// before "pads". The default package has layout PERIMETER_4_SIDE_OUTER and extent 0x0.
TEST(ModulePackage, NewExternalPinHasNoConnection)
{
    EXPECT_EQ(modulePackageDump(KvHwModuleExternalPin()),
              QStringLiteral("|  pads=[] inner=[] -GND"));
    EXPECT_EQ(modulePackageDump(KvHwModulePinPackage()),
              QStringLiteral(" in  PERIMETER_4_SIDE_OUTER 0x0"));
}

// --- edge cases read from small documents -------------------------------------------

QByteArray module(const QByteArray &pins, const QByteArray &root = "layout='GRID' x='2' y='3'")
{
    // The root is named M with inner package I. The root attributes default to GRID at x 2, y 3
    // with no xml_version, and the pins are inserted raw.
    return "<ModulePackage name='M' innerPackage='I' " + root + ">" + pins + "</ModulePackage>";
}

// No label attribute is written, yet the expected dumps show the label equal to the position. The
// inner argument replaces the whole child list, by default one InnerPin at A1.
QByteArray external(const char *position, const char *name, const QByteArray &more = QByteArray(),
                    const QByteArray &inner = "<InnerPin position='A1'/>")
{
    return QByteArray("<ExternalPin name='") + name + "' position='" + position + "' " + more + ">"
        + inner + "</ExternalPin>";
}

struct ModulePackageReadCase
{
    const char *title;
    QByteArray content;
    const char *expected;
};

class ModulePackageRead : public ::testing::TestWithParam<ModulePackageReadCase>
{
};

// Plain XML saved under a .kvdata name still reads here. Validation is off, so the schema-breaking
// GPIO connection and the child order are accepted.
TEST_P(ModulePackageRead, GivesThePackage)
{
    QTemporaryDir tmp;
    const auto r = readModulePackage(
        kvtest::writeTempFile(tmp, QStringLiteral("module.kvdata"), GetParam().content), false);
    ASSERT_TRUE(r.hasValue()) << r.error().message().toStdString();
    EXPECT_EQ(modulePackageDump(*r.value()), QString::fromUtf8(GetParam().expected));
}

// Taken from these cases: external pins keep the first pin of a position, while internal pins keep
// the last of an equal key. inst "00" matches "0", so the third pin replaces the first, while
// connectionIndex 0 stays apart from an absent index. An InnerPin without a position adds an empty
// entry, and InnerPins inside unknown elements are skipped.
INSTANTIATE_TEST_SUITE_P(
    Cases, ModulePackageRead,
    ::testing::Values(
        ModulePackageReadCase { "NoChildrenNoVersion", module(""), "M in I GRID 2x3" },
        ModulePackageReadCase { "AnyVersionLoads",
                                module("", "layout='GRID' x='2' y='3' xml_version='7'"),
                                "M in I GRID 2x3" },
        ModulePackageReadCase { "ExtentMissingOrNoNumberIsZeroNegativeKept",
                                module("", "layout='SPECIAL_CASE' x='wide' y='-4'"),
                                "M in I SPECIAL_CASE 0x-4" },
        // Of two pins at one position the first stays whole.
        ModulePackageReadCase {
            "FirstExternalPinOfAPositionStays",
            module(external("1", "A", "moduleConnection='PWR'")
                   + external("1", "B", "moduleConnection='GND'", "<InnerPin position='B2'/>")),
            "M in I GRID 2x3\n1|1 A pads=[] inner=[A1] PWR" },
        ModulePackageReadCase { "ConnectionAbsentOrEmptyIsNoneAnyPadTypeKeyTaken",
                                module(external("1", "A")
                                       + external("2", "B", "moduleConnection=''")
                                       + external("3", "C", "moduleConnection='DEDICATED'")
                                       + external("4", "D", "moduleConnection='GPIO'")),
                                "M in I GRID 2x3\n"
                                "1|1 A pads=[] inner=[A1] -GND\n"
                                "2|2 B pads=[] inner=[A1] -GND\n"
                                "3|3 C pads=[] inner=[A1] DEDICATED\n"
                                "4|4 D pads=[] inner=[A1] GPIO" },
        ModulePackageReadCase { "NumberIgnoredNameAsWritten",
                                module(external("5", "P6.3", "number='x9'")),
                                "M in I GRID 2x3\n5|5 P6.3 pads=[] inner=[A1]"
                                " -GND" },
        ModulePackageReadCase {
            "InnerPinsInFileOrderOthersSkipped",
            module(external("1", "A", "",
                            "<InnerPin position='B1'/><Other><InnerPin position='X'/>"
                            "</Other><InnerPin/><InnerPin position='B1'><Inner/></InnerPin>")),
            "M in I GRID 2x3\n1|1 A pads=[] inner=[B1,,B1] -GND" },
        // The same five values: one entry, the later pin's positions.
        ModulePackageReadCase {
            "LaterInternalPinOfASignalReplaces",
            module("<InternalPin block='b' inst='0' signal='s' wire='1'>"
                   "<InnerPin position='A1'/></InternalPin>"
                   "<InternalPin block='b' inst='0' signal='s' wire='1' connectionIndex='0'>"
                   "<InnerPin position='C1'/></InternalPin>"
                   "<InternalPin block='b' inst='00' signal='s' wire='1'>"
                   "<InnerPin position='A2'/><InnerPin position='A3'/></InternalPin>"),
            "M in I GRID 2x3\nb,0,s,1,-1 inner=[A2,A3]\nb,0,s,1,0 inner=[C1]" },
        ModulePackageReadCase {
            "ChildrenInAnyOrderUnknownSkipped",
            module("<InternalPin block='b' inst='1' signal='s' wire='0'>"
                   "<InnerPin position='A1'/></InternalPin><Note>"
                   + external("9", "Z", "moduleConnection='bad'") + "</Note>" + external("2", "B")),
            "M in I GRID 2x3\n2|2 B pads=[] inner=[A1] -GND\nb,1,s,0,-1 inner=[A1]" }),
    [](const auto &info) { return std::string(info.param.title); });

// --- failures ----------------------------------------------------------------------

using FailureCase = kvtest::ReaderFailureCase;

// kvtest::ReaderFailureCase takes file, line, column and text, in the initializer order used
// below. A zero line means an unpositioned message.
class ModulePackageFailure : public ::testing::TestWithParam<FailureCase>
{
};

TEST_P(ModulePackageFailure, FailsWhole)
{
    const QString path = modulePackageFixture(GetParam().file);
    // The read is unvalidated. The lambda gives expectReadFailure a way to dump a package that was
    // read when failure was expected.
    kvtest::expectReadFailure(
        readModulePackage(path, false), [](const auto &r) { return modulePackageDump(r); }, path,
        GetParam());
}

// Positions as for every data file: the end of the start tag of the element
// at fault, or where the XML broke.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, ModulePackageFailure,
    ::testing::Values(
        // The pin's bad connection below is never reached.
        FailureCase { "other_root.xml", 0, 0, "Unrecognized element modulePackage" },
        FailureCase { "layout_case.xml", 0, 0, "Unrecognized layout type grid" },
        FailureCase { "layout_missing.xml", 0, 0, "Unrecognized layout type " },
        FailureCase { "connection_case.xml", 0, 0, "Unrecognized pad type pwr" },
        FailureCase { "internal_no_inst.xml", 3, 43, "Expected signal attributes" },
        FailureCase { "internal_bad_index.xml", 2, 72, "Expected signal attributes" },
        FailureCase { "tag_mismatch.xml", 4, 14, "Opening and ending tag mismatch." },
        FailureCase { "truncated.xml", 3, 0, "Premature end of document." },
        FailureCase { "empty.xml", 1, 0, "Premature end of document." }),
    [](const auto &info) {
        // Test names are the fixture stems, so each fixture in the list needs a distinct stem.
        std::string name = info.param.file;
        return name.substr(0, name.find('.'));
    });

// --- what the schema refuses --------------------------------------------------------

// Each fixture breaks only the schema (a "GPIO" module connection, an
// internal pin before the external ones); the reader takes both.
TEST(ModulePackageSchema, RefusesWhatTheReaderTakes)
{
    // Each fixture must fail validation with code -1 and the schema prefix. Read unvalidated, each
    // must succeed with exactly one external pin, so the pin the schema objects to is still read.
    for (const char *file : { "gpio_connection.xml", "internal_first.xml" }) {
        const auto validated = readModulePackage(modulePackageFixture(file), true);
        ASSERT_FALSE(validated.hasValue()) << file;
        EXPECT_EQ(validated.error().code, -1);
        EXPECT_TRUE(
            validated.error().message().startsWith(QStringLiteral("schema validation failed: \n")))
            << validated.error().message().toStdString();
        const auto plain = readModulePackage(modulePackageFixture(file), false);
        ASSERT_TRUE(plain.hasValue()) << plain.error().message().toStdString();
        EXPECT_EQ(plain.value()->externalPins.size(), 1) << file;
    }
}

} // namespace
