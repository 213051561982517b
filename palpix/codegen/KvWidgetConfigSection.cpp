/*
 * Writes the widget configuration section. writeWidgetConfig runs writeWidgetBlock for each widget
 * in widget-set order. Each block takes the widget's pointer names from KvPointerTables by widget
 * name, its packed settings from the widget, and its coefficient texts from its own and the
 * general properties. The line overloads each put one indented line into the shared KvCodeWriter,
 * so the layout of a block follows the order of its calls.
 */
#include "palpix/codegen/KvWidgetConfigSection.h"

#include "palpix/codegen/KvCodeWriter.h"
#include "palpix/codegen/KvPinSections.h"
#include "palpix/codegen/KvPointerTables.h"
#include "palpix/model/KvConfiguration.h"
#include "palpix/model/KvWidgetSet.h"
#include "palpix/properties/KvGeneralProperties.h"

namespace orvo {
namespace palpix {

namespace {

const int widgetWriterCapacity = 1000;

// Indents of the block, its members and the members of nested initialisers.
const int blockIndent = 4;
const int memberIndent = 8;
const int nestedIndent = 12;

// Formats one QString into %1 and ends the line; used for pointer names and the code texts of
// properties.
void line(KvCodeWriter &writer, int indent, const char *format, const QString &value)
{
    writer.writeIndent(indent);
    writer.writeFormatted(QString::fromLatin1(format), value);
    writer.endLine();
}

// The numeric overload; its formats add the u suffix after %1 themselves.
void line(KvCodeWriter &writer, int indent, const char *format, unsigned int value)
{
    writer.writeIndent(indent);
    writer.writeFormatted(QString::fromLatin1(format), value);
    writer.endLine();
}

// A line without a placeholder, for the lines that open and close nested initialisers.
void line(KvCodeWriter &writer, int indent, const char *text)
{
    writer.writeIndentedLine(indent, QString::fromLatin1(text));
}

void writeWidgetBlock(KvCodeWriter &writer, const KvConfiguration &configuration,
                      const KvPointerTables &tables, const KvWidget &widget)
{
    const KvGeneralProperties *general = configuration.generalProperties();
    const KvWidgetProperties &p = widget.properties();
    const QString &name = widget.name();

    // The packed values come from the widget; centroidConfig also reads the configuration and
    // rawFilterConfig the general properties.
    const unsigned int xResolution = widget.xResolution();
    const unsigned int yResolution = widget.yResolution();
    const unsigned int centroidConfig = widget.centroidConfig(&configuration);
    const unsigned int rawFilterConfig = widget.rawFilterConfig(general);
    const unsigned int positionFilterConfig = widget.posFilterConfig();

    // The name goes through commentSafeText because it is written inside a C block comment.
    line(writer, blockIndent, "{ /* %1 */", commentSafeText(name));
    // Every pointer member is looked up by widget name, so widgets with the same name would get
    // the same pointers.
    line(writer, memberIndent, ".ptrWdContext = %1,", tables.widgetContextPointers.value(name));
    line(writer, memberIndent, ".ptrSnsContext = %1,", tables.sensorContextPointers.value(name));
    line(writer, memberIndent, ".ptrEltdConfig = %1,", tables.electrodeConfigPointers.value(name));
    line(writer, memberIndent, ".ptrNoiseEnvelope = %1,", tables.noiseEnvelopePointers.value(name));
    line(writer, memberIndent, ".ptrRawFilterHistory = %1,",
         tables.rawFilterHistoryPointers.value(name));
    line(writer, memberIndent, ".ptrRawFilterHistoryLow = %1,",
         tables.iirHistoryLowPointers.value(name));
    // Proximity widgets take the proximity IIR coefficient, all other widgets the regular one.
    line(writer, memberIndent, ".iirCoeff = %1,",
         widget.isProximity() ? general->proxIirRcN()->codeText()
                              : general->regularIirRcN()->codeText());
    line(writer, memberIndent, ".ptrDebounceArr = %1,", tables.debouncePointers.value(name));
    line(writer, memberIndent, ".ptrDiplexTable = %1,", tables.diplexTablePointers.value(name));
    line(writer, memberIndent, ".centroidConfig = %1u,", centroidConfig);
    line(writer, memberIndent, ".xResolution = %1u,", xResolution);
    line(writer, memberIndent, ".yResolution = %1u,", yResolution);
    // numSns is the number of the widget's sensors, cast to unsigned for the numeric overload.
    line(writer, memberIndent, ".numSns = %1u,", unsigned(widget.sensors().count()));
    line(writer, memberIndent, ".numCols = %1u,", widget.columnCount());
    line(writer, memberIndent, ".numRows = %1u,", widget.rowCount());
    line(writer, memberIndent, ".ptrPosFilterHistory = %1,",
         tables.touchFilterHistoryPointers.value(name));
    line(writer, memberIndent, ".ptrMcvTouchHistory = %1,",
         tables.mcvTouchHistoryPointers.value(name));
    line(writer, memberIndent, ".ptrMcvTouchBuffer = %1,",
         tables.mcvTouchBufferPointers.value(name));
    line(writer, memberIndent, ".ptrScvTouchBuffer = %1,",
         tables.scvTouchBufferPointers.value(name));
    line(writer, memberIndent, ".ptrGestureConfig = %1,", tables.gestureConfigPointers.value(name));
    line(writer, memberIndent, ".ptrGestureContext = %1,",
         tables.gestureContextPointers.value(name));

    // Settings that do not apply to the widget's type are written all the
    // same: the structure has them for every widget.
    line(writer, memberIndent, ".ballisticConfig = {");
    line(writer, nestedIndent, ".accelCoeff = %1,", p.accelCoeff()->codeText());
    line(writer, nestedIndent, ".speedCoeff = %1,", p.speedCoeff()->codeText());
    line(writer, nestedIndent, ".divisorValue = %1,", p.divisor()->codeText());
    line(writer, nestedIndent, ".speedThresholdX = %1,", p.speedThX()->codeText());
    line(writer, nestedIndent, ".speedThresholdY = %1,", p.speedThY()->codeText());
    line(writer, memberIndent, "},");
    line(writer, memberIndent, ".ptrBallisticContext = %1,",
         tables.ballisticContextPointers.value(name));
    line(writer, memberIndent, ".aiirConfig = {");
    line(writer, nestedIndent, ".maxK = %1,", p.aiirMaxK()->codeText());
    line(writer, nestedIndent, ".minK = %1,", p.aiirMinK()->codeText());
    line(writer, nestedIndent, ".noMovTh = %1,", p.aiirNoMovTh()->codeText());
    line(writer, nestedIndent, ".littleMovTh = %1,", p.aiirLittleMovTh()->codeText());
    line(writer, nestedIndent, ".largeMovTh = %1,", p.aiirLargeMovTh()->codeText());
    line(writer, nestedIndent, ".divVal = %1,", p.aiirDivVal()->codeText());
    line(writer, memberIndent, "},");
    line(writer, memberIndent, ".advConfig = {");
    line(writer, nestedIndent, ".penultimateTh = %1,", p.edgePenultimateTh()->codeText());
    line(writer, nestedIndent, ".virtualSnsTh = %1,", p.edgeVirtualSensorTh()->codeText());
    line(writer, nestedIndent, ".crossCouplingTh = %1,", p.crossCouplingPosTh()->codeText());
    line(writer, memberIndent, "},");
    line(writer, memberIndent, ".posFilterConfig = %1u,", positionFilterConfig);
    line(writer, memberIndent, ".rawFilterConfig = %1u,", rawFilterConfig);
    // The enum tables turn the widget's sensing mode and type into their C macro names.
    line(writer, memberIndent, ".senseMethod = %1,",
         KvEnum::sensingModeTable().cMacro(widget.sensingMode()));
    line(writer, memberIndent, ".wdType = %1,", KvEnum::widgetTypeTable().cMacro(widget.type()));
    // Each block ends with a comma, so the blocks follow each other as elements of one array
    // initialiser.
    line(writer, blockIndent, "},");
}

} // namespace

QString writeWidgetConfig(const KvConfiguration &configuration, const KvPointerTables &tables)
{
    KvCodeWriter writer(widgetWriterCapacity);
    // Widget-set order makes a widget's array index its index in the set.
    for (const KvWidget *widget : configuration.widgetSet()->objects())
        writeWidgetBlock(writer, configuration, tables, *widget);
    return writer.text();
}

} // namespace palpix
} // namespace orvo
