/*
 * Declares the enumerations and the static accessors to their KvEnumTable objects. Every
 * enumeration is a scoped enum with explicit integer values, registered with Q_ENUM so the Qt
 * meta-object can turn a value into its enumerator name and back. The accessors, defined in
 * KvEnum.cpp, add macro and display texts on top of that.
 */
#pragma once

#include "palpix/common/KvEnumTable.h"

#include <QObject>

namespace orvo {
namespace palpix {

// The enumerations of the sensing model. Every enumerator has a key text
// (its persistent form), and every enumeration but ElectrodeKind has a table
// that gives each value its C macro and display text. Never instantiated:
// the class exists for its meta-object and translation context.
class KvEnum : public QObject
{
    Q_OBJECT

public:
    KvEnum() = delete;

    // Renaming any enumerator in this class changes its key text, which is the persistent form, so
    // names must stay as they are for saved files to read back.
    enum class WidgetType {
        SCV_BUTTON = 0,
        MCV_BUTTON = 1,
        LINEAR_SLIDER = 2,
        RADIAL_SLIDER = 3,
        SCV_MATRIX_BUTTONS = 4,
        MCV_MATRIX_BUTTONS = 5,
        SCV_TOUCHPAD = 6,
        MCV_TOUCHPAD = 7,
        PROXIMITY = 8
    };
    Q_ENUM(WidgetType)

    enum class SensingMode { SCV = 0, MCV = 1 };
    Q_ENUM(SensingMode)

    enum class ElectrodeKind { Sensor = 0, Column = 1, Row = 2 };
    // It has no table and no accessor below; only Q_ENUM gives it key texts.
    Q_ENUM(ElectrodeKind)

    enum class ElectrodeType { SELF = 0, MUT_RX = 1, MUT_TX = 2 };
    Q_ENUM(ElectrodeType)

    enum class TuningMode { DISABLE = 0, HW = 1, HWTH = 2 };
    Q_ENUM(TuningMode)

    // AUTO is bit 7: a flag on top of the source the hardware resolved to.
    enum class ClockSource {
        DIRECT = 0,
        // The other sources are 0 to 6, all below 128, so AUTO can be combined with any of them.
        // For example, AUTO with SSC9 gives 131, which is no enumerator of its own.
        AUTO = 128,
        SSC6 = 1,
        SSC7 = 2,
        SSC9 = 3,
        SSC10 = 4,
        PRS8 = 5,
        PRS12 = 6
    };
    Q_ENUM(ClockSource)

    enum class ScanResolution {
        // The values are the bit counts themselves, not indices counted from 0.
        RES6BIT = 6,
        RES7BIT = 7,
        RES8BIT = 8,
        RES9BIT = 9,
        RES10BIT = 10,
        RES11BIT = 11,
        RES12BIT = 12,
        RES13BIT = 13,
        RES14BIT = 14,
        RES15BIT = 15,
        RES16BIT = 16
    };
    Q_ENUM(ScanResolution)

    enum class SensorConnection { GROUND = 0, HIGHZ = 1, SHIELD = 2 };
    Q_ENUM(SensorConnection)

    enum class IdacConfig { SOURCING = 0, SINKING = 1 };
    Q_ENUM(IdacConfig)

    enum class IdacGain {
        // The values are indices 0 to 5; the number in each name is not the value.
        GAIN_37 = 0,
        GAIN_75 = 1,
        GAIN_300 = 2,
        GAIN_600 = 3,
        GAIN_2400 = 4,
        GAIN_4800 = 5
    };
    Q_ENUM(IdacGain)

    enum class ShieldDelay { DELAY_0NS = 0, DELAY_5NS = 1, DELAY_10NS = 2, DELAY_20NS = 3 };
    Q_ENUM(ShieldDelay)

    enum class InitSwitchRes { LOW = 0, MEDIUM = 1, HIGH = 2 };
    Q_ENUM(InitSwitchRes)

    enum class ShieldSwitchRes { LOW = 0, MEDIUM = 1, HIGH = 2, LOW_EMI = 3 };
    Q_ENUM(ShieldSwitchRes)

    enum class IirBaselineFilter { STANDARD = 0, PERFORMANCE = 1 };
    Q_ENUM(IirBaselineFilter)

    enum class AverageSampleSize { SAMPLE_2 = 0, SAMPLE_4 = 1 };
    Q_ENUM(AverageSampleSize)

    enum class CentroidType { SCV3X3 = 0, SCV5X5 = 1 };
    Q_ENUM(CentroidType)

    enum class CentroidMultiplier { SNS_NUM_MINUS_1 = 0, SNS_NUM = 1 };
    Q_ENUM(CentroidMultiplier)

    enum class ReferenceSource { VEKT = 0, NOLB = 1 };
    // One enum serves both iRefSourceTable and vRefSourceTable.
    Q_ENUM(ReferenceSource)

    enum class ReadMode { Async = 0, Sync = 1 };
    Q_ENUM(ReadMode)

    // Each accessor returns one process-wide table, filled at its first call.
    static const common::KvEnumTable<WidgetType> &widgetTypeTable();
    static const common::KvEnumTable<SensingMode> &sensingModeTable();
    static const common::KvEnumTable<ElectrodeType> &electrodeTypeTable();
    static const common::KvEnumTable<TuningMode> &tuningModeTable();
    static const common::KvEnumTable<ClockSource> &clockSourceTable();
    // The transmit clock has no PRS sources.
    static const common::KvEnumTable<ClockSource> &txClockSourceTable();
    static const common::KvEnumTable<ScanResolution> &scanResolutionTable();
    static const common::KvEnumTable<SensorConnection> &sensorConnectionTable();
    static const common::KvEnumTable<IdacConfig> &idacConfigTable();
    static const common::KvEnumTable<IdacGain> &idacGainTable();
    static const common::KvEnumTable<ShieldDelay> &shieldDelayTable();
    static const common::KvEnumTable<InitSwitchRes> &initSwitchResTable();
    static const common::KvEnumTable<ShieldSwitchRes> &shieldSwitchResTable();
    static const common::KvEnumTable<IirBaselineFilter> &iirBaselineFilterTable();
    static const common::KvEnumTable<AverageSampleSize> &averageSampleSizeTable();
    static const common::KvEnumTable<CentroidType> &centroidTypeTable();
    static const common::KvEnumTable<CentroidMultiplier> &centroidMultiplierTable();
    // Two accessors with the same enum type return different tables, so a caller picks by
    // reference: current or voltage.
    static const common::KvEnumTable<ReferenceSource> &iRefSourceTable();
    static const common::KvEnumTable<ReferenceSource> &vRefSourceTable();
    static const common::KvEnumTable<ReadMode> &readModeTable();
};

} // namespace palpix
} // namespace orvo
