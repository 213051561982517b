/*
 * Fills one KvEnumTable per enumeration of KvEnum, with two tables each for ClockSource and
 * ReferenceSource. Every accessor follows one pattern: a lambda creates a Builder from a per-table
 * string and calls add once per entry with the enum value, a macro text and a translated display
 * text. It then returns build(), whose result initialises the function's static. Callers reach a
 * table only through its accessor and get a reference to that static, which stays valid until
 * static destruction at exit.
 */
#include "palpix/properties/KvEnum.h"

namespace orvo {
namespace palpix {

using common::KvEnumTable;

// Each table is a constant function-local static, built whole by its
// builder at the first use (thread-safe static initialisation), so a
// returned table is never empty and never changes.

const KvEnumTable<KvEnum::WidgetType> &KvEnum::widgetTypeTable()
{
    // The lambda runs once, on the first call, and tr() is evaluated there too. The display texts
    // therefore use whatever translator is installed at that moment and are not retranslated
    // later.
    static const KvEnumTable<WidgetType> table = [] {
        // The Builder is also named table, but it is a local of the lambda, separate from the
        // static being initialised; build() turns it into the value that initialises that static.
        KvEnumTable<WidgetType>::Builder table(QStringLiteral("KV_PALPIX_WD"));
        // The SCV and MCV variants of a widget kind share one macro.
        table.add(WidgetType::SCV_BUTTON, QStringLiteral("BUTTON_E"), tr("Button"));
        // SCV_BUTTON and MCV_BUTTON get identical macro and display texts, so neither string alone
        // tells which of the two values it came from; only the enum value does.
        table.add(WidgetType::MCV_BUTTON, QStringLiteral("BUTTON_E"), tr("Button"));
        table.add(WidgetType::LINEAR_SLIDER, QStringLiteral("LINEAR_SLIDER_E"),
                  tr("Linear Slider"));
        table.add(WidgetType::RADIAL_SLIDER, QStringLiteral("RADIAL_SLIDER_E"),
                  tr("Radial Slider"));
        table.add(WidgetType::SCV_MATRIX_BUTTONS, QStringLiteral("MATRIX_BUTTON_E"),
                  tr("Matrix Buttons"));
        // Same pairing as the buttons: values 4 and 5 both map to MATRIX_BUTTON_E.
        table.add(WidgetType::MCV_MATRIX_BUTTONS, QStringLiteral("MATRIX_BUTTON_E"),
                  tr("Matrix Buttons"));
        table.add(WidgetType::SCV_TOUCHPAD, QStringLiteral("TOUCHPAD_E"), tr("Touchpad"));
        // Touchpads 6 and 7 likewise share TOUCHPAD_E, so nine entries yield six distinct macros;
        // only LINEAR_SLIDER, RADIAL_SLIDER and PROXIMITY have a macro of their own.
        table.add(WidgetType::MCV_TOUCHPAD, QStringLiteral("TOUCHPAD_E"), tr("Touchpad"));
        table.add(WidgetType::PROXIMITY, QStringLiteral("PROXIMITY_E"), tr("Proximity"));
        return table.build();
    }();
    return table;
}

const KvEnumTable<KvEnum::SensingMode> &KvEnum::sensingModeTable()
{
    static const KvEnumTable<SensingMode> table = [] {
        KvEnumTable<SensingMode>::Builder table(QStringLiteral("KV_PALPIX_SENSE_METHOD"));
        table.add(SensingMode::SCV, QStringLiteral("SCV_E"), tr("SCV (Self-cap)"));
        table.add(SensingMode::MCV, QStringLiteral("MCV_E"), tr("MCV (Mutual-cap)"));
        return table.build();
    }();
    return table;
}

const KvEnumTable<KvEnum::ElectrodeType> &KvEnum::electrodeTypeTable()
{
    static const KvEnumTable<ElectrodeType> table = [] {
        KvEnumTable<ElectrodeType>::Builder table(QStringLiteral("KV_PALPIX_ELTD_TYPE"));
        table.add(ElectrodeType::SELF, QStringLiteral("SELF_E"), tr("Self-cap"));
        table.add(ElectrodeType::MUT_RX, QStringLiteral("MUT_RX_E"), tr("Mutual-cap Rx"));
        table.add(ElectrodeType::MUT_TX, QStringLiteral("MUT_TX_E"), tr("Mutual-cap Tx"));
        return table.build();
    }();
    return table;
}

const KvEnumTable<KvEnum::TuningMode> &KvEnum::tuningModeTable()
{
    static const KvEnumTable<TuningMode> table = [] {
        KvEnumTable<TuningMode>::Builder table(QStringLiteral("KV_PALPIX_SCV_TV"));
        // DISABLE's macro is the short DIS, while the other two end in _EN. The display texts do
        // not follow the enumerator names.
        table.add(TuningMode::DISABLE, QStringLiteral("DIS"), tr("Manual tuning"));
        table.add(TuningMode::HW, QStringLiteral("HW_EN"), tr("Tunevo (Hardware parameters only)"));
        table.add(TuningMode::HWTH, QStringLiteral("HWTH_EN"), tr("Tunevo (Full Auto-Tune)"));
        return table.build();
    }();
    return table;
}

const KvEnumTable<KvEnum::ClockSource> &KvEnum::clockSourceTable()
{
    static const KvEnumTable<ClockSource> table = [] {
        KvEnumTable<ClockSource>::Builder table(QStringLiteral("KV_PALPIX_CLK_SOURCE"));
        // AUTO (128) is added before DIRECT (0), so entry order here differs from numeric order.
        // AUTO's macro is AUTO_MASK, not AUTO.
        table.add(ClockSource::AUTO, QStringLiteral("AUTO_MASK"), tr("Auto"));
        table.add(ClockSource::DIRECT, QStringLiteral("DIRECT"), tr("Direct"));
        table.add(ClockSource::SSC6, QStringLiteral("SSC6"), tr("SSC6"));
        table.add(ClockSource::SSC7, QStringLiteral("SSC7"), tr("SSC7"));
        table.add(ClockSource::SSC9, QStringLiteral("SSC9"), tr("SSC9"));
        table.add(ClockSource::SSC10, QStringLiteral("SSC10"), tr("SSC10"));
        // PRS8 and PRS12 appear only in this table, not in txClockSourceTable.
        table.add(ClockSource::PRS8, QStringLiteral("PRS8"), tr("PRS8"));
        table.add(ClockSource::PRS12, QStringLiteral("PRS12"), tr("PRS12"));
        return table.build();
    }();
    return table;
}

const KvEnumTable<KvEnum::ClockSource> &KvEnum::txClockSourceTable()
{
    static const KvEnumTable<ClockSource> table = [] {
        // This is a separate static with the same Builder string and the same first six entries as
        // clockSourceTable, in the same order. A change to a shared entry must be made in both
        // tables.
        KvEnumTable<ClockSource>::Builder table(QStringLiteral("KV_PALPIX_CLK_SOURCE"));
        table.add(ClockSource::AUTO, QStringLiteral("AUTO_MASK"), tr("Auto"));
        table.add(ClockSource::DIRECT, QStringLiteral("DIRECT"), tr("Direct"));
        table.add(ClockSource::SSC6, QStringLiteral("SSC6"), tr("SSC6"));
        table.add(ClockSource::SSC7, QStringLiteral("SSC7"), tr("SSC7"));
        table.add(ClockSource::SSC9, QStringLiteral("SSC9"), tr("SSC9"));
        table.add(ClockSource::SSC10, QStringLiteral("SSC10"), tr("SSC10"));
        return table.build();
    }();
    return table;
}

const KvEnumTable<KvEnum::ScanResolution> &KvEnum::scanResolutionTable()
{
    static const KvEnumTable<ScanResolution> table = [] {
        // Six tables pass the same KV_PALPIX string to their Builders: this one and the baseline
        // filter, sample size, centroid type, centroid multiplier and read mode tables.
        KvEnumTable<ScanResolution>::Builder table(QStringLiteral("KV_PALPIX"));
        // Each enumerator's value equals its bit count, so RES6BIT is 6 and RES16BIT is 16, giving
        // 11 entries; no value below 6 exists.
        table.add(ScanResolution::RES6BIT, QStringLiteral("RES6BIT"), tr("6 bits"));
        table.add(ScanResolution::RES7BIT, QStringLiteral("RES7BIT"), tr("7 bits"));
        table.add(ScanResolution::RES8BIT, QStringLiteral("RES8BIT"), tr("8 bits"));
        table.add(ScanResolution::RES9BIT, QStringLiteral("RES9BIT"), tr("9 bits"));
        table.add(ScanResolution::RES10BIT, QStringLiteral("RES10BIT"), tr("10 bits"));
        table.add(ScanResolution::RES11BIT, QStringLiteral("RES11BIT"), tr("11 bits"));
        table.add(ScanResolution::RES12BIT, QStringLiteral("RES12BIT"), tr("12 bits"));
        table.add(ScanResolution::RES13BIT, QStringLiteral("RES13BIT"), tr("13 bits"));
        table.add(ScanResolution::RES14BIT, QStringLiteral("RES14BIT"), tr("14 bits"));
        table.add(ScanResolution::RES15BIT, QStringLiteral("RES15BIT"), tr("15 bits"));
        table.add(ScanResolution::RES16BIT, QStringLiteral("RES16BIT"), tr("16 bits"));
        return table.build();
    }();
    return table;
}

const KvEnumTable<KvEnum::SensorConnection> &KvEnum::sensorConnectionTable()
{
    static const KvEnumTable<SensorConnection> table = [] {
        KvEnumTable<SensorConnection>::Builder table(QStringLiteral("KV_PALPIX_SNS_CONNECTION"));
        table.add(SensorConnection::GROUND, QStringLiteral("GROUND"), tr("Ground"));
        table.add(SensorConnection::HIGHZ, QStringLiteral("HIGHZ"), tr("High-Z"));
        table.add(SensorConnection::SHIELD, QStringLiteral("SHIELD"), tr("Shield"));
        return table.build();
    }();
    return table;
}

const KvEnumTable<KvEnum::IdacConfig> &KvEnum::idacConfigTable()
{
    static const KvEnumTable<IdacConfig> table = [] {
        KvEnumTable<IdacConfig>::Builder table(QStringLiteral("KV_PALPIX_IDAC"));
        table.add(IdacConfig::SOURCING, QStringLiteral("SOURCING"), tr("IDAC sourcing"));
        table.add(IdacConfig::SINKING, QStringLiteral("SINKING"), tr("IDAC sinking"));
        return table.build();
    }();
    return table;
}

const KvEnumTable<KvEnum::IdacGain> &KvEnum::idacGainTable()
{
    static const KvEnumTable<IdacGain> table = [] {
        KvEnumTable<IdacGain>::Builder table(QStringLiteral("KV_PALPIX_IDAC_GAIN"));
        // Each macro text is a bare digit equal to its enum value; GAIN_300 is 2 and its macro is
        // "2". The number in an enumerator's name is not its value.
        table.add(IdacGain::GAIN_37, QStringLiteral("0"), tr("Index 0 - 37.5 nA"));
        table.add(IdacGain::GAIN_75, QStringLiteral("1"), tr("Index 1 - 75 nA"));
        table.add(IdacGain::GAIN_300, QStringLiteral("2"), tr("Index 2 - 300 nA"));
        table.add(IdacGain::GAIN_600, QStringLiteral("3"), tr("Index 3 - 600 nA"));
        table.add(IdacGain::GAIN_2400, QStringLiteral("4"), tr("Index 4 - 2400 nA"));
        table.add(IdacGain::GAIN_4800, QStringLiteral("5"), tr("Index 5 - 4800 nA"));
        return table.build();
    }();
    return table;
}

const KvEnumTable<KvEnum::ShieldDelay> &KvEnum::shieldDelayTable()
{
    static const KvEnumTable<ShieldDelay> table = [] {
        KvEnumTable<ShieldDelay>::Builder table(QStringLiteral("KV_PALPIX_SH_DELAY"));
        // As with the gains, the enum value is an index, not a time: DELAY_20NS is 3, while its
        // macro is 20NS.
        table.add(ShieldDelay::DELAY_0NS, QStringLiteral("0NS"), tr("No delay"));
        table.add(ShieldDelay::DELAY_5NS, QStringLiteral("5NS"), tr("5 ns"));
        table.add(ShieldDelay::DELAY_10NS, QStringLiteral("10NS"), tr("10 ns"));
        table.add(ShieldDelay::DELAY_20NS, QStringLiteral("20NS"), tr("20 ns"));
        return table.build();
    }();
    return table;
}

const KvEnumTable<KvEnum::InitSwitchRes> &KvEnum::initSwitchResTable()
{
    static const KvEnumTable<InitSwitchRes> table = [] {
        KvEnumTable<InitSwitchRes>::Builder table(QStringLiteral("KV_PALPIX_INIT_SW_RES"));
        // InitSwitchRes and ShieldSwitchRes use the same LOW, MEDIUM and HIGH macros and display
        // texts. Only their Builder strings and enum types differ.
        table.add(InitSwitchRes::LOW, QStringLiteral("LOW"), tr("Low"));
        table.add(InitSwitchRes::MEDIUM, QStringLiteral("MEDIUM"), tr("Medium"));
        table.add(InitSwitchRes::HIGH, QStringLiteral("HIGH"), tr("High"));
        return table.build();
    }();
    return table;
}

const KvEnumTable<KvEnum::ShieldSwitchRes> &KvEnum::shieldSwitchResTable()
{
    static const KvEnumTable<ShieldSwitchRes> table = [] {
        KvEnumTable<ShieldSwitchRes>::Builder table(QStringLiteral("KV_PALPIX_SHIELD_SW_RES"));
        table.add(ShieldSwitchRes::LOW, QStringLiteral("LOW"), tr("Low"));
        table.add(ShieldSwitchRes::MEDIUM, QStringLiteral("MEDIUM"), tr("Medium"));
        table.add(ShieldSwitchRes::HIGH, QStringLiteral("HIGH"), tr("High"));
        // LOW_EMI (3) exists only for the shield; InitSwitchRes has no value 3.
        table.add(ShieldSwitchRes::LOW_EMI, QStringLiteral("LOW_EMI"), tr("Low EMI"));
        return table.build();
    }();
    return table;
}

const KvEnumTable<KvEnum::IirBaselineFilter> &KvEnum::iirBaselineFilterTable()
{
    static const KvEnumTable<IirBaselineFilter> table = [] {
        KvEnumTable<IirBaselineFilter>::Builder table(QStringLiteral("KV_PALPIX"));
        table.add(IirBaselineFilter::STANDARD, QStringLiteral("STANDARD"), tr("Standard"));
        table.add(IirBaselineFilter::PERFORMANCE, QStringLiteral("PERFORMANCE"), tr("Performance"));
        return table.build();
    }();
    return table;
}

const KvEnumTable<KvEnum::AverageSampleSize> &KvEnum::averageSampleSizeTable()
{
    static const KvEnumTable<AverageSampleSize> table = [] {
        KvEnumTable<AverageSampleSize>::Builder table(QStringLiteral("KV_PALPIX"));
        table.add(AverageSampleSize::SAMPLE_2, QStringLiteral("SAMPLE_2"), tr("2-sample"));
        table.add(AverageSampleSize::SAMPLE_4, QStringLiteral("SAMPLE_4"), tr("4-sample"));
        return table.build();
    }();
    return table;
}

const KvEnumTable<KvEnum::CentroidType> &KvEnum::centroidTypeTable()
{
    static const KvEnumTable<CentroidType> table = [] {
        KvEnumTable<CentroidType>::Builder table(QStringLiteral("KV_PALPIX"));
        table.add(CentroidType::SCV3X3, QStringLiteral("SCV3X3"), tr("3x3 centroid"));
        table.add(CentroidType::SCV5X5, QStringLiteral("SCV5X5"), tr("5x5 centroid"));
        return table.build();
    }();
    return table;
}

const KvEnumTable<KvEnum::CentroidMultiplier> &KvEnum::centroidMultiplierTable()
{
    static const KvEnumTable<CentroidMultiplier> table = [] {
        KvEnumTable<CentroidMultiplier>::Builder table(QStringLiteral("KV_PALPIX"));
        table.add(CentroidMultiplier::SNS_NUM_MINUS_1, QStringLiteral("SNS_NUM_MINUS_1"),
                  tr("SNS_NUM_MINUS_1"));
        table.add(CentroidMultiplier::SNS_NUM, QStringLiteral("SNS_NUM"), tr("SNS_NUM"));
        return table.build();
    }();
    return table;
}

const KvEnumTable<KvEnum::ReferenceSource> &KvEnum::iRefSourceTable()
{
    static const KvEnumTable<ReferenceSource> table = [] {
        // iRefSourceTable and vRefSourceTable hold identical entries over the same ReferenceSource
        // enum and differ only in Builder string, KV_PALPIX_IREF versus KV_PALPIX_VREF. They are
        // two separate statics, each built on its own first call.
        KvEnumTable<ReferenceSource>::Builder table(QStringLiteral("KV_PALPIX_IREF"));
        table.add(ReferenceSource::VEKT, QStringLiteral("VEKT"), tr("VEKT"));
        table.add(ReferenceSource::NOLB, QStringLiteral("NOLB"), tr("NOLB"));
        return table.build();
    }();
    return table;
}

const KvEnumTable<KvEnum::ReferenceSource> &KvEnum::vRefSourceTable()
{
    static const KvEnumTable<ReferenceSource> table = [] {
        KvEnumTable<ReferenceSource>::Builder table(QStringLiteral("KV_PALPIX_VREF"));
        table.add(ReferenceSource::VEKT, QStringLiteral("VEKT"), tr("VEKT"));
        table.add(ReferenceSource::NOLB, QStringLiteral("NOLB"), tr("NOLB"));
        return table.build();
    }();
    return table;
}

const KvEnumTable<KvEnum::ReadMode> &KvEnum::readModeTable()
{
    static const KvEnumTable<ReadMode> table = [] {
        KvEnumTable<ReadMode>::Builder table(QStringLiteral("KV_PALPIX"));
        // The enumerators are Async and Sync, the macros are ASYNC and SYNC, and the display texts
        // are longer words. For each value, the Q_ENUM key text, the macro and the display text
        // are therefore three different strings.
        table.add(ReadMode::Async, QStringLiteral("ASYNC"), tr("Asynchronized"));
        table.add(ReadMode::Sync, QStringLiteral("SYNC"), tr("Synchronized"));
        return table.build();
    }();
    return table;
}

} // namespace palpix
} // namespace orvo
