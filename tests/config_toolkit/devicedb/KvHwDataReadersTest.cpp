/*
 * Tests the readers for a die's pin, clock and interrupt data files. Each case writes XML into a
 * temporary file or names a fixture under the die directory, calls the reader with validation off,
 * and checks the returned record or the exact error text. The tests cover the pads and packages
 * that readPins returns, how loose attribute text is turned into values, and failure messages of
 * the form path plus "(line,column): text". The clock and interrupt readers are checked only for
 * the root element, the version and file errors.
 */
#include "config_toolkit/devicedb/KvHwDataReaders.h"

#include "common/KvTestUtil.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orvo::config_toolkit;
using namespace orvo::config_toolkit::devicedb;
using namespace orvo::config_toolkit::zuv_arch;

namespace {

// Fixture directory of one die; the pins, clocks and interrupts fixtures are read from here.
const QString die1 =
    kvtest::dataPath(QStringLiteral("devicesupport/sdk/libraries/zuv-1.2/zuv/devices/fam1/die1"));

// Owns a temporary directory holding one data file, so the file lives exactly as long as this
// object and is removed with it.
struct DataFile
{
    explicit DataFile(const QByteArray &content)
    {
        // dir is declared before path, so it already exists when the body runs.
        path = dir.filePath(QStringLiteral("data.kvdata"));
        EXPECT_TRUE(kvtest::writeAll(path, content));
    }
    QTemporaryDir dir;
    QString path;
};

// Wraps pad and package markup in a version 1 root with both lists; the prefix up to and including
// "<Pads>" is 28 characters, which the column numbers in the failure cases build on.
QByteArray pins(const char *pads, const char *packages = "")
{
    return QByteArray("<Pins xml_version='1'><Pads>") + pads + "</Pads><Packages>" + packages
        + "</Packages></Pins>";
}

// Marks the test failed if the read fails but still returns an empty record, so the calling test
// can dereference the result without crashing.
std::shared_ptr<KvHwPins> readOk(const QByteArray &content)
{
    DataFile file(content);
    auto r = readPins(file.path, false);
    EXPECT_TRUE(r.hasValue()) << r.error().message().toStdString();
    return r.hasValue() ? r.value() : std::make_shared<KvHwPins>();
}

// Pad names in map order, which for QString keys is text order, not numeric.
std::vector<QString> keys(const std::map<QString, KvHwPad> &pads)
{
    std::vector<QString> names;
    for (const auto &p : pads)
        names.push_back(p.first);
    return names;
}

// --- pins ---------------------------------------------------------------------

TEST(Pins, FixtureReadsPadsAndPackages)
{
    // Validation is off here and in every other read in this file.
    const auto r = readPins(die1 + "/pins.kvdata", false);
    ASSERT_TRUE(r.hasValue()) << r.error().message().toStdString();
    const KvHwPins &p = *r.value();
    EXPECT_EQ(keys(p.pads),
              (std::vector<QString> { "P0.0", "P0.1", "P1.0", "VDDD", "VSS", "XRES" }));
    const KvHwPad &p00 = p.pads.at("P0.0");
    EXPECT_EQ(p00.number, 10);
    EXPECT_EQ(p00.port, 0);
    EXPECT_EQ(p00.portPin, 0);
    EXPECT_EQ(p00.type, KvHwPad::GPIO);
    EXPECT_EQ(p00.ioSupply, QStringLiteral("VDDD"));
    ASSERT_EQ(p00.functions.size(), 2u);
    EXPECT_EQ(p00.functions[0].type, KvHwPadFunction::WOX);
    EXPECT_EQ(p00.functions[0].sel, 8);
    EXPECT_EQ(p00.functions[0].define, QStringLiteral("P0_0_UART_RX"));
    EXPECT_EQ(p00.functions[0].block, QStringLiteral("uart"));
    EXPECT_EQ(p00.functions[0].signal, QStringLiteral("rx"));
    // A connectionIndex that is not given reads as -1, while the second function gives one
    // explicitly.
    EXPECT_EQ(p00.functions[0].connectionIndex, -1);
    EXPECT_EQ(p00.functions[1].type, KvHwPadFunction::ANALOG);
    EXPECT_EQ(p00.functions[1].connectionIndex, 3);
    EXPECT_EQ(p.pads.at("VSS").port, -1);
    EXPECT_EQ(p.pads.at("P1.0").type, KvHwPad::SENSEIO);

    ASSERT_EQ(p.packages.size(), 1u);
    const KvHwPinPackage &qfn = p.packages.at("QFN32");
    EXPECT_EQ(qfn.layout, KvHwPinPackage::PERIMETER_4_SIDE_OUTER);
    EXPECT_EQ(qfn.x, 8);
    ASSERT_EQ(qfn.pins.size(), 6u);
    EXPECT_EQ(qfn.pins[0].name, QStringLiteral("P0[0]"));
    EXPECT_EQ(qfn.pins[0].pads, std::vector<QString> { "P0.0" });
    EXPECT_EQ(qfn.pins[5].position, QStringLiteral("EPAD"));
    EXPECT_EQ(qfn.pins[5].key, QStringLiteral("EPAD"));
}

TEST(Pins, PadValues)
{
    const auto p = readOk(pins("<Pad number='x' name='P2' type='GPIO_5V_SMC' io_supply='V'/>"
                               "<Pad number='3' name='P10' type='PWR' io_supply='V' port='a' "
                               "port_pin=''><Other><FixedFunction type='WOX'/></Other>"
                               "<FixedFunction type='GATEIO' sel='y' define='d' block='b' "
                               "inst='007' signal='s' wire='-1' connectionIndex=''/>"
                               "<FixedFunction type='PELRA' sel='2' define='e' block='c' "
                               "inst='1' signal='t' wire='2'/></Pad>"));
    // Text order of the names: P10 before P2.
    EXPECT_EQ(keys(p->pads), (std::vector<QString> { "P10", "P2" }));
    // A number that is not decimal, such as 'x', reads as 0 rather than failing.
    EXPECT_EQ(p->pads.at("P2").number, 0);
    // The pad type is compared as the enum's integer, so renumbering the enum breaks this case.
    EXPECT_EQ(p->pads.at("P2").type, 12);
    const KvHwPad &p10 = p->pads.at("P10");
    // Both a non-numeric port and an empty port_pin read as -1.
    EXPECT_EQ(p10.port, -1);
    EXPECT_EQ(p10.portPin, -1);
    // The FixedFunction nested inside Other is not counted; only those directly under Pad are.
    ASSERT_EQ(p10.functions.size(), 2u); // only direct children, in file order
    EXPECT_EQ(p10.functions[0].type, 4);
    EXPECT_EQ(p10.functions[0].sel, 0);
    // Leading zeros are dropped: inst '007' reads as 7.
    EXPECT_EQ(p10.functions[0].inst, 7);
    EXPECT_EQ(p10.functions[0].wire, -1);
    EXPECT_EQ(p10.functions[0].connectionIndex, -1);
    EXPECT_EQ(p10.functions[1].type, KvHwPadFunction::PELRA);
}

// One package pin name as written in the file and as the reader stores it.
struct PinNameCase
{
    const char *written;
    const char *stored;
};

class PackagePinName : public ::testing::TestWithParam<PinNameCase>
{
};

TEST_P(PackagePinName, IsNormalised)
{
    const auto p = readOk(pins("",
                               QByteArray("<Package name='Q' layout='GRID' x='1' y='1'>"
                                          "<Pin position='A1' name='")
                                   + GetParam().written + "'/></Package>"));
    ASSERT_EQ(p->packages.at("Q").pins.size(), 1u);
    EXPECT_EQ(p->packages.at("Q").pins[0].name, QString::fromUtf8(GetParam().stored));
}

// A decimal after a single dot becomes a bracketed index with leading zeros dropped, so "P6.03"
// becomes "P6[3]" and ".5" becomes "[5]"; names with two dots, nothing after the dot, or no digits
// keep their text.
INSTANTIATE_TEST_SUITE_P(
    Cases, PackagePinName,
    ::testing::Values(PinNameCase { "P0.1", "P0[1]" }, PinNameCase { "P6.03", "P6[3]" },
                      PinNameCase { "VDDD", "VDDD" }, PinNameCase { "P1.2.3", "P1.2.3" },
                      PinNameCase { "P1.", "P1." }, PinNameCase { "A.B", "A.B" },
                      PinNameCase { ".5", "[5]" }));

TEST(Pins, PackagesAndPinPads)
{
    // Packages before pads, a second Pads replacing the first, unknown
    // elements skipped wherever they stand.
    const auto p = readOk("<Pins xml_version='1'><Packages>"
                          "<Package name='B' layout='GRID' x='10' y='10'/>"
                          "<Package name='A' layout='SPECIAL_CASE' x='q' y='2'><Junk/>"
                          "<Pin position='1' name='X'><Pad number='1' name='p1'/><Other name='o'/>"
                          "<Pad name='p2'><Inner/></Pad><Pad/></Pin></Package></Packages>"
                          "<Pads><Pad number='1' name='first' type='GND' io_supply='V'/></Pads>"
                          "<Unknown><Pads/></Unknown>"
                          "<Pads><Pad number='2' name='second' type='GND' io_supply='V'/></Pads>"
                          "</Pins>");
    // The second Pads list replaces the first, and the Pads inside Unknown is skipped.
    EXPECT_EQ(keys(p->pads), std::vector<QString> { "second" });
    ASSERT_EQ(p->packages.size(), 2u);
    EXPECT_TRUE(p->packages.at("B").pins.empty());
    EXPECT_EQ(p->packages.at("B").layout, KvHwPinPackage::GRID);
    const KvHwPinPackage &a = p->packages.at("A");
    // Layout SPECIAL_CASE is checked by its enum integer, and x='q' reads as 0.
    EXPECT_EQ(a.layout, 5);
    EXPECT_EQ(a.x, 0);
    EXPECT_EQ(a.y, 2);
    ASSERT_EQ(a.pins.size(), 1u);
    // A Pad with no name adds an empty string, and Other children of the pin are skipped.
    EXPECT_EQ(a.pins[0].pads, (std::vector<QString> { "p1", "p2", "" }));
    // The pin's key equals its position '1'.
    EXPECT_EQ(a.pins[0].key, QStringLiteral("1"));
}

// One document the pins reader must refuse, with the message it should give.
struct ReaderFailure
{
    const char *title;
    QByteArray content;
    // The expected text follows the path directly, with no separator, as the comparison below
    // shows.
    const char *message; // after the path
};

class PinsFailures : public ::testing::TestWithParam<ReaderFailure>
{
};

TEST_P(PinsFailures, ExactTexts)
{
    DataFile file(GetParam().content);
    const auto r = readPins(file.path, false);
    ASSERT_FALSE(r.hasValue());
    EXPECT_EQ(r.error().code, -1);
    // Example: for WrongRoot the root start tag "<Pads xml_version='1'/>" is 23 characters, giving
    // "(1,23)"; for DuplicatePad the 28-character prefix plus the 41- and 40-character pads gives
    // 109.
    EXPECT_EQ(r.error().message(), file.path + QString::fromUtf8(GetParam().message));
}

// Each document is one line, so the column is the offset just past the
// element at which the error is raised.
INSTANTIATE_TEST_SUITE_P(
    Cases, PinsFailures,
    ::testing::Values(
        ReaderFailure { "WrongRoot", "<Pads xml_version='1'/>",
                        "(1,23): Unrecognized element Pads" },
        ReaderFailure { "VersionTwo", "<Pins xml_version='2'/>", "(1,23): Unsupported version 2" },
        ReaderFailure { "DuplicatePad",
                        pins("<Pad name='A' type='GPIO' io_supply='V'/>"
                             "<Pad name='A' type='GND' io_supply='V'/>"),
                        "(1,109): Duplicate pad A" },
        // The duplicate is raised after the pad's own error and wins.
        ReaderFailure { "DuplicateWithBadType",
                        pins("<Pad name='A' type='GPIO' io_supply='V'/>"
                             "<Pad name='A' type='bad' io_supply='V'/>"),
                        "(1,109): Duplicate pad A" },
        ReaderFailure { "LowerCasePadType", pins("<Pad name='A' type='gpio' io_supply='V'/>"),
                        "(1,69): Unrecognized pad type gpio" },
        ReaderFailure { "ScopedPadType", pins("<Pad name='A' type='KvHwPad::GPIO'/>"),
                        "(1,64): Unrecognized pad type KvHwPad::GPIO" },
        ReaderFailure { "FixedFunctionType",
                        pins("<Pad name='A' type='GPIO'><FixedFunction type='wox'/></Pad>"),
                        "(1,81): Unrecognized FixedFunction type wox" },
        ReaderFailure { "FixedFunctionWithoutWire",
                        pins("<Pad name='A' type='GPIO'><FixedFunction type='WOX' block='b' "
                             "inst='0' signal='s'/></Pad>"),
                        "(1,111): Expected signal attributes" },
        ReaderFailure { "FixedFunctionBadIndex",
                        pins("<Pad name='A' type='GPIO'><FixedFunction type='WOX' block='b' "
                             "inst='0' signal='s' wire='0' connectionIndex='x'/></Pad>"),
                        "(1,140): Expected signal attributes" },
        ReaderFailure {
            "DuplicatePackage",
            pins("", "<Package name='Q' layout='GRID'/><Package name='Q' layout='GRID'/>"),
            "(1,111): Duplicate package Q" },
        ReaderFailure { "LayoutType", pins("", "<Package name='Q' layout='grid'/>"),
                        "(1,78): Unrecognized layout type grid" },
        ReaderFailure { "Malformed", "<Pins xml_version='1'><Pads>",
                        "(1,28): Premature end of document." }),
    [](const auto &info) { return std::string(info.param.title); });

// --- layout stand-ins ---------------------------------------------------------

TEST(Layouts, FixtureFilesRead)
{
    // Only success is checked for these two readers; their record contents are not looked at.
    const auto clocks = readClocks(die1 + "/clocks.kvdata", false);
    EXPECT_TRUE(clocks.hasValue()) << clocks.error().message().toStdString();
    const auto interrupts = readInterrupts(die1 + "/interrupts.kvdata", false);
    EXPECT_TRUE(interrupts.hasValue()) << interrupts.error().message().toStdString();
}

// A refused clocks or interrupts document and its expected message.
struct LayoutFailure
{
    const char *title;
    bool clocks; // else interrupts
    const char *content;
    const char *message;
};

class LayoutFailures : public ::testing::TestWithParam<LayoutFailure>
{
};

TEST_P(LayoutFailures, ExactTexts)
{
    DataFile file(GetParam().content);
    // Only error() is called, so each case must make the chosen reader fail.
    const KvError error = GetParam().clocks ? readClocks(file.path, false).error()
                                            : readInterrupts(file.path, false).error();
    EXPECT_EQ(error.code, -1);
    EXPECT_EQ(error.message(), file.path + QString::fromUtf8(GetParam().message));
}

// The version is checked on the root start tag before any child is read: InterruptsVersion fails
// at column 33, the end of "<InterruptLayout xml_version='2'>". A missing xml_version gives
// "Unsupported version " with nothing after it.
INSTANTIATE_TEST_SUITE_P(
    Cases, LayoutFailures,
    ::testing::Values(
        LayoutFailure { "ClocksRoot", true, "<InterruptLayout xml_version='1'/>",
                        "(1,34): Unrecognized element InterruptLayout" },
        LayoutFailure { "ClocksVersion", true, "<ClockLayout/>", "(1,14): Unsupported version " },
        LayoutFailure { "InterruptsRoot", false, "<ClockLayout xml_version='1'/>",
                        "(1,30): Unrecognized element ClockLayout" },
        LayoutFailure { "InterruptsVersion", false,
                        "<InterruptLayout xml_version='2'><Interrupt/></InterruptLayout>",
                        "(1,33): Unsupported version 2" },
        LayoutFailure { "InterruptsMalformed", false,
                        "<InterruptLayout xml_version='1'><Interrupt></InterruptLayout>",
                        "(1,62): Opening and ending tag mismatch." }),
    [](const auto &info) { return std::string(info.param.title); });

TEST(Layouts, MissingFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("clocks.kvdata");
    // A file that does not exist yields the path followed by the system's error text, with no
    // position.
    EXPECT_EQ(readClocks(path, false).error().message(), path + ": No such file or directory");
}

} // namespace
