/*
 * Writes the macro sections of the generated files: identifier macros for widgets, sensors and
 * nodes, and size macros taken from the precomputed pointer tables. It also writes compile-time
 * checks, with #error lines for design notices, and the feature flags that switch parts of the
 * library on or off. Each section uses its own KvCodeWriter. The writers given the KV_PALPIX_
 * prefix use it for the names they define.
 */
#include "palpix/codegen/KvMacroSections.h"

#include "palpix/codegen/KvCodeWriter.h"
#include "palpix/codegen/KvPinSections.h"
#include "palpix/codegen/KvPointerTables.h"
#include "palpix/model/KvConfiguration.h"
#include "palpix/model/KvMcvProperties.h"
#include "palpix/model/KvPinModel.h"
#include "palpix/model/KvScvProperties.h"
#include "palpix/model/KvWidgetSet.h"
#include "palpix/properties/KvGeneralProperties.h"

namespace orvo {
namespace palpix {

namespace {

const int macroWriterCapacity = 1000;

// This prefix is set on the macro writers; designMacrosText writes full KV_PALPIX_ names itself
// instead.
QString macroPrefix() { return QStringLiteral("KV_PALPIX_"); }

// The tuner's position array holds every position read-out of every widget;
// it exists only when some widget reports a position or is a matrix type.
unsigned int positionElementCount(const KvConfiguration &configuration)
{
    const KvWidgetSet *widgets = configuration.widgetSet();
    if (!widgets->anyPositionOrMatrix())
        return 0;
    // Once any widget qualifies, every widget's position count is added, so counts of 2, 0 and 1
    // give 3.
    unsigned int count = 0;
    for (const KvWidget *widget : widgets->objects())
        count += unsigned(widget->properties().positions().size());
    return count;
}

QString designMacrosText(const QStringList &messages, const KvConfiguration &configuration)
{
    KvCodeWriter writer(macroWriterCapacity);
    for (const QString &message : messages)
        writer.writeLine(QStringLiteral("#error ") + directiveSafeText(message));
    writer.writeLine(QString());

    // Each pin entry gets a check: dedicated pins get the capacitor check and all other pins the
    // sensor check.
    for (const KvPinEntry &entry : configuration.pinModel()->entries()) {
        if (entry.kind() == DedicatedPin)
            writeCapacitorPinCheck(writer, entry.name());
        else
            writeSensorPinCheck(writer, entry.name());
    }

    // Pairs a required macro name with the message its check reports.
    struct RequiredMacro
    {
        const char *macro;
        const char *message;
    };
    // All five are macros that the common configuration section refers to.
    static const RequiredMacro requiredMacros[] = {
        { "KV_PALPIX_CPU_CLK", "CPU clock frequency is not set" },
        { "KV_PALPIX_PERI_CLK", "Peripheral clock core is not set" },
        { "KV_PALPIX_VDDA_MV", "VDDA voltage is not set" },
        { "KV_PALPIX_PERI_DIV_TYPE", "Peripheral clock divider type is not set" },
        { "KV_PALPIX_PERI_DIV_INDEX", "Peripheral clock divider index is not set" },
    };
    for (const RequiredMacro &required : requiredMacros) {
        writeMacroCheck(writer, QString::fromLatin1(required.macro),
                        QString::fromLatin1(required.message));
    }
    return writer.text();
}

} // namespace

QString writeHMacros(const KvConfiguration &configuration, const KvPointerTables &)
{
    KvCodeWriter writer(macroWriterCapacity);
    writer.setPrefix(macroPrefix());
    // The order of this list fixes every widget ID below.
    const QVector<KvWidget *> &widgets = configuration.widgetSet()->objects();

    writer.writeLine(QStringLiteral("/*Widget names */"));
    // Widget IDs are indices in widget-set order, with the first widget being 0.
    for (int i = 0; i < widgets.size(); ++i)
        writer.defineUnsigned(widgets.at(i)->name().toUpper() + QStringLiteral("_WDGT_ID"),
                              unsigned(i));
    writer.writeLine(QString());

    for (const KvWidget *widget : widgets) {
        const QString upper = widget->name().toUpper();
        const QString commentName = commentSafeText(widget->name());
        const QVector<KvSensor *> &sensors = widget->sensors().objects();

        writer.writeLine(QStringLiteral("/* %1 sensor names */").arg(commentName));
        // SCV sensors are named by their full name, other widgets' sensors by widget name and
        // index. In both cases the ID is the sensor's index within its widget.
        if (widget->isScv()) {
            for (int i = 0; i < sensors.size(); ++i)
                writer.defineUnsigned(sensors.at(i)->fullName().toUpper() + QStringLiteral("_ID"),
                                      unsigned(i));
            writer.writeLine(QString());
        } else {
            for (int i = 0; i < sensors.size(); ++i)
                writer.defineUnsigned(QStringLiteral("%1_SNS%2_ID").arg(upper, QString::number(i)),
                                      unsigned(i));
            writer.writeLine(QString());

            writer.writeLine(QStringLiteral("/* %1 node names */").arg(commentName));
            const unsigned int columns = widget->columnCount();
            const unsigned int rows = widget->rowCount();
            // Non-SCV widgets also get node IDs numbered column by column. With 3 columns and 2
            // rows, RX1_TX0 is 1*2+0 = 2 and RX2_TX1 is 5, the last.
            for (unsigned int c = 0; c < columns; ++c) {
                for (unsigned int r = 0; r < rows; ++r) {
                    writer.defineUnsigned(QStringLiteral("%1_RX%2_TX%3_ID")
                                              .arg(upper, QString::number(c), QString::number(r)),
                                          c * rows + r);
                }
            }
            writer.writeLine(QString());
        }

        // SCV matrix and touchpad widgets also get SNS-index names, with the same IDs as their
        // sensor names.
        if (widget->isScv() && widget->isMatrixOrTouchpad()) {
            writer.writeLine(QStringLiteral("/* %1 sensor element IDs */").arg(commentName));
            for (int i = 0; i < sensors.size(); ++i)
                writer.defineUnsigned(QStringLiteral("%1_SNS%2_ID").arg(upper, QString::number(i)),
                                      unsigned(i));
            writer.writeLine(QString());
        }
        if (widget->isMcv()) {
            writer.writeLine(QStringLiteral("/* %1 sensor element IDs */").arg(commentName));
            const unsigned int columns = widget->columnCount();
            const unsigned int rows = widget->rowCount();
            // For MCV widgets, RX electrodes take IDs 0 to columns-1 and TX electrodes follow.
            // With 3 columns and 2 rows, TX0 is 3 and TX1 is 4.
            for (unsigned int c = 0; c < columns; ++c)
                writer.defineUnsigned(QStringLiteral("%1_RX%2_ID").arg(upper, QString::number(c)),
                                      c);
            for (unsigned int r = 0; r < rows; ++r)
                writer.defineUnsigned(QStringLiteral("%1_TX%2_ID").arg(upper, QString::number(r)),
                                      columns + r);
            writer.writeLine(QString());
        }
    }
    return writer.text();
}

QString writeCMacros(const KvConfiguration &configuration, const KvPointerTables &tables)
{
    KvCodeWriter writer(macroWriterCapacity);
    writer.setPrefix(macroPrefix());
    const unsigned int channels = unsigned(configuration.channelCount());

    // Most sizes are copied from the tables; the two pin counts come from list sizes and are
    // written through defineInt.
    writer.defineUnsigned(QStringLiteral("WIDGET_COUNT"), tables.widgetCount);
    writer.defineUnsigned(QStringLiteral("SENSOR_COUNT"), tables.sensorCount);
    writer.defineUnsigned(QStringLiteral("ELTD_COUNT"), tables.electrodeCount);
    writer.defineInt(QStringLiteral("PIN_COUNT"), tables.sensorPinNames.size());
    writer.defineInt(QStringLiteral("SHIELD_PIN_COUNT"), tables.shieldPinNames.size());
    writer.defineInt(QStringLiteral("POSITION_SIZE"), int(positionElementCount(configuration)));
    writer.defineUnsigned(QStringLiteral("DEBOUNCE_SIZE"), tables.debounceSize);
    writer.defineUnsigned(QStringLiteral("NOISE_ENVELOPE_SIZE"), tables.noiseEnvelopeSize);
    // Raw and low IIR history sizes are per channel, so 2 channels with 3 entries each define 6.
    writer.defineUnsigned(QStringLiteral("RAW_HISTORY_SIZE"),
                          channels * tables.rawHistoryPerChannel);
    writer.defineUnsigned(QStringLiteral("IIR_HISTORY_LOW_SIZE"),
                          channels * tables.iirHistoryLowPerChannel);
    writer.defineUnsigned(QStringLiteral("POSITION_FILTER_HISTORY_SIZE"),
                          tables.positionFilterHistorySize);
    writer.defineUnsigned(QStringLiteral("TOUCH_FILTER_HISTORY_SIZE"),
                          tables.touchFilterHistoryCount);
    writer.defineUnsigned(QStringLiteral("DIPLEX_SIZE"), tables.diplexSize);
    writer.defineUnsigned(QStringLiteral("SCV_TOUCHPAD_MAX_SENSORS_SIZE"),
                          tables.scvTouchpadMaxSensors);
    // Written as 1 or 0 through defineInt rather than as a flag.
    writer.defineInt(QStringLiteral("MCV_TOUCH_BUFFER_ENABLE"),
                     tables.mcvTouchBufferEnabled ? 1 : 0);
    writer.defineUnsigned(QStringLiteral("MCV_TOUCH_HISTORY_SIZE"), tables.mcvTouchHistoryCount);
    writer.defineUnsigned(QStringLiteral("BALLISTIC_WIDGET_COUNT"), tables.ballisticWidgetCount);
    writer.defineUnsigned(QStringLiteral("GESTURE_WIDGET_COUNT"), tables.gestureWidgetCount);
    return writer.text();
}

QString writeDesignMacrosWithoutNotices(const KvConfiguration &configuration,
                                        const KvPointerTables &)
{
    // Runs the same checks without #error lines, so the text starts with the blank line.
    return designMacrosText(QStringList(), configuration);
}

QString writeDesignMacros(KvConfiguration &configuration, const KvPointerTables &)
{
    // The configuration fills the notice list, which is then handed to the overload below.
    std::vector<config_toolkit::KvNotice> notices;
    configuration.notices(notices);
    return writeDesignMacros(notices, configuration);
}

QString writeDesignMacros(const std::vector<config_toolkit::KvNotice> &notices,
                          const KvConfiguration &configuration)
{
    QStringList messages;
    // Only each notice's message is passed on.
    for (const config_toolkit::KvNotice &notice : notices)
        messages.append(notice.message);
    return designMacrosText(messages, configuration);
}

QString writeMemoryOptimizationMacros(const KvConfiguration &configuration, const KvPointerTables &)
{
    KvCodeWriter writer(macroWriterCapacity);
    writer.setPrefix(macroPrefix());
    const KvWidgetSet *widgets = configuration.widgetSet();
    const KvGeneralProperties *general = configuration.generalProperties();
    const KvScvProperties *scvGroup = configuration.scvProperties();
    const KvMcvProperties *mcvGroup = configuration.mcvProperties();
    const bool scv = widgets->anyScv();
    const bool mcv = widgets->anyMcv();
    // fullAutoTune, tunevo and shield come from the SCV group; the flags below combine them with
    // SCV presence.
    const bool fullAutoTune = scvGroup->isFullAutoTune();
    const bool tunevo = scvGroup->isTunevoEnabled();
    const bool shield = scvGroup->scvShieldEn()->typedValue();

    writer.writeLine(QStringLiteral("/* Sensing Methods */"));
    writer.defineFlag(QStringLiteral("SCV_EN"), scv);
    writer.defineFlag(QStringLiteral("MCV_EN"), mcv);
    writer.defineFlag(QStringLiteral("SCV_CALIBRATION_EN"),
                      scv && scvGroup->scvIdacAutocalEn()->typedValue());
    writer.defineFlag(QStringLiteral("MCV_CALIBRATION_EN"),
                      mcv && mcvGroup->mcvIdacAutocalEn()->typedValue());
    // Exactly one of the three tuning flags is set. Without SCV, only TUNEVO_DISABLED is set. With
    // SCV and full autotune, only TUNEVO_FULL_EN. With SCV, tunevo and no full autotune, only
    // TUNEVO_HW_EN. In every other case, TUNEVO_DISABLED.
    writer.defineFlag(QStringLiteral("TUNEVO_FULL_EN"), scv && fullAutoTune);
    writer.defineFlag(QStringLiteral("TUNEVO_HW_EN"), scv && tunevo && !fullAutoTune);
    writer.defineFlag(QStringLiteral("TUNEVO_DISABLED"), !(scv && (tunevo || fullAutoTune)));
    // As in the common configuration, the shield needs SCV widgets, and the shield capacitor also
    // needs the tank switch.
    writer.defineFlag(QStringLiteral("SCV_SHIELD_EN"), scv && shield);
    writer.defineFlag(QStringLiteral("SCV_SHIELD_CAP_EN"),
                      scv && shield && scvGroup->scvShieldTankEn()->typedValue());
    writer.writeLine(QString());

    writer.writeLine(QStringLiteral("/* Filtering */"));
    writer.defineFlag(QStringLiteral("ADAPTIVE_FILTER_EN"), widgets->anyWidgetSwitchA());
    writer.defineFlag(QStringLiteral("BALLISTIC_MULTIPLIER_EN"), widgets->anyWidgetSwitchB());
    writer.defineFlag(QStringLiteral("RAWCOUNT_FILTER_EN"), widgets->anyWidgetUsing(general));
    writer.defineFlag(QStringLiteral("POSITION_FILTER_EN"), widgets->anyPositionFilter());
    // The per-method position filter flags also need widgets of that method present.
    writer.defineFlag(QStringLiteral("SCV_POSITION_FILTER_EN"),
                      scv && widgets->anyScvPositionFilter());
    writer.defineFlag(QStringLiteral("MCV_POSITION_FILTER_EN"),
                      mcv && widgets->anyMcvPositionFilter());
    writer.writeLine(QString());

    writer.writeLine(QStringLiteral("/* Widgets */"));
    // Widget-type flags come straight from the widget set without further gating.
    writer.defineFlag(QStringLiteral("SCV_BUTTON_EN"), widgets->anyScvButton());
    writer.defineFlag(QStringLiteral("SCV_MATRIX_EN"), widgets->anyScvMatrixButtons());
    writer.defineFlag(QStringLiteral("SCV_SLIDER_EN"), widgets->anyScvSlider());
    writer.defineFlag(QStringLiteral("SCV_TOUCHPAD_EN"), widgets->anyScvTouchpad());
    writer.defineFlag(QStringLiteral("SCV_PROXIMITY_EN"), widgets->anyScvProximity());
    writer.defineFlag(QStringLiteral("MCV_BUTTON_EN"), widgets->anyMcvButton());
    writer.defineFlag(QStringLiteral("MCV_MATRIX_EN"), widgets->anyMcvMatrixButtons());
    writer.defineFlag(QStringLiteral("MCV_TOUCHPAD_EN"), widgets->anyMcvTouchpad());
    writer.defineFlag(QStringLiteral("ADVANCED_CENTROID_5X5_EN"), widgets->anyScvTouchpadWith());
    writer.defineFlag(QStringLiteral("SCV_LINEAR_SLIDER_EN"), widgets->anyScvLinearSlider());
    writer.defineFlag(QStringLiteral("SCV_RADIAL_SLIDER_EN"), widgets->anyScvRadialSlider());
    writer.defineFlag(QStringLiteral("SCV_DIPLEX_SLIDER_EN"), widgets->anyScvLinearSliderWith());
    writer.writeLine(QString());

    writer.writeLine(QStringLiteral("/* Features */"));
    writer.defineFlag(QStringLiteral("GESTURE_EN"), widgets->anyGestures());
    // Multi-frequency scan and sensor auto reset follow the general group alone, as their members
    // do in the common configuration.
    writer.defineFlag(QStringLiteral("MULTI_FREQUENCY_SCAN_EN"),
                      general->multiFreqScanEn()->typedValue());
    writer.defineFlag(QStringLiteral("SNS_AUTO_RESET_EN"),
                      general->sensorAutoResetEn()->typedValue());
    return writer.text();
}

} // namespace palpix
} // namespace orvo
