/*
 * Checks the KvEnum lookup tables and the Qt metadata of their enumerations. A parameterized test
 * runs every table through a TableView of std::function wrappers, so tables of different
 * enumeration types share one test body and one list of expected rows. Separate tests check the
 * enumerators the meta-object reports and their order, Qt meta-type registration, KvEnumItem built
 * from a plain value, lookups for values and keys that have no row, and that each accessor hands
 * back one shared table.
 */
#include "palpix/properties/KvEnum.h"

#include <QMetaEnum>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

using orvo::palpix::KvEnum;
using orvo::palpix::common::KvEnumItem;
using orvo::palpix::common::KvEnumTable;

namespace {

// One expected table row: the enumeration value as an int, the key carried as a string in the
// item's QVariant, the code appended to the prefix after "_" to form the C macro, and the display
// text.
struct Row
{
    int value;
    const char *key;
    const char *code;
    const char *text;
};

// The lookups of one table, independent of its enumeration type.
struct TableView
{
    // Every lookup takes or returns int in place of the enumeration type; the lambdas built in
    // view() do the conversions, so one test body serves every table.
    std::function<KvEnumItem(int)> item;
    std::function<QString(int)> cMacro;
    std::function<QString(int)> text;
    std::function<QVariant(int)> variant;
    std::function<int(const QVariant &)> fromKey;
    std::function<QList<KvEnumItem>()> itemList;
    std::function<QString()> prefix;
};

// Each lambda captures only the accessor pointer and calls accessor() on every use, casting int to
// E with E(n) and back with int(...) for fromKey, so a TableView holds no reference to a table of
// its own.
template<typename E>
TableView view(const KvEnumTable<E> &(*accessor)())
{
    TableView v;
    v.item = [accessor](int n) { return accessor().item(E(n)); };
    v.cMacro = [accessor](int n) { return accessor().cMacro(E(n)); };
    v.text = [accessor](int n) { return accessor().text(E(n)); };
    v.variant = [accessor](int n) { return accessor().variant(E(n)); };
    v.fromKey = [accessor](const QVariant &key) { return int(accessor().fromKey(key)); };
    v.itemList = [accessor]() { return accessor().itemList(); };
    v.prefix = [accessor]() { return accessor().prefix(); };
    return v;
}

// A table is built lazily through a lambda so that its accessor is only called once the test runs;
// name becomes the test-name suffix and is what PrintTo shows.
struct TableCase
{
    const char *name;
    std::function<TableView()> table;
    const char *prefix;
    // The order matters because the test matches itemList()[i] against rows[i]; for clockSource
    // the AUTO row (128) therefore comes last, after PRS12 (6), although the enumeration declares
    // AUTO second.
    std::vector<Row> rows; // ascending by value
};

// googletest finds this overload by argument-dependent lookup and uses it to name a parameter in
// failure output, printing only the case name rather than the struct's raw bytes.
void PrintTo(const TableCase &c, std::ostream *os) { *os << c.name; }

const std::vector<TableCase> &tableCases()
{
    // Built once on the first call. Codes need not be unique: widgetType values 0 and 1 both map
    // to BUTTON_E. txClockSource shares ClockSource and its prefix with clockSource but has no
    // rows for PRS8 (5) or PRS12 (6). scanResolution begins at 6, so it has no row for 0.
    // iRefSource and vRefSource list identical rows.
    static const std::vector<TableCase> cases = {
        { "widgetType",
          [] { return view(&KvEnum::widgetTypeTable); },
          "KV_PALPIX_WD",
          { { 0, "SCV_BUTTON", "BUTTON_E", "Button" },
            { 1, "MCV_BUTTON", "BUTTON_E", "Button" },
            { 2, "LINEAR_SLIDER", "LINEAR_SLIDER_E", "Linear Slider" },
            { 3, "RADIAL_SLIDER", "RADIAL_SLIDER_E", "Radial Slider" },
            { 4, "SCV_MATRIX_BUTTONS", "MATRIX_BUTTON_E", "Matrix Buttons" },
            { 5, "MCV_MATRIX_BUTTONS", "MATRIX_BUTTON_E", "Matrix Buttons" },
            { 6, "SCV_TOUCHPAD", "TOUCHPAD_E", "Touchpad" },
            { 7, "MCV_TOUCHPAD", "TOUCHPAD_E", "Touchpad" },
            { 8, "PROXIMITY", "PROXIMITY_E", "Proximity" } } },
        { "sensingMode",
          [] { return view(&KvEnum::sensingModeTable); },
          "KV_PALPIX_SENSE_METHOD",
          { { 0, "SCV", "SCV_E", "SCV (Self-cap)" }, { 1, "MCV", "MCV_E", "MCV (Mutual-cap)" } } },
        { "electrodeType",
          [] { return view(&KvEnum::electrodeTypeTable); },
          "KV_PALPIX_ELTD_TYPE",
          { { 0, "SELF", "SELF_E", "Self-cap" },
            { 1, "MUT_RX", "MUT_RX_E", "Mutual-cap Rx" },
            { 2, "MUT_TX", "MUT_TX_E", "Mutual-cap Tx" } } },
        { "tuningMode",
          [] { return view(&KvEnum::tuningModeTable); },
          "KV_PALPIX_SCV_TV",
          { { 0, "DISABLE", "DIS", "Manual tuning" },
            { 1, "HW", "HW_EN", "Tunevo (Hardware parameters only)" },
            { 2, "HWTH", "HWTH_EN", "Tunevo (Full Auto-Tune)" } } },
        { "clockSource",
          [] { return view(&KvEnum::clockSourceTable); },
          "KV_PALPIX_CLK_SOURCE",
          { { 0, "DIRECT", "DIRECT", "Direct" },
            { 1, "SSC6", "SSC6", "SSC6" },
            { 2, "SSC7", "SSC7", "SSC7" },
            { 3, "SSC9", "SSC9", "SSC9" },
            { 4, "SSC10", "SSC10", "SSC10" },
            { 5, "PRS8", "PRS8", "PRS8" },
            { 6, "PRS12", "PRS12", "PRS12" },
            { 128, "AUTO", "AUTO_MASK", "Auto" } } },
        { "txClockSource",
          [] { return view(&KvEnum::txClockSourceTable); },
          "KV_PALPIX_CLK_SOURCE",
          { { 0, "DIRECT", "DIRECT", "Direct" },
            { 1, "SSC6", "SSC6", "SSC6" },
            { 2, "SSC7", "SSC7", "SSC7" },
            { 3, "SSC9", "SSC9", "SSC9" },
            { 4, "SSC10", "SSC10", "SSC10" },
            { 128, "AUTO", "AUTO_MASK", "Auto" } } },
        { "scanResolution",
          [] { return view(&KvEnum::scanResolutionTable); },
          "KV_PALPIX",
          { { 6, "RES6BIT", "RES6BIT", "6 bits" },
            { 7, "RES7BIT", "RES7BIT", "7 bits" },
            { 8, "RES8BIT", "RES8BIT", "8 bits" },
            { 9, "RES9BIT", "RES9BIT", "9 bits" },
            { 10, "RES10BIT", "RES10BIT", "10 bits" },
            { 11, "RES11BIT", "RES11BIT", "11 bits" },
            { 12, "RES12BIT", "RES12BIT", "12 bits" },
            { 13, "RES13BIT", "RES13BIT", "13 bits" },
            { 14, "RES14BIT", "RES14BIT", "14 bits" },
            { 15, "RES15BIT", "RES15BIT", "15 bits" },
            { 16, "RES16BIT", "RES16BIT", "16 bits" } } },
        { "sensorConnection",
          [] { return view(&KvEnum::sensorConnectionTable); },
          "KV_PALPIX_SNS_CONNECTION",
          { { 0, "GROUND", "GROUND", "Ground" },
            { 1, "HIGHZ", "HIGHZ", "High-Z" },
            { 2, "SHIELD", "SHIELD", "Shield" } } },
        { "idacConfig",
          [] { return view(&KvEnum::idacConfigTable); },
          "KV_PALPIX_IDAC",
          { { 0, "SOURCING", "SOURCING", "IDAC sourcing" },
            { 1, "SINKING", "SINKING", "IDAC sinking" } } },
        { "idacGain",
          [] { return view(&KvEnum::idacGainTable); },
          "KV_PALPIX_IDAC_GAIN",
          { { 0, "GAIN_37", "0", "Index 0 - 37.5 nA" },
            { 1, "GAIN_75", "1", "Index 1 - 75 nA" },
            { 2, "GAIN_300", "2", "Index 2 - 300 nA" },
            { 3, "GAIN_600", "3", "Index 3 - 600 nA" },
            { 4, "GAIN_2400", "4", "Index 4 - 2400 nA" },
            { 5, "GAIN_4800", "5", "Index 5 - 4800 nA" } } },
        { "shieldDelay",
          [] { return view(&KvEnum::shieldDelayTable); },
          "KV_PALPIX_SH_DELAY",
          { { 0, "DELAY_0NS", "0NS", "No delay" },
            { 1, "DELAY_5NS", "5NS", "5 ns" },
            { 2, "DELAY_10NS", "10NS", "10 ns" },
            { 3, "DELAY_20NS", "20NS", "20 ns" } } },
        { "initSwitchRes",
          [] { return view(&KvEnum::initSwitchResTable); },
          "KV_PALPIX_INIT_SW_RES",
          { { 0, "LOW", "LOW", "Low" },
            { 1, "MEDIUM", "MEDIUM", "Medium" },
            { 2, "HIGH", "HIGH", "High" } } },
        { "shieldSwitchRes",
          [] { return view(&KvEnum::shieldSwitchResTable); },
          "KV_PALPIX_SHIELD_SW_RES",
          { { 0, "LOW", "LOW", "Low" },
            { 1, "MEDIUM", "MEDIUM", "Medium" },
            { 2, "HIGH", "HIGH", "High" },
            { 3, "LOW_EMI", "LOW_EMI", "Low EMI" } } },
        { "iirBaselineFilter",
          [] { return view(&KvEnum::iirBaselineFilterTable); },
          "KV_PALPIX",
          { { 0, "STANDARD", "STANDARD", "Standard" },
            { 1, "PERFORMANCE", "PERFORMANCE", "Performance" } } },
        { "averageSampleSize",
          [] { return view(&KvEnum::averageSampleSizeTable); },
          "KV_PALPIX",
          { { 0, "SAMPLE_2", "SAMPLE_2", "2-sample" },
            { 1, "SAMPLE_4", "SAMPLE_4", "4-sample" } } },
        { "centroidType",
          [] { return view(&KvEnum::centroidTypeTable); },
          "KV_PALPIX",
          { { 0, "SCV3X3", "SCV3X3", "3x3 centroid" },
            { 1, "SCV5X5", "SCV5X5", "5x5 centroid" } } },
        { "centroidMultiplier",
          [] { return view(&KvEnum::centroidMultiplierTable); },
          "KV_PALPIX",
          { { 0, "SNS_NUM_MINUS_1", "SNS_NUM_MINUS_1", "SNS_NUM_MINUS_1" },
            { 1, "SNS_NUM", "SNS_NUM", "SNS_NUM" } } },
        { "iRefSource",
          [] { return view(&KvEnum::iRefSourceTable); },
          "KV_PALPIX_IREF",
          { { 0, "VEKT", "VEKT", "VEKT" }, { 1, "NOLB", "NOLB", "NOLB" } } },
        { "vRefSource",
          [] { return view(&KvEnum::vRefSourceTable); },
          "KV_PALPIX_VREF",
          { { 0, "VEKT", "VEKT", "VEKT" }, { 1, "NOLB", "NOLB", "NOLB" } } },
        { "readMode",
          [] { return view(&KvEnum::readModeTable); },
          "KV_PALPIX",
          { { 0, "Async", "ASYNC", "Asynchronized" }, { 1, "Sync", "SYNC", "Synchronized" } } },
    };
    return cases;
}

// An empty fixture that exists only so TEST_P can receive a TableCase through GetParam().
class KvEnumTableRows : public ::testing::TestWithParam<TableCase>
{
};

} // namespace

