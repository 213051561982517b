/*
 * Tests the helpers that build one device record: the availability rule over an attribute table
 * and a vendor, reading "Param" name/value pairs from a device view, reading the vendor from a
 * base view, deriving the three view paths from a device directory, and createDcDevice, which
 * combines them into a KvDcDevice. Most suites are parameterised: each case struct carries a title
 * that gtest uses as the test name, the input and the expected outcome. File-reading cases write
 * their bytes to "view.xml" in a fresh QTemporaryDir, so no case sees another's file. Record tests
 * use the fixture library under the test data path and hand-built directories that decide which
 * file is missing.
 */
#include "config_toolkit/devicedb/KvDcDevice.h"

#include "common/KvTestUtil.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orvo::config_toolkit;
using namespace orvo::config_toolkit::devicedb;

namespace {

using Table = std::map<QString, QString>;

// Copies the attributes into a std::map so that comparing with an expected Table does not depend
// on the order in which KvDcDevice::Attributes iterates.
Table sorted(const KvDcDevice::Attributes &a) { return Table(a.begin(), a.end()); }

// EXPECT_TRUE rather than ASSERT_TRUE, because gtest's fatal assertions only work in functions
// returning void. A failed write is still recorded, and the path is returned anyway, so the read
// that follows fails visibly.
QString dcDeviceWriteTemp(const QTemporaryDir &tmp, const QByteArray &content)
{
    const QString path = tmp.filePath(QStringLiteral("view.xml"));
    EXPECT_TRUE(kvtest::writeAll(path, content));
    return path;
}

// --- availability -------------------------------------------------------------

struct AvailabilityCase
{
    // Becomes the test name through the lambda at instantiation, so it must be unique within the
    // suite and valid as a gtest name.
    const char *title;
    const char *vendor;
    // Held as a std::map so cases can be written as brace literals; the test converts it into the
    // type that isPartAvailable takes.
    Table attributes;
    bool available;
};

class PartAvailability : public ::testing::TestWithParam<AvailabilityCase>
{
};

// Taken together, the cases expect this: the vendor must match "Velmora" ignoring case,
// "PartAvailability" must be present and not "deleted" in any case, and "Next_Best_Alt_Part" must
// be present and equal "None" ignoring case. Attribute names must match exactly, so
// "partavailability" does not count.
TEST_P(PartAvailability, NeedsVendorStatusAndNoAlternative)
{
    KvDcDevice::Attributes a(GetParam().attributes.begin(), GetParam().attributes.end());
    EXPECT_EQ(isPartAvailable(a, QString::fromUtf8(GetParam().vendor)), GetParam().available);
}

// The last argument names each case after its title field.
INSTANTIATE_TEST_SUITE_P(
    Cases, PartAvailability,
    ::testing::Values(
        AvailabilityCase { "AnyCase",
                           "velmora",
                           { { "PartAvailability", "Active" }, { "Next_Best_Alt_Part", "none" } },
                           true },
        AvailabilityCase { "Deleted",
                           "Velmora",
                           { { "PartAvailability", "deleted" }, { "Next_Best_Alt_Part", "None" } },
                           false },
        AvailabilityCase { "DELETED",
                           "Velmora",
                           { { "PartAvailability", "DELETED" }, { "Next_Best_Alt_Part", "None" } },
                           false },
        AvailabilityCase { "Alternative",
                           "Velmora",
                           { { "PartAvailability", "Active" }, { "Next_Best_Alt_Part", "XY-100" } },
                           false },
        AvailabilityCase {
            "NoAlternativeEntry", "Velmora", { { "PartAvailability", "Active" } }, false },
        AvailabilityCase { "NoStatus", "Velmora", { { "Next_Best_Alt_Part", "None" } }, false },
        AvailabilityCase { "OtherVendor",
                           "Someone",
                           { { "PartAvailability", "Active" }, { "Next_Best_Alt_Part", "None" } },
                           false },
        AvailabilityCase { "NoVendor",
                           "",
                           { { "PartAvailability", "Active" }, { "Next_Best_Alt_Part", "None" } },
                           false },
        AvailabilityCase { "NamesExact",
                           "Velmora",
                           { { "partavailability", "Active" }, { "Next_Best_Alt_Part", "None" } },
                           false }),
    [](const auto &info) { return std::string(info.param.title); });

// --- attribute file -------------------------------------------------------------

struct AttributesCase
{
    const char *title;
    // Raw bytes written unchanged to view.xml; an empty array makes an empty file.
    QByteArray content;
    Table expected;
    const char *failure; // nullptr: success
};

class DeviceAttributes : public ::testing::TestWithParam<AttributesCase>
{
};

// The expected walk reads the Params that are direct children of the root, or of the root's first
// child if that is a container. An empty first element ends the walk. Nothing after the
// container's end tag is read, a Param's own children are skipped, the first value of a repeated
// name is kept, and a missing value gives "".
TEST_P(DeviceAttributes, ReadsTheParamsOfTheFirstChildChain)
{
    QTemporaryDir tmp;
    const auto r = readDeviceAttributes(dcDeviceWriteTemp(tmp, GetParam().content));
    // Failing cases expect error code -1 and the XML parser's own message text, verbatim.
    if (GetParam().failure) {
        ASSERT_FALSE(r.hasValue());
        EXPECT_EQ(r.error().code, -1);
        EXPECT_EQ(r.error().message(), QString::fromUtf8(GetParam().failure));
        return;
    }
    // Streams the error text so that an unexpected failure shows its cause.
    ASSERT_TRUE(r.hasValue()) << r.error().message().toStdString();
    EXPECT_EQ(sorted(r.value()), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DeviceAttributes,
    ::testing::Values(
        AttributesCase { "UnderTheRoot",
                         "<v><Param name=\"A\" value=\"1\"/><Param name=\"B\" value=\"2\"/></v>",
                         { { "A", "1" }, { "B", "2" } },
                         nullptr },
        AttributesCase { "InAContainer",
                         "<v><c><Param name=\"A\" value=\"1\"/><Param name=\"B\"/></c></v>",
                         { { "A", "1" }, { "B", "" } },
                         nullptr },
        AttributesCase { "FirstOfANameWins",
                         "<v><Param name=\"A\" value=\"1\"/><Param name=\"A\" value=\"2\"/></v>",
                         { { "A", "1" } },
                         nullptr },
        AttributesCase { "EmptyElementFirstEndsTheWalk",
                         "<v><e/><Param name=\"A\" value=\"1\"/></v>",
                         {},
                         nullptr },
        AttributesCase {
            "StopsAtTheContainersEnd",
            "<v><c><Param name=\"A\" value=\"1\"/></c><Param name=\"B\" value=\"2\"/></v>",
            { { "A", "1" } },
            nullptr },
        AttributesCase { "ParamContentSkipped",
                         "<v><Param name=\"A\" value=\"1\"><Param name=\"X\" "
                         "value=\"9\"/></Param><Param name=\"B\" value=\"2\"/></v>",
                         { { "A", "1" }, { "B", "2" } },
                         nullptr },
        AttributesCase { "Malformed",
                         "<v><Param name=\"A\" value=\"1\"></v>",
                         {},
                         "Opening and ending tag mismatch." },
        AttributesCase { "Empty", "", {}, "Premature end of document." }),
    [](const auto &info) { return std::string(info.param.title); });

// --- vendor file ------------------------------------------------------------------

struct VendorCase
{
    // The expected vendor; "" also stands for every case where nothing is found.
    const char *title;
    QByteArray content;
    const char *vendor;
};

class DeviceVendor : public ::testing::TestWithParam<VendorCase>
{
};

// Only a "vendor" element that is a direct child of a root named exactly "baseview" counts. Every
// miss, including a malformed or empty file, is expected to succeed with an empty string rather
// than an error.
TEST_P(DeviceVendor, ReadsVendorInsideBaseview)
{
    QTemporaryDir tmp;
    const auto r = readDeviceVendor(dcDeviceWriteTemp(tmp, GetParam().content));
    ASSERT_TRUE(r.hasValue());
    EXPECT_EQ(r.value(), QString::fromUtf8(GetParam().vendor));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DeviceVendor,
    ::testing::Values(
        VendorCase { "Plain", "<baseview><vendor>Velmora</vendor></baseview>", "Velmora" },
        VendorCase { "AfterOtherElements",
                     "<baseview><x><vendor>No</vendor></x><vendor>V</vendor></baseview>", "V" },
        VendorCase { "NoVendor", "<baseview><x/></baseview>", "" },
        VendorCase { "InsideAnotherElement", "<other><vendor>Velmora</vendor></other>", "" },
        VendorCase { "BaseviewCaseSensitive", "<BaseView><vendor>Velmora</vendor></BaseView>", "" },
        VendorCase { "Malformed", "<baseview><x></baseview>", "" }, VendorCase { "Empty", "", "" }),
    [](const auto &info) { return std::string(info.param.title); });

// --- device directories --------------------------------------------------------------

TEST(DeviceDirectory, ViewPathsOfTheLayout)
{
    QTemporaryDir tmp;
    // Layout lib/fam/die/dev1: the arch view sits beside the die in fam/vantry, and the two die
    // views sit inside the die under nabro and vantry.
    const QDir dev(tmp.filePath(QStringLiteral("lib/fam/die/dev1")));
    ASSERT_TRUE(QDir().mkpath(dev.path()));
    // Expected paths are built from the absolute form so they compare equal to what the helpers
    // return.
    const QString lib = QDir(tmp.path()).absoluteFilePath(QStringLiteral("lib"));
    EXPECT_EQ(archViewPathOf(dev), lib + QStringLiteral("/fam/vantry/view.xml"));
    EXPECT_EQ(nabroDieViewPathOf(dev), lib + QStringLiteral("/fam/die/nabro/view.xml"));
    EXPECT_EQ(vantryDieViewPathOf(dev), lib + QStringLiteral("/fam/die/vantry/view.xml"));
}

TEST(DeviceDirectory, UpStopsAtTheRoot)
{
    // Going up from "/" stays at "/", so the arch view lands at /vantry/view.xml instead of
    // failing.
    EXPECT_EQ(archViewPathOf(QDir(QStringLiteral("/"))), QStringLiteral("/vantry/view.xml"));
}

struct FixtureDevice
{
    // The name of a device directory under the fixture's die1.
    const char *name;
    bool available;
    // Only these attributes are checked; the record may hold more.
    Table attributes;
};

class FixtureDevices : public ::testing::TestWithParam<FixtureDevice>
{
};

// Builds real records from the fixture and checks that the cache pointer is stored as given and
// that each view path is derived from the device's die.
TEST_P(FixtureDevices, CreateRecords)
{
    const QDir die(kvtest::dataPath(
        QStringLiteral("devicesupport/sdk/libraries/zuv-1.2/zuv/devices/fam1/die1")));
    KvDeviceDataCache cache;
    const QString name = QString::fromUtf8(GetParam().name);
    auto r = createDcDevice(QDir(die.filePath(name)), &cache);
    ASSERT_TRUE(r.hasValue()) << r.error().message().toStdString();
    const KvDcDevice &d = *r.value();
    EXPECT_EQ(d.name, name);
    EXPECT_EQ(d.available, GetParam().available);
    EXPECT_EQ(d.cache, &cache);
    EXPECT_EQ(d.nabroDieViewPath, die.filePath(QStringLiteral("nabro/view.xml")));
    EXPECT_EQ(d.vantryDieViewPath, die.filePath(QStringLiteral("vantry/view.xml")));
    // Both sides are cleaned because the arch path may carry a ".." step that the expected value
    // spells differently.
    EXPECT_EQ(QDir::cleanPath(d.archViewPath),
              QDir::cleanPath(die.filePath(QStringLiteral("../vantry/view.xml"))));
    for (const auto &a : GetParam().attributes)
        EXPECT_EQ(d.attributes.at(a.first), a.second) << a.first.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FixtureDevices,
    ::testing::Values(FixtureDevice { "DEV-AVAIL", true, { { "Package", "QFN32" } } },
                      FixtureDevice { "DEV-DEL", false, { { "PartAvailability", "Deleted" } } },
                      FixtureDevice { "DEV-KIT", true, { { "REQUIRED_KITS", "KIT_A" } } },
                      FixtureDevice { "DEV-MOD", true, { { "Module", "Yes" } } }));

// Tuple: write the vantry attribute file, write the base vendor file, and the expected outcome (0
// a record, 1 the attribute-file error, 2 the vendor-file error).
class DeviceFailure : public ::testing::TestWithParam<std::tuple<bool, bool, int>>
{
};

// The cases pin the order: the attribute file is read first, so when both files are missing the
// error names the vantry file.
TEST_P(DeviceFailure, AttributeFileFirstThenVendorFile)
{
    const auto [withAttributes, withVendor, failing] = GetParam();
    QTemporaryDir tmp;
    const QDir dev(tmp.filePath(QStringLiteral("die/dev")));
    QDir().mkpath(dev.path());
    if (withAttributes) {
        QDir().mkpath(dev.filePath(QStringLiteral("vantry")));
        kvtest::writeAll(dev.filePath(QStringLiteral("vantry/view.xml")),
                         "<v><Param name=\"A\" value=\"1\"/></v>");
    }
    if (withVendor) {
        QDir().mkpath(dev.filePath(QStringLiteral("base")));
        kvtest::writeAll(dev.filePath(QStringLiteral("base/view.xml")),
                         "<baseview><vendor>Velmora</vendor></baseview>");
    }
    // A null cache is accepted; the record just holds nullptr.
    const auto r = createDcDevice(dev, nullptr);
    switch (failing) {
    case 0:
        ASSERT_TRUE(r.hasValue());
        // The attribute file holds only "A", so the availability rule fails for lack of
        // "PartAvailability".
        EXPECT_FALSE(r.value()->available); // no availability attributes
        break;
    case 1:
        ASSERT_FALSE(r.hasValue());
        EXPECT_EQ(r.error().message(),
                  QStringLiteral("Cannot open file '%1'")
                      .arg(dev.filePath(QStringLiteral("vantry/view.xml"))));
        break;
    case 2:
        ASSERT_FALSE(r.hasValue());
        EXPECT_EQ(r.error().message(),
                  QStringLiteral("Cannot open file '%1'. Device vendor not loaded.")
                      .arg(dev.filePath(QStringLiteral("base/view.xml"))));
        break;
    }
}

// The third tuple is the one that shows the attribute error wins when both files are missing.
INSTANTIATE_TEST_SUITE_P(Cases, DeviceFailure,
                         ::testing::Values(std::make_tuple(true, true, 0),
                                           std::make_tuple(false, true, 1),
                                           std::make_tuple(false, false, 1),
                                           std::make_tuple(true, false, 2)));

// A parse error in the attribute file becomes the device's error with the parser's message, not a
// "Cannot open file" message.
TEST(DeviceDirectory, MalformedAttributesFailTheDevice)
{
    QTemporaryDir tmp;
    const QDir dev(tmp.filePath(QStringLiteral("dev")));
    QDir().mkpath(dev.filePath(QStringLiteral("vantry")));
    QDir().mkpath(dev.filePath(QStringLiteral("base")));
    // The vendor file is valid but names no vendor, so only the attribute parse can fail.
    kvtest::writeAll(dev.filePath(QStringLiteral("vantry/view.xml")), "<v><Param></v>");
    kvtest::writeAll(dev.filePath(QStringLiteral("base/view.xml")), "<baseview/>");
    const auto r = createDcDevice(dev, nullptr);
    ASSERT_FALSE(r.hasValue());
    EXPECT_EQ(r.error().message(), QStringLiteral("Opening and ending tag mismatch."));
}

} // namespace
