/*
 * Produces the initialiser text of the generated pin-configuration, shield-pin and electrode
 * arrays, and the preprocessor check blocks that stop a firmware build when a pin or a required
 * macro is undefined. The array texts do no index arithmetic of their own. They only read the
 * names, pointers and counts that KvPointerTables has already computed, so the order in which
 * elements are written here must match the order in which those tables handed out indices. Each
 * text function builds its own writer and returns what it collected, while the check writers
 * append to a writer the caller supplies.
 */
#include "palpix/codegen/KvPinSections.h"

#include "palpix/codegen/KvCodeWriter.h"
#include "palpix/codegen/KvPointerTables.h"
#include "palpix/model/KvConfiguration.h"
#include "palpix/model/KvElectrode.h"
#include "palpix/model/KvWidget.h"
#include "palpix/model/KvWidgetSet.h"
#include "palpix/properties/KvEnum.h"

namespace orvo {
namespace palpix {

namespace {

const int pinSectionCapacity = 1000;

} // namespace

void writePinElement(KvCodeWriter &writer, const QString &name, int indent)
{
    writer.writeIndentedLine(indent, QStringLiteral("{ /* %1 */").arg(commentSafeText(name)));
    writer.writeIndentedLine(indent + 4, QStringLiteral("%1_PORT,").arg(name));
    writer.writeIndentedLine(indent + 4, QStringLiteral("%1_PIN,").arg(name));
    writer.writeIndentedLine(indent, QStringLiteral("},"));
}

QString pinConfigText(const KvConfiguration &, const KvPointerTables &tables)
{
    KvCodeWriter writer(pinSectionCapacity);
    // Elements follow sensorPinNames order, which is the same order that produced the indices in
    // pinPointers, so a pointer "&kv_palpix_pinConfig[3u]" lands on the fourth name written here.
    for (const QString &name : tables.sensorPinNames)
        writePinElement(writer, name, 4);
    return writer.text();
}

QString shieldPinConfigText(const KvConfiguration &, const KvPointerTables &tables)
{
    KvCodeWriter writer(pinSectionCapacity);
    for (const QString &name : tables.shieldPinNames)
        writePinElement(writer, name, 4);
    return writer.text();
}

QString electrodeConfigText(const KvConfiguration &configuration, const KvPointerTables &tables)
{
    KvCodeWriter writer(pinSectionCapacity);
    const auto &types = KvEnum::electrodeTypeTable();
    // The widget and electrode loops run in widget-set order, the same order buildWidgetArrays
    // used to advance its electrode counter, so each widget's electrodeConfigPointers entry names
    // its first electrode element written here.
    for (const KvWidget *widget : configuration.widgetSet()->objects()) {
        for (const KvElectrode *electrode : widget->electrodes().objects()) {
            const QString fullName = electrode->fullName();
            // An electrode none of whose pins made it into the pin array
            // points nowhere; an empty initialiser would not compile.
            const QString pointer = tables.pinPointers.value(fullName, QStringLiteral("NULL"));
            writer.writeIndentedLine(4,
                                     QStringLiteral("{ /* %1 */").arg(commentSafeText(fullName)));
            writer.writeIndentedLine(8, QStringLiteral(".ptrPin = %1,").arg(pointer));
            writer.writeIndentedLine(
                8, QStringLiteral(".type = %1,").arg(types.cMacro(electrode->type())));
            writer.writeIndentedLine(
                8, QStringLiteral(".numPins = %1u,").arg(tables.pinCounts.value(fullName)));
            writer.writeIndentedLine(4, QStringLiteral("},"));
        }
    }
    return writer.text();
}

void writeSensorPinCheck(KvCodeWriter &writer, const QString &name)
{
    // The whole directive line passes through directiveSafeText, because the configured name lands
    // on a preprocessor line.
    writer.writeLine(
        directiveSafeText(QStringLiteral("#if !defined(%1_PORT) || !defined(%1_PIN)").arg(name)));
    writer.writeLine(directiveSafeText(
        QStringLiteral("#error %1 Sensor is not assigned: missing #define %1_PORT, "
                       "#define %1_PIN")
            .arg(name)));
    writer.writeLine(QStringLiteral("#endif"));
    writer.writeLine(QString());
}

void writeCapacitorPinCheck(KvCodeWriter &writer, const QString &name)
{
    // Capacitor pins also need _PORT_NUM, on top of the two macros the sensor check requires.
    writer.writeLine(directiveSafeText(
        QStringLiteral("#if !defined(%1_PORT) || !defined(%1_PIN) || !defined(%1_PORT_NUM)")
            .arg(name)));
    writer.writeLine(directiveSafeText(
        QStringLiteral("#error %1 Capacitor is not assigned: missing #define %1_PORT, "
                       "#define %1_PIN, #define %1_PORT_NUM")
            .arg(name)));
    writer.writeLine(QStringLiteral("#endif"));
    writer.writeLine(QString());
}

void writeMacroCheck(KvCodeWriter &writer, const QString &macro, const QString &message)
{
    writer.writeLine(directiveSafeText(QStringLiteral("#if !defined(%1)").arg(macro)));
    // The message fills %1 and the macro fills %2, so macro "X_EN" with message "Foo" gives
    // "#error Foo: missing #define X_EN".
    writer.writeLine(
        directiveSafeText(QStringLiteral("#error %1: missing #define %2").arg(message, macro)));
    writer.writeLine(QStringLiteral("#endif"));
    writer.writeLine(QString());
}

} // namespace palpix
} // namespace orvo