TEST_P(KvEnumTableRows, EveryRowGivesItsKeyMacroAndTextInValueOrder)
{
    const TableCase &c = GetParam();
    // Each run builds a fresh view; the table itself comes from the accessor on each lookup.
    const TableView table = c.table();
    const QString prefix = QString::fromLatin1(c.prefix);
    EXPECT_EQ(table.prefix(), prefix);

    const QList<KvEnumItem> items = table.itemList();
    // ASSERT rather than EXPECT, so the loop never reads past the end of c.rows when the counts
    // differ.
    ASSERT_EQ(items.size(), int(c.rows.size()));
    for (int i = 0; i < items.size(); ++i) {
        const Row &row = c.rows[i];
        // Tags every failure in this pass with the row's key, so a failure names the row it came
        // from.
        SCOPED_TRACE(row.key);
        // An item's value is the key as a string QVariant, not the integer; "SCV_BUTTON", not 0.
        EXPECT_EQ(items[i].value, QVariant(QString::fromLatin1(row.key)));
        EXPECT_EQ(items[i].code, QString::fromLatin1(row.code));
        EXPECT_EQ(items[i].text, QString::fromLatin1(row.text));

        // The macro is prefix, "_" and code: tuningMode value 0 gives "KV_PALPIX_SCV_TV_DIS", and
        // widgetType value 1 gives "KV_PALPIX_WD_BUTTON_E".
        EXPECT_EQ(table.cMacro(row.value), prefix + "_" + row.code);
        EXPECT_EQ(table.text(row.value), QString::fromLatin1(row.text));
        EXPECT_EQ(table.variant(row.value).toString(), QString::fromLatin1(row.key));
        EXPECT_EQ(table.item(row.value).code, QString::fromLatin1(row.code));
        // fromKey closes the loop from key back to value, so text, key and value must all agree
        // for every row.
        EXPECT_EQ(table.fromKey(QString::fromLatin1(row.key)), row.value);
    }
}

