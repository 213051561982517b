#include "KvEnum.h"

namespace orvo {
namespace palpix {

using common::KvEnumTable;

// Each table is a function-local static: built at its first use and filled
// in that same call, so a returned table is never empty.

const KvEnumTable<KvEnum::WidgetType> &KvEnum::widgetTypeTable()
{
    // Nine entries; the SCV and MCV variants share both code text and label, so only the enum
    // value tells them apart.
    static KvEnumTable<WidgetType> table(QStringLiteral("KV_PALPIX_WD"));
    // Items are appended in the order written, so SCV_BUTTON comes before MCV_BUTTON in the table.
    if (table.isEmpty()) {
        // The SCV and MCV variants of a widget kind share one macro.
        addItem(table, WidgetType::SCV_BUTTON, QStringLiteral("BUTTON_E"), tr("Button"));
        addItem(table, WidgetType::MCV_BUTTON, QStringLiteral("BUTTON_E"), tr("Button"));
        addItem(table, WidgetType::LINEAR_SLIDER, QStringLiteral("LINEAR_SLIDER_E"),
                tr("Linear Slider"));
        addItem(table, WidgetType::RADIAL_SLIDER, QStringLiteral("RADIAL_SLIDER_E"),
                tr("Radial Slider"));
        addItem(table, WidgetType::SCV_MATRIX_BUTTONS, QStringLiteral("MATRIX_BUTTON_E"),
                tr("Matrix Buttons"));
        addItem(table, WidgetType::MCV_MATRIX_BUTTONS, QStringLiteral("MATRIX_BUTTON_E"),
                tr("Matrix Buttons"));
        addItem(table, WidgetType::SCV_TOUCHPAD, QStringLiteral("TOUCHPAD_E"), tr("Touchpad"));
        addItem(table, WidgetType::MCV_TOUCHPAD, QStringLiteral("TOUCHPAD_E"), tr("Touchpad"));
        // PROXIMITY has no SCV/MCV pair and appears once.
        addItem(table, WidgetType::PROXIMITY, QStringLiteral("PROXIMITY_E"), tr("Proximity"));
    }
    // Returned by reference: all callers share this one static object.
    return table;
}

const KvEnumTable<KvEnum::SensingMode> &KvEnum::sensingModeTable()
{
    // Two sensing modes; the labels carry the self-cap and mutual-cap wording, while the code
    // texts hold only the short mode names.
    static KvEnumTable<SensingMode> table(QStringLiteral("KV_PALPIX_SENSE_METHOD"));
    if (table.isEmpty()) {
        addItem(table, SensingMode::SCV, QStringLiteral("SCV_E"), tr("SCV (Self-cap)"));
        addItem(table, SensingMode::MCV, QStringLiteral("MCV_E"), tr("MCV (Mutual-cap)"));
    }
    return table;
}

const KvEnumTable<KvEnum::ElectrodeType> &KvEnum::electrodeTypeTable()
{
    // Three electrode types: one self-cap, and the two mutual-cap roles Rx and Tx.
    static KvEnumTable<ElectrodeType> table(QStringLiteral("KV_PALPIX_ELTD_TYPE"));
    if (table.isEmpty()) {
        addItem(table, ElectrodeType::SELF, QStringLiteral("SELF_E"), tr("Self-cap"));
        addItem(table, ElectrodeType::MUT_RX, QStringLiteral("MUT_RX_E"), tr("Mutual-cap Rx"));
        addItem(table, ElectrodeType::MUT_TX, QStringLiteral("MUT_TX_E"), tr("Mutual-cap Tx"));
    }
    return table;
}

const KvEnumTable<KvEnum::TuningMode> &KvEnum::tuningModeTable()
{
    // Three tuning modes; DISABLE is written as "DIS" and labelled as manual tuning, while the
    // other two separate hardware-only from full auto-tune.
    static KvEnumTable<TuningMode> table(QStringLiteral("KV_PALPIX_SCV_TV"));
    if (table.isEmpty()) {
        addItem(table, TuningMode::DISABLE, QStringLiteral("DIS"), tr("Manual tuning"));
        addItem(table, TuningMode::HW, QStringLiteral("HW_EN"),
                tr("Tunevo (Hardware parameters only)"));
        addItem(table, TuningMode::HWTH, QStringLiteral("HWTH_EN"), tr("Tunevo (Full Auto-Tune)"));
    }
    return table;
}

const KvEnumTable<KvEnum::ClockSource> &KvEnum::clockSourceTable()
{
    // Eight clock sources; AUTO is written as "AUTO_MASK", unlike the others, whose code text
    // equals the enum name.
    static KvEnumTable<ClockSource> table(QStringLiteral("KV_PALPIX_CLK_SOURCE"));
    if (table.isEmpty()) {
        addItem(table, ClockSource::AUTO, QStringLiteral("AUTO_MASK"), tr("Auto"));
        addItem(table, ClockSource::DIRECT, QStringLiteral("DIRECT"), tr("Direct"));
        addItem(table, ClockSource::SSC6, QStringLiteral("SSC6"), tr("SSC6"));
        addItem(table, ClockSource::SSC7, QStringLiteral("SSC7"), tr("SSC7"));
        addItem(table, ClockSource::SSC9, QStringLiteral("SSC9"), tr("SSC9"));
        addItem(table, ClockSource::SSC10, QStringLiteral("SSC10"), tr("SSC10"));
        addItem(table, ClockSource::PRS8, QStringLiteral("PRS8"), tr("PRS8"));
        addItem(table, ClockSource::PRS12, QStringLiteral("PRS12"), tr("PRS12"));
    }
    return table;
}

const KvEnumTable<KvEnum::ClockSource> &KvEnum::txClockSourceTable()
{
    // A separate static table with the same name as the full clock-source table and the same first
    // six entries, AUTO through SSC10, but without PRS8 and PRS12. The two objects are filled
    // independently.
    static KvEnumTable<ClockSource> table(QStringLiteral("KV_PALPIX_CLK_SOURCE"));
    if (table.isEmpty()) {
        addItem(table, ClockSource::AUTO, QStringLiteral("AUTO_MASK"), tr("Auto"));
        addItem(table, ClockSource::DIRECT, QStringLiteral("DIRECT"), tr("Direct"));
        addItem(table, ClockSource::SSC6, QStringLiteral("SSC6"), tr("SSC6"));
        addItem(table, ClockSource::SSC7, QStringLiteral("SSC7"), tr("SSC7"));
        addItem(table, ClockSource::SSC9, QStringLiteral("SSC9"), tr("SSC9"));
        addItem(table, ClockSource::SSC10, QStringLiteral("SSC10"), tr("SSC10"));
    }
    return table;
}

const KvEnumTable<KvEnum::ScanResolution> &KvEnum::scanResolutionTable()
{
    // One entry per bit width from 6 to 16, eleven in all, in rising order, with code text RESnBIT
    // and label "n bits". This is one of six tables here named KV_PALPIX; they differ only in enum
    // type and entries.
    static KvEnumTable<ScanResolution> table(QStringLiteral("KV_PALPIX"));
    if (table.isEmpty()) {
        addItem(table, ScanResolution::RES6BIT, QStringLiteral("RES6BIT"), tr("6 bits"));
        addItem(table, ScanResolution::RES7BIT, QStringLiteral("RES7BIT"), tr("7 bits"));
        addItem(table, ScanResolution::RES8BIT, QStringLiteral("RES8BIT"), tr("8 bits"));
        addItem(table, ScanResolution::RES9BIT, QStringLiteral("RES9BIT"), tr("9 bits"));
        addItem(table, ScanResolution::RES10BIT, QStringLiteral("RES10BIT"), tr("10 bits"));
        addItem(table, ScanResolution::RES11BIT, QStringLiteral("RES11BIT"), tr("11 bits"));
        addItem(table, ScanResolution::RES12BIT, QStringLiteral("RES12BIT"), tr("12 bits"));
        addItem(table, ScanResolution::RES13BIT, QStringLiteral("RES13BIT"), tr("13 bits"));
        addItem(table, ScanResolution::RES14BIT, QStringLiteral("RES14BIT"), tr("14 bits"));
        addItem(table, ScanResolution::RES15BIT, QStringLiteral("RES15BIT"), tr("15 bits"));
        addItem(table, ScanResolution::RES16BIT, QStringLiteral("RES16BIT"), tr("16 bits"));
    }
    return table;
}

const KvEnumTable<KvEnum::SensorConnection> &KvEnum::sensorConnectionTable()
{
    // Three connection choices, GROUND, HIGHZ and SHIELD, each with its own label.
    static KvEnumTable<SensorConnection> table(QStringLiteral("KV_PALPIX_SNS_CONNECTION"));
    if (table.isEmpty()) {
        addItem(table, SensorConnection::GROUND, QStringLiteral("GROUND"), tr("Ground"));
        addItem(table, SensorConnection::HIGHZ, QStringLiteral("HIGHZ"), tr("High-Z"));
        addItem(table, SensorConnection::SHIELD, QStringLiteral("SHIELD"), tr("Shield"));
    }
    return table;
}

const KvEnumTable<KvEnum::IdacConfig> &KvEnum::idacConfigTable()
{
    // Two IDAC directions, sourcing and sinking.
    static KvEnumTable<IdacConfig> table(QStringLiteral("KV_PALPIX_IDAC"));
    if (table.isEmpty()) {
        addItem(table, IdacConfig::SOURCING, QStringLiteral("SOURCING"), tr("IDAC sourcing"));
        addItem(table, IdacConfig::SINKING, QStringLiteral("SINKING"), tr("IDAC sinking"));
    }
    return table;
}

const KvEnumTable<KvEnum::IdacGain> &KvEnum::idacGainTable()
{
    static KvEnumTable<IdacGain> table(QStringLiteral("KV_PALPIX_IDAC_GAIN"));
    // The code texts are the bare indices "0" to "5", matching the index in each label. The labels
    // also give a current in nA that grows with the index, from 37.5 nA to 4800 nA.
    if (table.isEmpty()) {
        addItem(table, IdacGain::GAIN_37, QStringLiteral("0"), tr("Index 0 - 37.5 nA"));
        addItem(table, IdacGain::GAIN_75, QStringLiteral("1"), tr("Index 1 - 75 nA"));
        addItem(table, IdacGain::GAIN_300, QStringLiteral("2"), tr("Index 2 - 300 nA"));
        addItem(table, IdacGain::GAIN_600, QStringLiteral("3"), tr("Index 3 - 600 nA"));
        addItem(table, IdacGain::GAIN_2400, QStringLiteral("4"), tr("Index 4 - 2400 nA"));
        addItem(table, IdacGain::GAIN_4800, QStringLiteral("5"), tr("Index 5 - 4800 nA"));
    }
    return table;
}

const KvEnumTable<KvEnum::ShieldDelay> &KvEnum::shieldDelayTable()
{
    static KvEnumTable<ShieldDelay> table(QStringLiteral("KV_PALPIX_SH_DELAY"));
    // Four shield delays; the code text is the delay followed by "NS", and DELAY_0NS is labelled
    // "No delay".
    if (table.isEmpty()) {
        addItem(table, ShieldDelay::DELAY_0NS, QStringLiteral("0NS"), tr("No delay"));
        addItem(table, ShieldDelay::DELAY_5NS, QStringLiteral("5NS"), tr("5 ns"));
        addItem(table, ShieldDelay::DELAY_10NS, QStringLiteral("10NS"), tr("10 ns"));
        addItem(table, ShieldDelay::DELAY_20NS, QStringLiteral("20NS"), tr("20 ns"));
    }
    return table;
}

const KvEnumTable<KvEnum::InitSwitchRes> &KvEnum::initSwitchResTable()
{
    static KvEnumTable<InitSwitchRes> table(QStringLiteral("KV_PALPIX_INIT_SW_RES"));
    // Three switch resistance levels: LOW, MEDIUM and HIGH.
    if (table.isEmpty()) {
        addItem(table, InitSwitchRes::LOW, QStringLiteral("LOW"), tr("Low"));
        addItem(table, InitSwitchRes::MEDIUM, QStringLiteral("MEDIUM"), tr("Medium"));
        addItem(table, InitSwitchRes::HIGH, QStringLiteral("HIGH"), tr("High"));
    }
    return table;
}

const KvEnumTable<KvEnum::ShieldSwitchRes> &KvEnum::shieldSwitchResTable()
{
    static KvEnumTable<ShieldSwitchRes> table(QStringLiteral("KV_PALPIX_SHIELD_SW_RES"));
    // The same three levels as the init switch table plus LOW_EMI, kept as a table of its own enum
    // type.
    if (table.isEmpty()) {
        addItem(table, ShieldSwitchRes::LOW, QStringLiteral("LOW"), tr("Low"));
        addItem(table, ShieldSwitchRes::MEDIUM, QStringLiteral("MEDIUM"), tr("Medium"));
        addItem(table, ShieldSwitchRes::HIGH, QStringLiteral("HIGH"), tr("High"));
        addItem(table, ShieldSwitchRes::LOW_EMI, QStringLiteral("LOW_EMI"), tr("Low EMI"));
    }
    return table;
}

const KvEnumTable<KvEnum::IirBaselineFilter> &KvEnum::iirBaselineFilterTable()
{
    // Two IIR baseline filter variants, STANDARD and PERFORMANCE.
    static KvEnumTable<IirBaselineFilter> table(QStringLiteral("KV_PALPIX"));
    if (table.isEmpty()) {
        addItem(table, IirBaselineFilter::STANDARD, QStringLiteral("STANDARD"), tr("Standard"));
        addItem(table, IirBaselineFilter::PERFORMANCE, QStringLiteral("PERFORMANCE"),
                tr("Performance"));
    }
    return table;
}

const KvEnumTable<KvEnum::AverageSampleSize> &KvEnum::averageSampleSizeTable()
{
    static KvEnumTable<AverageSampleSize> table(QStringLiteral("KV_PALPIX"));
    // Two sample sizes, 2 and 4, with SAMPLE_2 first.
    if (table.isEmpty()) {
        addItem(table, AverageSampleSize::SAMPLE_2, QStringLiteral("SAMPLE_2"), tr("2-sample"));
        addItem(table, AverageSampleSize::SAMPLE_4, QStringLiteral("SAMPLE_4"), tr("4-sample"));
    }
    return table;
}

const KvEnumTable<KvEnum::CentroidType> &KvEnum::centroidTypeTable()
{
    static KvEnumTable<CentroidType> table(QStringLiteral("KV_PALPIX"));
    // The 3x3 and 5x5 centroid types.
    if (table.isEmpty()) {
        addItem(table, CentroidType::SCV3X3, QStringLiteral("SCV3X3"), tr("3x3 centroid"));
        addItem(table, CentroidType::SCV5X5, QStringLiteral("SCV5X5"), tr("5x5 centroid"));
    }
    return table;
}

const KvEnumTable<KvEnum::CentroidMultiplier> &KvEnum::centroidMultiplierTable()
{
    static KvEnumTable<CentroidMultiplier> table(QStringLiteral("KV_PALPIX"));
    // For both entries the label repeats the code text.
    if (table.isEmpty()) {
        addItem(table, CentroidMultiplier::SNS_NUM_MINUS_1, QStringLiteral("SNS_NUM_MINUS_1"),
                tr("SNS_NUM_MINUS_1"));
        addItem(table, CentroidMultiplier::SNS_NUM, QStringLiteral("SNS_NUM"), tr("SNS_NUM"));
    }
    return table;
}

const KvEnumTable<KvEnum::ReferenceSource> &KvEnum::iRefSourceTable()
{
    static KvEnumTable<ReferenceSource> table(QStringLiteral("KV_PALPIX_IREF"));
    if (table.isEmpty()) {
        addItem(table, ReferenceSource::VEKT, QStringLiteral("VEKT"), tr("VEKT"));
        addItem(table, ReferenceSource::NOLB, QStringLiteral("NOLB"), tr("NOLB"));
    }
    return table;
}

const KvEnumTable<KvEnum::ReferenceSource> &KvEnum::vRefSourceTable()
{
    static KvEnumTable<ReferenceSource> table(QStringLiteral("KV_PALPIX_VREF"));
    if (table.isEmpty()) {
        addItem(table, ReferenceSource::VEKT, QStringLiteral("VEKT"), tr("VEKT"));
        addItem(table, ReferenceSource::NOLB, QStringLiteral("NOLB"), tr("NOLB"));
    }
    return table;
}

const KvEnumTable<KvEnum::ReadMode> &KvEnum::readModeTable()
{
    // Async and Sync are written as ASYNC and SYNC.
    static KvEnumTable<ReadMode> table(QStringLiteral("KV_PALPIX"));
    if (table.isEmpty()) {
        addItem(table, ReadMode::Async, QStringLiteral("ASYNC"), tr("Asynchronized"));
        addItem(table, ReadMode::Sync, QStringLiteral("SYNC"), tr("Synchronized"));
    }
    return table;
}

} // namespace palpix
} // namespace orvo
