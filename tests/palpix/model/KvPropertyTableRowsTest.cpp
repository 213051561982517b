// Every row of the general, SCV, MCV and tuner tables, transcribed once:
// name and position, display text, default with its file and C texts,
// range edges, key round trip and display sub-group.

#include "palpix/properties/KvGeneralProperties.h"
#include "palpix/model/KvMcvProperties.h"
#include "palpix/model/KvScvProperties.h"
#include "palpix/properties/KvTunerProperties.h"
#include "palpix/common/KvPropertyGroup.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

using namespace orvo::palpix;
using common::KvProperties;
using common::KvProperty;
using common::KvPropertyGroup;
using common::KvPropertyInt;

namespace {

// Selects which branch of RangeEdgesAndTextRoundTrip checks a row.
enum class Kind { Bool, Int, Enum };

// 2^31 - 1, the upper bound of most integer rows. Being the largest int, it keeps int(row.max) in
// the round-trip test exact.
const quint32 intMax = 2147483647u;

// One expected row of a property table. min and max matter only for Int rows, prefix only for Enum
// rows, and choices for Enum rows or an Int row given items.
struct PropRow
{
    Kind kind;
    const char *name;
    const char *defaultText; // as written to the configuration file
    std::string defaultCode; // C text of the default
    const char *defaultShown; // display text of the default
    // Expected displayName; the tuner rows use an empty text.
    const char *display;
    const char *subGroup; // nullptr: in no sub-group
    // Inclusive bounds: the test sets both edges and expects them to be taken.
    quint32 min = 0;
    quint32 max = 0;
    const char *prefix = nullptr; // macro prefix of an enum row
    const char *choices = nullptr; // item values, comma-joined
    bool listed = true; // in the table's property list
};

// A boolean row has the same file and display text, "true" or "false", and a C text of the enable
// or disable macro.
PropRow B(const char *name, bool def, const char *display, const char *sub)
{
    return { Kind::Bool,
             name,
             def ? "true" : "false",
             def ? "KV_PALPIX_ENABLE" : "KV_PALPIX_DISABLE",
             def ? "true" : "false",
             display,
             sub };
}

// An integer row shows the same text it writes to the file. For example I("REGULAR_IIR_RC_N",
// "128", "128u", 1, 128, …) expects the value "128", the C text "128u" and the range 1..128.
PropRow I(const char *name, const char *def, const char *defCode, quint32 min, quint32 max,
          const char *display, const char *sub)
{
    PropRow r { Kind::Int, name, def, defCode, def, display, sub };
    r.min = min;
    r.max = max;
    return r;
}

// The C text is prefix + "_" + code: "KV_PALPIX_SCV_TV" with "HWTH_EN" gives
// KV_PALPIX_SCV_TV_HWTH_EN. The file key can differ from that code, for example HWTH, or GAIN_2400
// against 4.
PropRow E(const char *name, const char *key, const char *prefix, const char *code,
          const char *shown, const char *choices, const char *display, const char *sub)
{
    PropRow r { Kind::Enum, name, key, std::string(prefix) + "_" + code, shown, display, sub };
    r.prefix = prefix;
    r.choices = choices;
    return r;
}

// Marks a member that exists on the table but is left out of its properties() list, so
// findProperty must not find it.
PropRow unlisted(PropRow r)
{
    r.listed = false;
    return r;
}

// Gives an integer row an item list, as MCV_MAX_FINGERS uses "1,2,3".
PropRow withChoices(PropRow r, const char *choices)
{
    r.choices = choices;
    return r;
}

// Sub-group display names; each must equal the matching group's displayName() exactly.
const char *const regular = "Regular widget raw count filter parameters";
const char *const prox = "Proximity widget raw count filter parameters";
const char *const baseline = "Baseline IIR filter parameters";
const char *const advanced = "Advanced parameters";
// Comma-joined item values in item order, compared as a single string with joinedChoices.
const char *const sampleSizes = "SAMPLE_2,SAMPLE_4";
const char *const baselineTypes = "STANDARD,PERFORMANCE";
const char *const multipliers = "SNS_NUM_MINUS_1,SNS_NUM";
const char *const references = "VEKT,NOLB";
const char *const gains = "GAIN_37,GAIN_75,GAIN_300,GAIN_600,GAIN_2400,GAIN_4800";
const char *const initRes = "LOW,MEDIUM,HIGH";
const char *const shieldRes = "LOW,MEDIUM,HIGH,LOW_EMI";

// Order must equal the properties() order of KvGeneralProperties, because rows are matched to
// members by index.
std::vector<PropRow> generalRows()
{
    return {
        B("REGULAR_RC_IIR_FILTER_EN", false, "Enable regular IIR filter", regular),
        I("REGULAR_IIR_RC_N", "128", "128u", 1, 128, "Regular IIR filter raw count coefficient",
          regular),
        B("REGULAR_RC_MEDIAN_FILTER_EN", false, "Enable regular median filter", regular),
        B("REGULAR_RC_AVERAGE_FILTER_EN", false, "Enable regular average filter", regular),
        E("REGULAR_RC_AVERAGE_SAMPLE_SIZE", "SAMPLE_4", "KV_PALPIX", "SAMPLE_4", "4-sample",
          sampleSizes, "Regular average filter sample size", regular),
        B("PROX_RC_IIR_FILTER_EN", false, "Enable proximity IIR filter", prox),
        I("PROX_IIR_RC_N", "128", "128u", 1, 128, "Proximity IIR filter raw count coefficient",
          prox),
        B("PROX_RC_MEDIAN_FILTER_EN", false, "Enable proximity median filter", prox),
        B("PROX_RC_AVERAGE_FILTER_EN", false, "Enable proximity average filter", prox),
        E("PROX_RC_AVERAGE_SAMPLE_SIZE", "SAMPLE_4", "KV_PALPIX", "SAMPLE_4", "4-sample",
          sampleSizes, "Proximity average filter sample size", prox),
        I("REGULAR_IIR_BL_N", "1", "1u", 1, 255, "Regular widget baseline coefficient", baseline),
        E("REGULAR_IIR_BL_TYPE", "PERFORMANCE", "KV_PALPIX", "PERFORMANCE", "Performance",
          baselineTypes, "Regular widget baseline type", baseline),
        I("PROX_IIR_BL_N", "1", "1u", 1, 255, "Proximity widget baseline coefficient", baseline),
        E("PROX_IIR_BL_TYPE", "PERFORMANCE", "KV_PALPIX", "PERFORMANCE", "Performance",
          baselineTypes, "Proximity widget baseline type", baseline),
        B("MULTI_FREQ_SCAN_EN", false, "Enable multi-frequency scan", advanced),
        B("SENSOR_AUTO_RESET_EN", false, "Enable sensor auto-reset", advanced),
        E("SLIDER_MULTIPLIER", "SNS_NUM_MINUS_1", "KV_PALPIX", "SNS_NUM_MINUS_1", "SNS_NUM_MINUS_1",
          multipliers, "Slider centroid multiplier method", advanced),
        E("TOUCHPAD_MULTIPLIER", "SNS_NUM_MINUS_1", "KV_PALPIX", "SNS_NUM_MINUS_1",
          "SNS_NUM_MINUS_1", multipliers, "Touchpad centroid multiplier method", advanced),
        I("BLOCK_ANALOG_WAKEUP_DELAY_US", "25", "25u", 0, intMax, "Analog wakeup delay", advanced),
        E("VREF_SOURCE", "VEKT", "KV_PALPIX_VREF", "VEKT", "VEKT", references,
          "Voltage reference source", advanced),
        E("IREF_SOURCE", "VEKT", "KV_PALPIX_IREF", "VEKT", "VEKT", references,
          "Current reference source", advanced),
        I("PROX_TOUCH_COEFF", "300", "300u", 0, intMax, "Proximity touch coefficient", advanced),
        I("NUM_CENTROIDS", "1", "1u", 0, intMax, "Number of reported centroids", nullptr),
    };
}

const char *const scvHw = "SCV hardware parameters";
const char *const scvGeneral = "SCV general parameters";
const char *const scvShield = "SCV shield parameters";
const char *const scvAdvanced = "SCV advanced parameters";

// Row order must match the properties() order of KvScvProperties.
std::vector<PropRow> scvRows()
{
    return {
        E("SCV_AUTOTUNE", "HWTH", "KV_PALPIX_SCV_TV", "HWTH_EN", "Tunevo (Full Auto-Tune)",
          "DISABLE,HW,HWTH", "SCV Tuning Mode", scvHw),
        I("SCV_MOD_CLK_DIVIDER", "2", "2u", 1, 255, "SCV modulator clock divider", scvHw),
        E("SCV_INACTIVE_SNS_CONNECTION", "GROUND", "KV_PALPIX_SNS_CONNECTION", "GROUND", "Ground",
          "GROUND,HIGHZ,SHIELD", "SCV Inactive sensor connection", scvGeneral),
        E("SCV_CHARGE_TRANSFER", "SOURCING", "KV_PALPIX_IDAC", "SOURCING", "IDAC sourcing",
          "SOURCING,SINKING", "SCV IDAC sensing configuration", scvGeneral),
        B("SCV_IDAC_ROW_COL_ALIGN_EN", true, "Align IDAC rows and columns", scvGeneral),
        B("SCV_IDAC_AUTOCAL_EN", true, "Enable SCV IDAC auto-calibration", scvGeneral),
        B("SCV_IDAC_AUTOGAIN_EN", true, "Enable SCV IDAC Gain Auto", scvGeneral),
        E("SCV_IDAC_GAIN_INIT_INDEX", "GAIN_2400", "KV_PALPIX_IDAC_GAIN", "4", "Index 4 - 2400 nA",
          gains, "SCV IDAC Gain Auto default index", scvGeneral),
        I("SCV_IDAC_MIN", "20", "20u", 0, intMax, "SCV IDAC minimal value", scvGeneral),
        B("SCV_IDAC_COMP_EN", true, "Enable compensation IDAC", scvGeneral),
        I("SCV_RAWCOUNT_CAL_LEVEL", "85", "85u", 0, intMax, "SCV raw count calibration level",
          scvGeneral),
        B("SCV_VREF_CUSTOM", false, "Specify custom SCV reference voltage", scvGeneral),
        I("SCV_VREF", "1219", "1219u", 0, intMax, "SCV reference voltage (mV)", scvGeneral),
        B("SCV_SHIELD_EN", false, "Enable SCV shield electrode", scvShield),
        B("SCV_SHIELD_TANK_EN", false, "Enable SCV shield tank electrode", scvShield),
        E("SCV_SHIELD_DELAY", "DELAY_0NS", "KV_PALPIX_SH_DELAY", "0NS", "No delay",
          "DELAY_0NS,DELAY_5NS,DELAY_10NS,DELAY_20NS", "SCV shield delay", scvShield),
        I("SCV_TOTAL_SHIELD_COUNT", "1", "1u", 0, intMax, "Total shield count", scvShield),
        E("SCV_INIT_SWITCH_RES", "MEDIUM", "KV_PALPIX_INIT_SW_RES", "MEDIUM", "Medium", initRes,
          "SCV init switch resistance", scvAdvanced),
        E("SCV_SHIELD_SWITCH_RES", "MEDIUM", "KV_PALPIX_SHIELD_SW_RES", "MEDIUM", "Medium",
          shieldRes, "SCV shield switch resistance", scvAdvanced),
        I("SCV_FINE_INIT_TIME", "10", "10u", 0, intMax, "SCV fine initialization time",
          scvAdvanced),
        I("SCV_CALIBRATION_ERROR", "10", "10u", 0, intMax, "SCV calibration error", scvAdvanced),
        I("SCV_R_CONST", "1000", "1000u", 0, intMax, "Sensor resistance in series used by Tunevo",
          scvAdvanced),
        I("SCV_MFS_DIVIDER_OFFSET_F1", "1", "1u", 0, intMax, "SCV MFS divider offset F1",
          scvAdvanced),
        I("SCV_MFS_DIVIDER_OFFSET_F2", "2", "2u", 0, intMax, "SCV MFS divider offset F2",
          scvAdvanced),
    };
}

const char *const mcvHw = "MCV hardware parameters";
const char *const mcvGeneral = "MCV general parameters";
const char *const mcvAdvanced = "MCV advanced parameters";

// Row order must match the properties() order of KvMcvProperties.
std::vector<PropRow> mcvRows()
{
    return {
        I("MCV_MOD_CLK_DIVIDER", "2", "2u", 1, 255, "MCV modulator clock divider", mcvHw),
        withChoices(
            I("MCV_MAX_FINGERS", "3", "3u", 0, intMax, "Number of reported fingers", mcvGeneral),
            "1,2,3"),
        E("MCV_IDAC_GAIN_INIT_INDEX", "GAIN_300", "KV_PALPIX_IDAC_GAIN", "2", "Index 2 - 300 nA",
          gains, "MCV IDAC Gain Auto default index", mcvGeneral),
        B("MCV_IDAC_AUTOCAL_EN", true, "Enable MCV IDAC auto-calibration", mcvGeneral),
        I("MCV_RAWCOUNT_CAL_LEVEL", "40", "40u", 0, intMax, "MCV raw count calibration level",
          mcvGeneral),
        E("MCV_INIT_SWITCH_RES", "MEDIUM", "KV_PALPIX_INIT_SW_RES", "MEDIUM", "Medium", initRes,
          "MCV init switch resistance", mcvAdvanced),
        E("MCV_SCAN_SWITCH_RES", "LOW", "KV_PALPIX_INIT_SW_RES", "LOW", "Low", initRes,
          "MCV scan switch resistance", mcvAdvanced),
        E("MCV_INIT_SHIELD_SWITCH_RES", "MEDIUM", "KV_PALPIX_SHIELD_SW_RES", "MEDIUM", "Medium",
          shieldRes, "MCV init shield switch resistance", mcvAdvanced),
        E("MCV_SCAN_SHIELD_SWITCH_RES", "LOW", "KV_PALPIX_SHIELD_SW_RES", "LOW", "Low", shieldRes,
          "MCV scan shield switch resistance", mcvAdvanced),
        I("MCV_FINE_INIT_TIME", "10", "10u", 0, intMax, "MCV fine initialization time",
          mcvAdvanced),
        I("MCV_CALIBRATION_ERROR", "20", "20u", 0, intMax, "MCV calibration error", mcvAdvanced),
        I("MCV_MFS_DIVIDER_OFFSET_F1", "1", "1u", 0, intMax, "MCV MFS divider offset F1",
          mcvAdvanced),
        I("MCV_MFS_DIVIDER_OFFSET_F2", "2", "2u", 0, intMax, "MCV MFS divider offset F2",
          mcvAdvanced),
    };
}

// No tuner row has a display name or a sub-group; TUNER_ST and READ_MODE are members left out of
// the property list.
std::vector<PropRow> tunerRows()
{
    return {
        I("CONFIG_ID", "0", "0u", 0, intMax, "", nullptr),
        I("DEVICE_ID", "0", "0u", 0, intMax, "", nullptr),
        I("HW_CLOCK", "0", "0u", 0, intMax, "", nullptr),
        I("TUNER_CMD", "0", "0u", 0, intMax, "", nullptr),
        unlisted(I("TUNER_ST", "0", "0u", 0, intMax, "", nullptr)),
        I("SCAN_COUNTER", "0", "0u", 0, intMax, "", nullptr),
        I("STATUS", "0", "0u", 0, intMax, "", nullptr),
        unlisted(E("READ_MODE", "Sync", "KV_PALPIX", "SYNC", "Synchronized", "Async,Sync",
                   "Tuner communication mode", nullptr)),
        I("TUNER_CNT", "0", "0u", 0, intMax, "", nullptr),
    };
}

// A table and its members in member order (which, for all but the tuner
// table, is the order of its property list).
struct TableUnderTest
{
    // The table owns its members; the test checks that each member's parent is this table.
    std::unique_ptr<KvBaseProperties> table;
    // Matched index-for-index against the expected rows.
    QVector<KvProperty *> members;
};

// name prefixes the test names; make builds a fresh table for each test; rows gives the expected
// rows in member order.
struct GroupCase
{
    const char *name;
    std::function<TableUnderTest()> make;
    std::function<std::vector<PropRow>()> rows;
};

// Takes ownership of the freshly allocated table and uses its own property list as the member
// order, so every row of such a table must be listed.
TableUnderTest listedMembers(KvBaseProperties *table)
{
    TableUnderTest t { std::unique_ptr<KvBaseProperties>(table), {} };
    t.members = t.table->properties();
    return t;
}

// Built once on first use and shared by the instantiation, the test names, PrintTo and SetUp,
// which all index into it.
const std::vector<GroupCase> &groupCases()
{
    static const std::vector<GroupCase> cases = {
        { "General", [] { return listedMembers(new KvGeneralProperties); }, generalRows },
        { "Scv", [] { return listedMembers(new KvScvProperties); }, scvRows },
        { "Mcv", [] { return listedMembers(new KvMcvProperties); }, mcvRows },
        { "Tuner",
          [] {
              auto *tuner = new KvTunerProperties;
              TableUnderTest t { std::unique_ptr<KvBaseProperties>(tuner), {} };
              // Spelled out by hand because properties() leaves out tunerSt and readMode, which
              // still need rows.
              t.members = { tuner->configId(), tuner->deviceId(), tuner->hwClock(),
                            tuner->tunerCmd(), tuner->tunerSt(),  tuner->scanCounter(),
                            tuner->status(),   tuner->readMode(), tuner->tunerCnt() };
              return t;
          },
          tunerRows },
    };
    return cases;
}

// group indexes groupCases(); index indexes that group's rows.
struct RowParam
{
    int group;
    int index;
};

// Lets gtest print a parameter readably and one-based, so {0, 0} prints as "General row 1".
void PrintTo(const RowParam &p, std::ostream *os)
{
    *os << groupCases()[p.group].name << " row " << p.index + 1;
}

// Returns the display name of the first group that holds the property, or an empty string, which a
// nullptr sub-group is compared against.
QString subGroupOf(const KvProperties &table, KvProperty *property)
{
    for (KvPropertyGroup *group : table.groups()) {
        if (group->properties().contains(property))
            return group->displayName();
    }
    return QString();
}

// Joins the item values in order, giving an empty string for a property without items.
QString joinedChoices(const KvProperty &property)
{
    QStringList values;
    for (const auto &item : property.items())
        values << item.value.toString();
    return values.join(QLatin1Char(','));
}

class KvPropertyTableRow : public ::testing::TestWithParam<RowParam>
{
protected:
    // Each test gets a fresh table, so values set by one test never leak into another. The size
    // assertion runs before the member is indexed, so a table with missing or extra members fails
    // the test here.
    void SetUp() override
    {
        const GroupCase &group = groupCases()[GetParam().group];
        rows = group.rows();
        under = group.make();
        row = rows[GetParam().index];
        ASSERT_EQ(under.members.size(), int(rows.size()));
        property = under.members[GetParam().index];
    }