// The generator turns each case name into the instance suffix, e.g.
// Tables/KvEnumTableRows.EveryRowGivesItsKeyMacroAndTextInValueOrder/clockSource; googletest needs
// these names to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Tables, KvEnumTableRows, ::testing::ValuesIn(tableCases()),
                         [](const ::testing::TestParamInfo<TableCase> &info) {
                             return std::string(info.param.name);
                         });

// The meta-object lists enumerators and their keys in declaration order, not by value, so
// ClockSource has AUTO (128) in second place. ElectrodeKind has no table in tableCases(), and the
// single ReferenceSource enumeration underlies both the iRefSource and vRefSource tables.
TEST(KvEnum, NineteenEnumerationsWithTheirKeysInDeclarationOrder)
{
    struct Enumeration
    {
        const char *name;
        std::vector<std::pair<const char *, int>> keys;
    };
    const std::vector<Enumeration> expected = {
        { "WidgetType",
          { { "SCV_BUTTON", 0 },
            { "MCV_BUTTON", 1 },
            { "LINEAR_SLIDER", 2 },
            { "RADIAL_SLIDER", 3 },
            { "SCV_MATRIX_BUTTONS", 4 },
            { "MCV_MATRIX_BUTTONS", 5 },
            { "SCV_TOUCHPAD", 6 },
            { "MCV_TOUCHPAD", 7 },
            { "PROXIMITY", 8 } } },
        { "SensingMode", { { "SCV", 0 }, { "MCV", 1 } } },
        { "ElectrodeKind", { { "Sensor", 0 }, { "Column", 1 }, { "Row", 2 } } },
        { "ElectrodeType", { { "SELF", 0 }, { "MUT_RX", 1 }, { "MUT_TX", 2 } } },
        { "TuningMode", { { "DISABLE", 0 }, { "HW", 1 }, { "HWTH", 2 } } },
        { "ClockSource",
          { { "DIRECT", 0 },
            { "AUTO", 128 },
            { "SSC6", 1 },
            { "SSC7", 2 },
            { "SSC9", 3 },
            { "SSC10", 4 },
            { "PRS8", 5 },
            { "PRS12", 6 } } },
        { "ScanResolution",
          { { "RES6BIT", 6 },
            { "RES7BIT", 7 },
            { "RES8BIT", 8 },
            { "RES9BIT", 9 },
            { "RES10BIT", 10 },
            { "RES11BIT", 11 },
            { "RES12BIT", 12 },
            { "RES13BIT", 13 },
            { "RES14BIT", 14 },
            { "RES15BIT", 15 },
            { "RES16BIT", 16 } } },
        { "SensorConnection", { { "GROUND", 0 }, { "HIGHZ", 1 }, { "SHIELD", 2 } } },
        { "IdacConfig", { { "SOURCING", 0 }, { "SINKING", 1 } } },
        { "IdacGain",
          { { "GAIN_37", 0 },
            { "GAIN_75", 1 },
            { "GAIN_300", 2 },
            { "GAIN_600", 3 },
            { "GAIN_2400", 4 },
            { "GAIN_4800", 5 } } },
        { "ShieldDelay",
          { { "DELAY_0NS", 0 }, { "DELAY_5NS", 1 }, { "DELAY_10NS", 2 }, { "DELAY_20NS", 3 } } },
        { "InitSwitchRes", { { "LOW", 0 }, { "MEDIUM", 1 }, { "HIGH", 2 } } },
        { "ShieldSwitchRes", { { "LOW", 0 }, { "MEDIUM", 1 }, { "HIGH", 2 }, { "LOW_EMI", 3 } } },
        { "IirBaselineFilter", { { "STANDARD", 0 }, { "PERFORMANCE", 1 } } },
        { "AverageSampleSize", { { "SAMPLE_2", 0 }, { "SAMPLE_4", 1 } } },
        { "CentroidType", { { "SCV3X3", 0 }, { "SCV5X5", 1 } } },
        { "CentroidMultiplier", { { "SNS_NUM_MINUS_1", 0 }, { "SNS_NUM", 1 } } },
        { "ReferenceSource", { { "VEKT", 0 }, { "NOLB", 1 } } },
        { "ReadMode", { { "Async", 0 }, { "Sync", 1 } } },
    };

    const QMetaObject &meta = KvEnum::staticMetaObject;
    EXPECT_STREQ(meta.className(), "orvo::palpix::KvEnum");
    // ASSERT keeps expected[i] inside its bounds if the meta-object reports a different number of
    // enumerators.
    ASSERT_EQ(meta.enumeratorCount(), int(expected.size()));
    for (int i = 0; i < meta.enumeratorCount(); ++i) {
        const QMetaEnum e = meta.enumerator(i);
        SCOPED_TRACE(expected[i].name);
        EXPECT_STREQ(e.name(), expected[i].name);
        // Every enumeration must be a scoped enum (enum class).
        EXPECT_TRUE(e.isScoped());
        // ASSERT on each enumeration's key count, so expected[i].keys[k] is never read out of
        // range.
        ASSERT_EQ(e.keyCount(), int(expected[i].keys.size()));
        for (int k = 0; k < e.keyCount(); ++k) {
            EXPECT_STREQ(e.key(k), expected[i].keys[k].first);
            EXPECT_EQ(e.value(k), expected[i].keys[k].second);
        }
    }
}

