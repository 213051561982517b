/*
 * Produces several small text blocks of the generated sources, each with its own KvCodeWriter and
 * returned as a string. Most read only the precomputed KvPointerTables. The diplex table also
 * walks the widget set, and the tuner texts ask the KvTunerContext for its child groups and their
 * counts.
 */
#include "palpix/codegen/KvContextSections.h"

#include "palpix/codegen/KvCodeWriter.h"
#include "palpix/model/KvConfiguration.h"
#include "palpix/codegen/KvGestureConfig.h"
#include "palpix/codegen/KvPinSections.h"
#include "palpix/codegen/KvPointerTables.h"
#include "palpix/codegen/KvPositionStruct.h"
#include "palpix/codegen/KvSensorContext.h"
#include "palpix/codegen/KvTunerContext.h"
#include "palpix/model/KvWidget.h"
#include "palpix/codegen/KvWidgetContext.h"
#include "palpix/model/KvWidgetSet.h"

namespace orvo {
namespace palpix {

namespace {

const int sectionCapacity = 1000;

} // namespace

QString touchFilterHistoryText(const KvPointerTables &tables)
{
    KvCodeWriter writer(sectionCapacity);
    // Writes one brace block per position history entry, pointing at the entry's first element
    // with a position count of 0u. With no entries the text is empty.
    for (const auto &entry : tables.positionHistoryEntries) {
        writer.writeIndentedLine(8, QStringLiteral("{"));
        writer.writeIndentedLine(12, QStringLiteral(".ptrPosition = %1,").arg(entry.first));
        writer.writeIndentedLine(12, QStringLiteral(".numPosition = 0u,"));
        writer.writeIndentedLine(8, QStringLiteral("},"));
    }
    return writer.text();
}

QString mcvTouchConfigText(const KvPointerTables &tables)
{
    KvCodeWriter writer(sectionCapacity);
    // Writes one initialiser per velocity, in table order.
    for (const int velocity : tables.mcvTouchVelocities)
        writer.writeIndentedLine(8, QStringLiteral("{ .velocity = %1, },").arg(velocity));
    return writer.text();
}

QString diplexTableText(const KvConfiguration &configuration, const KvPointerTables &tables)
{
    KvCodeWriter writer(sectionCapacity);
    for (const KvWidget *widget : configuration.widgetSet()->objects()) {
        // Only widgets for which isLinearSliderWith holds get a table, each headed by its
        // comment-safe name.
        if (!widget->isLinearSliderWith())
            continue;
        writer.write(QStringLiteral("        /* %1 */").arg(commentSafeText(widget->name())));
        // A name missing from diplexSequences yields an empty vector, which leaves just the
        // comment line.
        const QVector<int> values = tables.diplexSequences.value(widget->name());
        // The values split into two rows at half, rounded down, so five values give rows of two
        // and three. The break at index 0 also ends the comment line. Each row starts with seven
        // blanks, and the leading blank of each value brings the indent to eight.
        const int half = values.size() / 2;
        for (int i = 0; i < values.size(); ++i) {
            if (i == 0 || i == half) {
                writer.endLine();
                writer.write(QStringLiteral("       "));
            }
            writer.write(QStringLiteral(" %1u,").arg(values.at(i)));
        }
        writer.endLine();
    }
    return writer.text();
}

QString tunerStructText(const KvTunerContext &tunerContext)
{
    KvCodeWriter writer(sectionCapacity);
    writer.writeIndentedLine(4, QStringLiteral("kv_stc_palpix_common_context_t commonContext;"));
    writer.writeIndentedLine(4,
                             QStringLiteral("kv_stc_palpix_widget_context_t widgetContext[%1];")
                                 .arg(tunerContext.widgetContext()->count()));
    writer.writeIndentedLine(4,
                             QStringLiteral("kv_stc_palpix_sensor_context_t sensorContext[%1];")
                                 .arg(tunerContext.sensorContext()->count()));
    // The position and gesture arrays are declared only when the tuner context holds those lists;
    // each array is sized by its list's count.
    if (const KvPositionStructList *position = tunerContext.position()) {
        writer.writeIndentedLine(
            4, QStringLiteral("kv_stc_palpix_position_t position[%1];").arg(position->count()));
    }
    if (const KvGestureConfigList *gestureConfig = tunerContext.gestureConfig()) {
        writer.writeIndentedLine(4,
                                 QStringLiteral("kv_stc_palpix_gesture_config_t gestureConfig[%1];")
                                     .arg(gestureConfig->count()));
    }
    return writer.text();
}

QString tunerContextText(const KvTunerContext &tunerContext)
{
    KvCodeWriter writer(sectionCapacity);
    // The child groups write their own initialisers at an indent of four.
    tunerContext.writeChildInitializers(writer, 4);
    return writer.text();
}

QString contextText(const KvPointerTables &tables)
{
    KvCodeWriter writer(sectionCapacity);
    // All pointers here are fixed names except the shield pin configuration, which the tables
    // supply.
    writer.writeLine(QStringLiteral("    .ptrCommonConfig = &kv_palpix_commonConfig,"));
    writer.writeLine(QStringLiteral("    .ptrCommonContext = &kv_palpix_tuner.commonContext,"));
    writer.writeLine(QStringLiteral("    .ptrInternalContext = &kv_palpix_internalContext,"));
    writer.writeLine(QStringLiteral("    .ptrWdConfig = &kv_palpix_widgetConfig[0u],"));
    writer.writeLine(QStringLiteral("    .ptrWdContext = &kv_palpix_tuner.widgetContext[0u],"));
    writer.writeLine(QStringLiteral("    .ptrPinConfig = &kv_palpix_pinConfig[0u],"));
    writer.writeLine(
        QStringLiteral("    .ptrShieldPinConfig = %1,").arg(tables.shieldPinConfigPointer));
    writer.writeLine(QStringLiteral("    .ptrActiveScanSns = &kv_palpix_activeScanSns,"));
    writer.writeLine(QStringLiteral("    .ptrFptrConfig = (const void *) &kv_palpix_fptrConfig,"));
    return writer.text();
}

} // namespace palpix
} // namespace orvo