    std::vector<PropRow> rows;
    TableUnderTest under;
    PropRow row {};
    KvProperty *property = nullptr;
};

} // namespace

TEST_P(KvPropertyTableRow, NamePositionAndPresentation)
{
    EXPECT_EQ(property->name(), QString::fromLatin1(row.name));
    EXPECT_EQ(property->displayName(), QString::fromLatin1(row.display));
    EXPECT_EQ(property->parent(), under.table.get());
    EXPECT_TRUE(property->toolTip().isEmpty());
    EXPECT_TRUE(property->readOnlyText().isEmpty());
    EXPECT_TRUE(property->isVisible());
    EXPECT_TRUE(property->isEditable());
    EXPECT_EQ(joinedChoices(*property), QString::fromLatin1(row.choices ? row.choices : ""));

    // Position in the property list: the listed rows before this one.
    int listedBefore = 0;
    for (int i = 0; i < GetParam().index; ++i)
        listedBefore += rows[i].listed ? 1 : 0;
    if (row.listed) {
        EXPECT_EQ(under.table->properties().indexOf(property), listedBefore);
        EXPECT_EQ(under.table->findProperty(property->name()), property);
    } else {
        EXPECT_FALSE(under.table->properties().contains(property));
        EXPECT_EQ(under.table->findProperty(property->name()), nullptr);
    }

    EXPECT_EQ(subGroupOf(*under.table, property),
              QString::fromLatin1(row.subGroup ? row.subGroup : ""));
}