// Type names are fully qualified with their namespaces, and a KvEnumItem survives a round trip
// through QVariant.
TEST(KvEnum, EnumerationsAndItemsAreQtMetaTypes)
{
    EXPECT_STREQ(QMetaType::typeName(qMetaTypeId<KvEnum::WidgetType>()),
                 "orvo::palpix::KvEnum::WidgetType");
    EXPECT_STREQ(QMetaType::typeName(qMetaTypeId<KvEnumItem>()),
                 "orvo::palpix::common::KvEnumItem");
    // GAIN_300 is value 2, so the item carries the text "Index 2 - 300 nA".
    const QVariant carried =
        QVariant::fromValue(KvEnum::idacGainTable().item(KvEnum::IdacGain::GAIN_300));
    EXPECT_EQ(carried.value<KvEnumItem>().text, QStringLiteral("Index 2 - 300 nA"));
}

// When an item is built from a bare value, its code and text both take that value's string form (2
// gives "2"); a default item has an invalid value and empty strings.
TEST(KvEnumItem, PlainValueItemAndEmptyItem)
{
    const KvEnumItem number { QVariant(2) };
    EXPECT_EQ(number.value, QVariant(2));
    EXPECT_EQ(number.code, QStringLiteral("2"));
    EXPECT_EQ(number.text, QStringLiteral("2"));

    const KvEnumItem empty;
    EXPECT_FALSE(empty.value.isValid());
    EXPECT_TRUE(empty.code.isEmpty());
    EXPECT_TRUE(empty.text.isEmpty());
}

