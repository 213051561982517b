// The wounded-resources index of a device: the wounding map's rules applied
// to its attributes, the port pins its package does not bond, and each
// source failing on its own.
#include "config_toolkit/devicedb/KvWoundedResources.h"
#include "config_toolkit/devicedb/KvDcDevice.h"

#include "common/KvTestUtil.h"

#include <QDir>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orvo::config_toolkit;
using namespace orvo::config_toolkit::devicedb;
using orvo::config_toolkit::fitter::fitlib::KvFitChipLocation;

namespace {

// Directory of the mini library's fam1 family. The tests take its vantry architecture view, its
// die4 nabro view and the die3 devices DEV3-A, DEV3-B and DEV3-MOD from here.
const QString woundedResourcesFam1 =
    kvtest::dataPath(QStringLiteral("devicesupport/sdk/libraries/zuv-1.2/zuv/devices/fam1"));

// Parses the location text and asks the index about it. Text that does not parse throws, so a typo
// in a table fails the test instead of passing as "not wounded".
bool wounded(const KvWoundedResources &index, const QString &location)
{
    const auto parsed = KvFitChipLocation::parse(location);
    if (!parsed.hasValue())
        throw std::runtime_error("bad location " + location.toStdString());
    return index.isWounded(parsed.value());
}

// Builds a port pin location in the form of the pin pattern the views here declare; for example,
// pinKey(2, 5) gives "ovak[0].port[2].pin[5]".
QString pinKey(int port, int pin)
{
    return QStringLiteral("ovak[0].port[%1].pin[%2]").arg(port).arg(pin);
}

// Builds a port location in the form of the port pattern; for example, portKey(3) gives
// "ovak[0].port[3]".
QString portKey(int port) { return QStringLiteral("ovak[0].port[%1]").arg(port); }

// --- the rules of the mini library's wounding map ---------------------------------

struct RuleCase
{
    // Names the generated test, through the name generator of the instantiation.
    const char *title;
    // Replaces the device's whole attribute map. The wounding map's rules are matched against
    // these names and values.
    KvDcDevice::Attributes attributes;
    // Each entry is a location and whether the index must report it wounded.
    std::vector<std::pair<const char *, bool>> locations;
};

class WoundingRules : public ::testing::TestWithParam<RuleCase>
{
};

// The device has an architecture view and a nabro die view but no package attributes. Any wounding
// seen here therefore comes from the map the view points to, applied to the row's attributes.
TEST_P(WoundingRules, DecideByAttributeValue)
{
    KvDeviceDataCache cache;
    KvDcDevice device; // a die without pins: the map's rules alone
    device.archViewPath = woundedResourcesFam1 + "/vantry/view.xml";
    device.nabroDieViewPath = woundedResourcesFam1 + "/die4/nabro/view.xml";
    device.attributes = GetParam().attributes;
    device.cache = &cache;
    const KvWoundedResources index = buildWoundedResources(device);
    for (const auto &location : GetParam().locations)
        EXPECT_EQ(wounded(index, location.first), location.second) << location.first;
}

// Each row sets one or two attributes and checks locations against the fixture map. "no" and "0"
// count as false and wound; "yes" and "2" count as true and spare; "maybe" does neither. For
// REMOVED, a ";" list of numbers wounds those indices, and one bad or over-32-bit entry
// (4294967296 is 2^32) drops the whole list.
INSTANTIATE_TEST_SUITE_P(
    Table, WoundingRules,
    ::testing::Values(
        RuleCase { "FalseWord",
                   { { "Feature_X", "no" } },
                   { { "tmr[1]", true },
                     { "adc[0]", true },
                     { "adc[7]", true },
                     { "tmr[0]", false },
                     { "comp[0]", false } } },
        RuleCase { "FalseNumber", { { "Feature_X", "0" } }, { { "adc[2]", true } } },
        RuleCase {
            "TrueWord", { { "Feature_X", "yes" } }, { { "adc[2]", false }, { "tmr[1]", false } } },
        RuleCase { "TrueNumber", { { "Feature_X", "2" } }, { { "adc[2]", false } } },
        RuleCase { "NoBoolean", { { "Feature_X", "maybe" } }, { { "adc[2]", false } } },
        // The rule is written in lower case: no attribute name matches it.
        RuleCase { "LowerCaseRule", { { "feature_y", "no" } }, { { "comp[0]", false } } },
        RuleCase { "Na", { { "Mode", "na" } }, { { "clk[3]", true }, { "clk[2]", false } } },
        RuleCase { "NotNa", { { "MODE", "no" } }, { { "clk[3]", false } } },
        RuleCase { "RemoveList",
                   { { "REMOVED", "1;3" } },
                   { { "ser[1]", true }, { "ser[3]", true }, { "ser[2]", false } } },
        RuleCase { "RemoveListNotNumbers", { { "REMOVED", "1;x" } }, { { "ser[1]", false } } },
        // An entry beyond 32 bits spoils the whole list.
        RuleCase { "RemoveListBeyond32Bits",
                   { { "REMOVED", "1;4294967296" } },
                   { { "ser[1]", false }, { "ser[0]", false } } },
        RuleCase {
            "IndexListed",
            { { "INST", "0;2" } },
            { { "wox[0]", true }, { "wox[9]", true }, { "dma[0]", true }, { "dma[1]", false } } },
        RuleCase {
            "IndexNotListed", { { "INST", "1" } }, { { "wox[0]", false }, { "dma[0]", false } } },
        // ser[2] has an entry of its own (index 7 of INST): it alone decides
        // there, although the remove list names 2.
        RuleCase { "TextBeforeNamePath",
                   { { "REMOVED", "1;2" }, { "INST", "0" } },
                   { { "ser[2]", false }, { "ser[1]", true } } },
        RuleCase { "TextEntryAccepts",
                   { { "REMOVED", "1;2" }, { "INST", "7" } },
                   { { "ser[2]", true }, { "ser[1]", true }, { "ser[3]", false } } }),
    [](const ::testing::TestParamInfo<RuleCase> &info) { return info.param.title; });

// --- unbonded pins on the mini library ------------------------------------------

TEST(UnbondedPins, PortsAndPinsThePackageDoesNotBondAreWounded)
{
    // die3's pads reach port 2, pin 7; QFN20 bonds pins 0 to 3 of ports 0
    // and 1, and a pad of port 2 without a port pin.
    KvDeviceDataCache cache;
    // Builds the device from its directory. The cache is shared with any later device built here.
    auto device = createDcDevice(QDir(woundedResourcesFam1 + "/die3/DEV3-B"), &cache);
    ASSERT_TRUE(device.hasValue());
    // Dereferences the built device; the ASSERT above guarantees a value.
    const KvWoundedResources index = buildWoundedResources(*device.value());
    // Pins 0 to 7 of ports 0 to 2 reach past the die's pads on purpose. A pin counts as wounded
    // when it is on port 2 or above pin 3; a port counts as wounded only when it is port 2,
    // because that port bonds no port pin.
    for (int port = 0; port <= 2; ++port) {
        for (int pin = 0; pin <= 7; ++pin)
            EXPECT_EQ(wounded(index, pinKey(port, pin)), port == 2 || pin >= 4) << port << pin;
        EXPECT_EQ(wounded(index, portKey(port)), port == 2) << port;
    }
    // Beyond the die's ports nothing is known.
    EXPECT_FALSE(wounded(index, pinKey(0, 8)));
    // Port 3 lies beyond the die's highest port, so the index holds no entry for it.
    EXPECT_FALSE(wounded(index, portKey(3)));
}

// The module lists the pads it bonds. These differ from those of its die's plain package, and the
// two devices share one cache.
TEST(UnbondedPins, ModuleBondsThePadsOfItsPins)
{
    KvDeviceDataCache cache;
    // A plain device of the die first: what the two share stays in the cache.
    auto plain = createDcDevice(QDir(woundedResourcesFam1 + "/die3/DEV3-B"), &cache);
    auto device = createDcDevice(QDir(woundedResourcesFam1 + "/die3/DEV3-MOD"), &cache);
    ASSERT_TRUE(plain.hasValue() && device.hasValue());
    // The plain device wounds pin 0.4. The module then spares it, which shows that each device's
    // own bonding decides.
    EXPECT_TRUE(wounded(buildWoundedResources(*plain.value()), pinKey(0, 4)));
    const KvWoundedResources index = buildWoundedResources(*device.value());
    // On the module only pins 4 and 5 of port 0 are bonded, so every other pin of port 0 is
    // wounded. Port 0 itself stays unwounded while ports 1 and 2 are wounded.
    for (int pin = 0; pin <= 7; ++pin)
        EXPECT_EQ(wounded(index, pinKey(0, pin)), pin != 4 && pin != 5) << pin;
    EXPECT_FALSE(wounded(index, portKey(0)));
    EXPECT_TRUE(wounded(index, portKey(1)));
    EXPECT_TRUE(wounded(index, portKey(2)));
}

// DEV3-A carries both wounding attributes and a package. The index must hold the rule filters and
// the pin filters at once.
TEST(UnbondedPins, RulesAndBondingTogetherOnTheLibraryDevice)
{
    KvDeviceDataCache cache;
    auto device = createDcDevice(QDir(woundedResourcesFam1 + "/die3/DEV3-A"), &cache);
    ASSERT_TRUE(device.hasValue());
    const KvWoundedResources index = buildWoundedResources(*device.value());
    // Feature_X=no, Mode=na, REMOVED=1;3, INST=0;2; feature_y matches no rule.
    for (const char *location : { "adc[0]", "tmr[1]", "clk[3]", "ser[1]", "ser[3]", "wox[4]" })
        EXPECT_TRUE(wounded(index, location)) << location;
    for (const char *location : { "comp[0]", "ser[2]", "tmr[0]" })
        EXPECT_FALSE(wounded(index, location)) << location;
    // The package bonds pins 0 to 3 of port 1, so pin 5 of that port is wounded and pin 3 is not.
    EXPECT_TRUE(wounded(index, pinKey(1, 5)));
    EXPECT_FALSE(wounded(index, pinKey(1, 3)));
}

// --- synthetic dies -----------------------------------------------------------------

// A device over files in a temporary directory: an architecture view, a
// wounding map, a nabro die view and a pins file.
struct TempDevice
{
    // Holds one rule, FEATURE_X over block adc, and the attribute Feature_X=no, so by default
    // adc[0] is wounded by the map. The nabro view names the pins file "pins", and pins() writes
    // it as pins.kvdata.
    TempDevice()
    {
        device.archViewPath = dir.filePath("arch.xml");
        device.nabroDieViewPath = dir.filePath("nabro.xml");
        device.vantryDieViewPath = dir.filePath("vantry.xml"); // none: no module is listed
        device.attributes = { { "Package", "PKG" }, { "DeviceDie", "d" }, { "Feature_X", "no" } };
        device.cache = &cache;
        write("nabro.xml", "<Files xml_version='1'><Pins file='pins'/></Files>");
        write("woundings.kvdata",
              "<Woundings xml_version='1'><BooleanWounding name='FEATURE_X'>"
              "<Block name='adc'/></BooleanWounding></Woundings>");
    }
    // Throws on a failed write, so a setup fault is not read as a wounding verdict.
    void write(const char *name, const QByteArray &content)
    {
        if (!kvtest::writeAll(dir.filePath(name), content))
            throw std::runtime_error("cannot write");
    }
    // The view always points the wounding location at woundings.kvdata. It writes the port pattern
    // only when one is given, which lets a test leave the port pattern to be derived from the pin
    // pattern.
    void archView(const QByteArray &pinPattern, const QByteArray &portPattern)
    {
        QByteArray xml = "<View xml_version='1'><Wounding location='woundings.kvdata'/>"
                         "<PinResourceType value='"
            + pinPattern + "'/>";
        if (!portPattern.isEmpty())
            xml += "<PortResourceType value='" + portPattern + "'/>";
        write("arch.xml", xml + "</View>");
    }
    // Pads "P<port>.<pin>" and the device's package PKG of the given pins,
    // each bonding the pads named; with `allPackage`, a package ALL too that
    // bonds every pad.
    void pins(const std::vector<std::pair<int, int>> &pads,
              const std::vector<std::vector<QByteArray>> &packagePins, bool allPackage = false)
    {
        QByteArray xml = "<Pins xml_version='1'><Pads>";
        // Every pad gets number 1. Only its name and its port and port_pin attributes matter to
        // the bonding checks.
        for (const auto &pad : pads) {
            const QByteArray port = QByteArray::number(pad.first);
            const QByteArray pin = QByteArray::number(pad.second);
            xml += "<Pad number='1' name='P" + port + "." + pin
                + "' type='GPIO' io_supply='V' port='" + port + "' port_pin='" + pin + "'/>";
        }
        xml += "</Pads><Packages><Package name='PKG' layout='GRID' x='1' y='1'>";
        // Package pin positions count from 1, one per inner list. An empty inner list makes a
        // package pin that bonds no pad.
        int position = 0;
        for (const auto &names : packagePins) {
            xml += "<Pin position='" + QByteArray::number(++position) + "' name='p'>";
            for (const QByteArray &name : names)
                xml += "<Pad number='0' name='" + name + "'/>";
            xml += "</Pin>";
        }
        xml += "</Package>";
        // The ALL package puts every pad on position 1. It gives a package that bonds everything,
        // while the device's own package stays PKG.
        if (allPackage) {
            xml += "<Package name='ALL' layout='GRID' x='1' y='1'>";
            for (const auto &pad : pads) {
                xml += "<Pin position='1' name='p'><Pad number='0' name='P"
                    + QByteArray::number(pad.first) + "." + QByteArray::number(pad.second)
                    + "'/></Pin>";
            }
            xml += "</Package>";
        }
        write("pins.kvdata", xml + "</Packages></Pins>");
    }
    // Owns the written files; they are removed when the struct is destroyed.
    QTemporaryDir dir;
    // The device below points at this cache, so a TempDevice must stay where it was built.
    KvDeviceDataCache cache;
    KvDcDevice device;
};

// The package pins name only Q1 and Q2, which match no pad. The index then wounds pin 0.0 and port
// 0 alone and leaves the die's real pads 0.1 and 3.2 unwounded.
TEST(UnbondedPins, NoKnownPadWoundsPortZeroPinZero)
{
    TempDevice t;
    t.archView("ovak[0].port[%1$d].pin[%2$d]", "ovak[0].port[%1$d]");
    t.pins({ { 0, 1 }, { 3, 2 } }, { { "Q1", "Q2" } });
    const KvWoundedResources index = buildWoundedResources(t.device);
    EXPECT_TRUE(wounded(index, pinKey(0, 0)));
    EXPECT_TRUE(wounded(index, portKey(0)));
    EXPECT_FALSE(wounded(index, pinKey(0, 1)));
    EXPECT_FALSE(wounded(index, pinKey(3, 2)));
}

// With no port pattern, the port location is taken from the pin pattern.
// "ovak[0].port[%1].pin[%2]" yields "ovak[0].port[1]", and "io[%1].pin[%2]" yields "io[1]".
TEST(UnbondedPins, PortPatternComesFromThePinPattern)
{
    TempDevice t;
    t.archView("ovak[0].port[%1].pin[%2]", "");
    t.pins({ { 0, 0 }, { 1, 0 } }, { { "P0.0" } }, true);
    const KvWoundedResources index = buildWoundedResources(t.device);
    EXPECT_FALSE(wounded(index, pinKey(0, 0)));
    EXPECT_FALSE(wounded(index, portKey(0)));
    EXPECT_TRUE(wounded(index, pinKey(1, 0)));
    EXPECT_TRUE(wounded(index, portKey(1)));

    TempDevice u;
    u.archView("io[%1].pin[%2]", "");
    // PKG bonds P1.1 on its first pin and nothing on its second. So io[0] and io[1].pin[0] come
    // out wounded, while io[1] and io[1].pin[1] do not.
    u.pins({ { 1, 1 } }, { { "P1.1" }, {} });
    const KvWoundedResources other = buildWoundedResources(u.device);
    EXPECT_TRUE(wounded(other, "io[0]"));
    EXPECT_FALSE(wounded(other, "io[1]"));
    EXPECT_TRUE(wounded(other, "io[1].pin[0]"));
    EXPECT_FALSE(wounded(other, "io[1].pin[1]"));
}

// Pads with numbers too large for the enumeration are logged under the woundings debug category as
// "Pad <name>:" and skipped. Ports and pins are then enumerated only up to the highest remaining
// values, port 1 and pin 1, taken from pads P0.0 and P1.1.
TEST(UnbondedPins, NumbersBeyondTheLimitStayOutOfTheEnumeration)
{
    TempDevice t;
    t.archView("ovak[0].port[%1].pin[%2]", "ovak[0].port[%1]");
    t.pins({ { 0, 0 }, { 1, 1 }, { 2147483647, 5 }, { 0, 2147483647 }, { 256, 0 } },
           { { "P0.0" }, { "P1.1" }, { "P2147483647.5" }, { "P0.2147483647" }, { "P256.0" } });
    // Static so the captureless lambda, which converts to a plain QtMessageHandler, can reach it.
    // It is cleared because it outlives each run.
    static QStringList messages;
    messages.clear();
    // Turns on the woundings debug output, which holds the skipped-pad messages checked below.
    QLoggingCategory::setFilterRules("orvo.devicedb.woundings.debug=true");
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext &, const QString &text) { messages << text; });
    const KvWoundedResources index = buildWoundedResources(t.device);
    // Restores the previous handler and the default filter rules, so later tests log as before.
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());
    for (const char *pad : { "P2147483647.5", "P0.2147483647", "P256.0" }) {
        EXPECT_TRUE(messages.filter(QStringLiteral("Pad %1:").arg(pad)).size() >= 1)
            << pad << messages.join('\n').toStdString();
    }

    EXPECT_FALSE(wounded(index, pinKey(0, 0)));
    // Pin 0.1 has no pad, yet it lies within 0..maxPin on port 0 and is bonded by no package pin,
    // so it is wounded.
    EXPECT_TRUE(wounded(index, pinKey(0, 1)));
    EXPECT_TRUE(wounded(index, pinKey(1, 0)));
    EXPECT_FALSE(wounded(index, pinKey(0, 2))); // maxPin is 1
    EXPECT_FALSE(wounded(index, portKey(2))); // maxPort is 1
    EXPECT_FALSE(wounded(index, pinKey(256, 0)));
    EXPECT_FALSE(wounded(index, pinKey(2147483647, 5)));
    // The rule filters still apply next to the pin enumeration.
    EXPECT_TRUE(wounded(index, "adc[0]"));
}

