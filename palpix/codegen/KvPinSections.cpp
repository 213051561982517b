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

bool isLineBreak(QChar c)
{
    switch (c.unicode()) {
    case '\n':
    case '\r':
    case '\v':
    case '\f':
    case 0x85:
    case 0x2028:
    case 0x2029:
        return true;
    default:
        return false;
    }
}

// One line of text, with neither comment delimiter left in it.
QString singleLineText(const QString &text)
{
    QString line;
    line.reserve(text.size());
    for (const QChar c : text)
        line.append(isLineBreak(c) ? QLatin1Char(' ') : c);
    line.replace(QLatin1String("/*"), QLatin1String("/ *"));
    line.replace(QLatin1String("*/"), QLatin1String("* /"));
    return line;
}

} // namespace

QString commentSafeText(const QString &text) { return singleLineText(text); }

QString directiveSafeText(const QString &text)
{
    QString line = singleLineText(text);
    // A backslash (or its trigraph) at the end, even with blanks after it,
    // would join the following line to the directive.
    for (;;) {
        int end = line.size();
        while (end > 0 && line.at(end - 1).isSpace())
            --end;
        if (end > 0 && line.at(end - 1) == QLatin1Char('\\')) {
            line.truncate(end - 1);
        } else if (end >= 3 && line.midRef(end - 3, 3) == QLatin1String("?\?/")) {
            line.truncate(end - 3);
        } else {
            break;
        }
    }
    return line;
}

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
    writer.writeLine(
        directiveSafeText(QStringLiteral("#error %1: missing #define %2").arg(message, macro)));
    writer.writeLine(QStringLiteral("#endif"));
    writer.writeLine(QString());
}

} // namespace palpix
} // namespace orvo