// The current, project and default values all start at the file text, so nothing differs from the
// default or the project.
TEST_P(KvPropertyTableRow, DefaultInFileCodeAndDisplayForms)
{
    EXPECT_EQ(property->value().toString(), QString::fromLatin1(row.defaultText));
    EXPECT_EQ(property->projectValue().toString(), QString::fromLatin1(row.defaultText));
    EXPECT_EQ(property->defaultValue().toString(), QString::fromLatin1(row.defaultText));
    EXPECT_EQ(property->codeText(), QString::fromStdString(row.defaultCode));
    EXPECT_EQ(property->valueText(), QString::fromLatin1(row.defaultShown));
    EXPECT_FALSE(property->differsFromDefault());
    EXPECT_FALSE(property->differsFromProject());
}

TEST_P(KvPropertyTableRow, RangeEdgesAndTextRoundTrip)
{
    switch (row.kind) {
    case Kind::Bool:
        // Going true, false, true drives each direction from the opposite value, whatever the
        // default is.
        for (bool on : { true, false, true }) {
            const QString text = on ? QStringLiteral("true") : QStringLiteral("false");
            EXPECT_TRUE(property->setValue(text));
            EXPECT_EQ(property->value().toString(), text);
            EXPECT_EQ(property->codeText(),
                      on ? QStringLiteral("KV_PALPIX_ENABLE")
                         : QStringLiteral("KV_PALPIX_DISABLE"));
            EXPECT_EQ(property->toInt(), on ? 1 : 0);
        }
        break;
    case Kind::Int: {
        // Integer rows must really be KvPropertyInt; if not, the ASSERT ends the test before the
        // range is read.
        auto *number = qobject_cast<KvPropertyInt *>(property);
        ASSERT_NE(number, nullptr);
        EXPECT_EQ(number->minimum(), row.min);
        EXPECT_EQ(number->maximum(), row.max);
        EXPECT_TRUE(property->setValue(QString::number(row.min)));
        EXPECT_EQ(property->value().toString(), QString::number(row.min));
        EXPECT_TRUE(property->setValue(QString::number(row.max)));
        EXPECT_EQ(property->value().toString(), QString::number(row.max));
        // Integers get an unsigned suffix in C: a maximum of 255 gives "255u".
        EXPECT_EQ(property->codeText(), QString::number(row.max) + "u");
        EXPECT_EQ(property->toInt(), int(row.max));
        // Just outside the range: accepted as a number, but not taken.
        EXPECT_TRUE(property->setValue(QString::number(quint64(row.max) + 1)));
        // Skipped when the minimum is 0, because 0 - 1 in quint32 wraps to 4294967295 instead of
        // -1.
        if (row.min > 0) {
            EXPECT_TRUE(property->setValue(QString::number(row.min - 1)));
        }
        EXPECT_EQ(property->value().toString(), QString::number(row.max));
        break;
    }
    case Kind::Enum: {
        const QString prefix = QString::fromLatin1(row.prefix);
        // Every item must round-trip: set by its value string, read back equal, with C text prefix
        // + "_" + code and the item's own display text.
        for (const auto &item : property->items()) {
            SCOPED_TRACE(qPrintable(item.value.toString()));
            EXPECT_TRUE(property->setValue(item.value.toString()));
            EXPECT_EQ(property->value(), item.value);
            EXPECT_EQ(property->codeText(), prefix + "_" + item.code);
            EXPECT_EQ(property->valueText(), item.text);
        }
        break;
    }
    }
}

namespace {

// One parameter per expected row of every group, so adding a row to a table's list also adds its
// tests.
std::vector<RowParam> allRows()
{
    std::vector<RowParam> params;
    for (int g = 0; g < int(groupCases().size()); ++g) {
        const int count = int(groupCases()[g].rows().size());
        for (int i = 0; i < count; ++i)
            params.push_back({ g, i });
    }
    return params;
}

} // namespace

// Names read as group and property, for example General_REGULAR_RC_IIR_FILTER_EN; they must stay
// unique, so two rows of the same table cannot share a name.
INSTANTIATE_TEST_SUITE_P(Tables, KvPropertyTableRow, ::testing::ValuesIn(allRows()),
                         [](const ::testing::TestParamInfo<RowParam> &info) {
                             const GroupCase &g = groupCases()[info.param.group];
                             return std::string(g.name) + "_" + g.rows()[info.param.index].name;
                         });