struct SourceFailure
{
    const char *title;
    // Breaks one input of the TempDevice after its normal setup.
    std::function<void(TempDevice &)> spoil;
    // Whether adc[0], wounded only by the map's rule, is expected to stay wounded.
    bool ruleFilters;
    // Whether pin 0.1, wounded only by PKG's bonding, is expected to stay wounded.
    bool pinFilters;
};

class OneSourceFails : public ::testing::TestWithParam<SourceFailure>
{
};

// Pads 0.0 and 0.1 exist, and PKG bonds only P0.0. Each row checks that a failed source drops only
// its own filters and that building never throws.
TEST_P(OneSourceFails, TheOtherStillAddsItsFilters)
{
    TempDevice t;
    t.archView("ovak[0].port[%1].pin[%2]", "ovak[0].port[%1]");
    t.pins({ { 0, 0 }, { 0, 1 } }, { { "P0.0" } }, true);
    GetParam().spoil(t);
    KvWoundedResources index;
    ASSERT_NO_THROW(index = buildWoundedResources(t.device));
    EXPECT_EQ(wounded(index, "adc[0]"), GetParam().ruleFilters);
    EXPECT_EQ(wounded(index, pinKey(0, 1)), GetParam().pinFilters);
    // Pin 0.0 is bonded, so no failure may wound it.
    EXPECT_FALSE(wounded(index, pinKey(0, 0)));
}