// PRS8 and PRS12 are keys of ClockSource, but this table has no rows for them. cMacro still adds
// the prefix and "_", with nothing after them; text is empty and variant and item values are
// invalid.
TEST(KvEnumTable, ValueWithoutRowGivesPrefixAloneAndEmptyTexts)
{
    const auto &tx = KvEnum::txClockSourceTable();
    EXPECT_EQ(tx.cMacro(KvEnum::ClockSource::PRS8), QStringLiteral("KV_PALPIX_CLK_SOURCE_"));
    EXPECT_EQ(tx.text(KvEnum::ClockSource::PRS8), QString());
    EXPECT_FALSE(tx.variant(KvEnum::ClockSource::PRS8).isValid());
    EXPECT_FALSE(tx.item(KvEnum::ClockSource::PRS12).value.isValid());
    // A key of the enumeration without a row in this table is no key here.
    EXPECT_EQ(tx.fromKey(QStringLiteral("PRS8")), KvEnum::ClockSource::DIRECT);
}

// A key matches only as a string with exactly the same case. A wrong case, an empty string, a key
// from another enumeration, the integer 12 and an invalid QVariant all give 0, although
// scanResolution has no row for 0.
TEST(KvEnumTable, KeyLookupIsExactAndFallsBackToZero)
{
    const auto &res = KvEnum::scanResolutionTable();
    EXPECT_EQ(res.fromKey(QStringLiteral("RES12BIT")), KvEnum::ScanResolution::RES12BIT);
    for (const QVariant &key : { QVariant(QStringLiteral("res12bit")), QVariant(QString()),
                                 QVariant(QStringLiteral("GAIN_300")), QVariant(12), QVariant() }) {
        // Cast to int because 0 is not a declared ScanResolution value; printing the key names the
        // failing case.
        EXPECT_EQ(int(res.fromKey(key)), 0) << qPrintable(key.toString());
        EXPECT_FALSE(res.hasKey(key));
    }
    // hasRow tells a value that falls back to 0 from a real row: it is false for 0 in
    // scanResolution and true for ReadMode::Async (0).
    EXPECT_FALSE(res.hasRow(KvEnum::ScanResolution(0)));
    EXPECT_TRUE(KvEnum::readModeTable().hasRow(KvEnum::ReadMode::Async));
}

// Repeated calls return the same object, and it still holds its 8 rows; tables that share an
// enumeration type are still separate objects.
TEST(KvEnumTable, AccessorReturnsOneSharedTableFilledOnce)
{
    const auto *first = &KvEnum::clockSourceTable();
    const auto *second = &KvEnum::clockSourceTable();
    EXPECT_EQ(first, second);
    EXPECT_EQ(second->itemList().size(), 8);
    EXPECT_NE(first, &KvEnum::txClockSourceTable());
    // Cast to const void * so that the two addresses can be compared whatever the two table types
    // are.
    EXPECT_NE(static_cast<const void *>(&KvEnum::iRefSourceTable()),
              static_cast<const void *>(&KvEnum::vRefSourceTable()));
}