// A bad or version-less wounding map loses the rule filters. Bad pins, a missing Package or
// DeviceDie, an unknown package or an unlisted module each lose only the pin filters. A missing
// architecture view loses both, since it names the map and the pin pattern.
INSTANTIATE_TEST_SUITE_P(
    Sources, OneSourceFails,
    ::testing::Values(
        SourceFailure { "Nothing", [](TempDevice &) {}, true, true },
        SourceFailure { "WoundingMapMalformed",
                        [](TempDevice &t) { t.write("woundings.kvdata", "<Woundings"); }, false,
                        true },
        SourceFailure { "WoundingMapVersion",
                        [](TempDevice &t) { t.write("woundings.kvdata", "<Woundings/>"); }, false,
                        true },
        SourceFailure { "PinsMalformed", [](TempDevice &t) { t.write("pins.kvdata", "<Pins"); },
                        true, false },
        SourceFailure { "NoPackageAttribute",
                        [](TempDevice &t) { t.device.attributes.erase("Package"); }, true, false },
        SourceFailure { "NoDeviceDieAttribute",
                        [](TempDevice &t) { t.device.attributes.erase("DeviceDie"); }, true,
                        false },
        SourceFailure { "PackageNotInPins",
                        [](TempDevice &t) { t.device.attributes["Package"] = "OTHER"; }, true,
                        false },
        SourceFailure { "ModuleNotInDieView",
                        [](TempDevice &t) { t.device.attributes["Module"] = "yes"; }, true, false },
        SourceFailure { "ArchitectureViewMissing",
                        [](TempDevice &t) { t.device.archViewPath = t.dir.filePath("none.xml"); },
                        false, false }),
    [](const ::testing::TestParamInfo<SourceFailure> &info) { return info.param.title; });

// An empty filter on "a[1]" wounds nothing. A filter added under "a" is consulted for "a[2]" and
// "a[1]" and decides by the last index, while "b[2]" has no entry.
TEST(WoundedResources, KeyWithoutEntryAndEmptyFilterAreNotWounded)
{
    KvWoundedResources index;
    index.addFilter("a[1]", {});
    EXPECT_FALSE(wounded(index, "a[1]"));
    index.addFilter("a", [](const KvFitChipLocation &l) { return l.indices().back() == 2; });
    EXPECT_TRUE(wounded(index, "a[2]"));
    EXPECT_FALSE(wounded(index, "a[1]"));
    EXPECT_FALSE(wounded(index, "b[2]"));
}

} // namespace
