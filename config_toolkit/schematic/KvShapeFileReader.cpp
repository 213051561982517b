/*
 * Turns a shape file into schematic content in two stages: a QXmlStreamReader loop hands each
 * token to a KvShapeFileParser, and what it collected is then pruned of wounded resources and
 * styled. Parse failures, including a shape element without the point its factory needs, become a
 * KvXmlParseException that readSchematicShapes returns as an error, while a file cut short is kept
 * as far as it was read. Styling runs after pruning: applyStateStyles first gives every listed
 * shape its parsed look for both states, then overwrites the looks of shapes in components that
 * have resources, of wires and of their solder dots.
 */
#include "config_toolkit/schematic/KvShapeFileReader.h"

#include "config_toolkit/KvRegularFile.h"
#include "config_toolkit/schematic/KvSchematicStyle.h"
#include "config_toolkit/schematic/KvSchematicWoundingFilter.h"
#include "config_toolkit/schematic/KvShapeFileParser.h"
#include "config_toolkit/xml_utils/KvXmlParseException.h"

#include <QCoreApplication>
#include <QXmlStreamReader>

#include <stdexcept>
#include <utility>

namespace orvo::config_toolkit::schematic {

namespace {

QString trShapeFileReader(const char *text)
{
    return QCoreApplication::translate("KvShapeFileReader", text);
}

// The parser's state follows the document, so it gets start, end, text and end-of-document tokens
// in reading order; comments, processing instructions and other token kinds are dropped.
void readShapeFileTokens(QIODevice &device, KvShapeFileParser &parser)
{
    QXmlStreamReader reader(&device);
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            parser.startElement(reader.name().toString(), reader.attributes());
            break;
        case QXmlStreamReader::EndElement: {
            const QString name = reader.name().toString();
            // The line number is the reader's position at the end tag, so an element spread over
            // several lines is reported at its closing line.
            try {
                parser.endElement(name);
            } catch (const std::out_of_range &) {
                // Only the factories ask for a point by checked index.
                throw xml_utils::KvXmlParseException(
                    trShapeFileReader("The element \"%1\" ending on line %2 has no point.")
                        .arg(name)
                        .arg(reader.lineNumber()));
            }
            break;
        }
        case QXmlStreamReader::Characters:
            parser.characters(reader.text().toString());
            break;
        // Only a document that reaches its end comes here; on a file cut short the reader stops
        // with an error first, endDocument never runs and takeContent hands over the shapes
        // unsorted.
        case QXmlStreamReader::EndDocument:
            parser.endDocument();
            break;
        default:
            break;
        }
    }
    // A file that ends early keeps what was read up to its end.
    if (reader.hasError() && reader.error() != QXmlStreamReader::PrematureEndOfDocumentError) {
        throw xml_utils::KvXmlParseException(
            trShapeFileReader("Error encountered during parsing: %1").arg(reader.errorString()));
    }
}

// The four looks go in the order normal, selected, error, selectable, and every call below lists
// them in that order.
KvStyle shapeFileStyle(const KvDrawStyle &normal, const KvDrawStyle &selected,
                       const KvDrawStyle &error, const KvDrawStyle &selectable)
{
    return KvStyle(normal, selected, error, selectable);
}

// True only when all four looks are styleNone; a style with any one look set counts as given.
bool isShapeFileStyleNone(const KvStyle &style)
{
    return style.normal == styleNone() && style.selected == styleNone()
        && style.error == styleNone() && style.selectable == styleNone();
}

} // namespace

KvResultOrError<KvSchematicContent>
readSchematicShapes(QIODevice &device,
                    const std::unordered_map<std::string, std::string> &instanceNames,
                    const std::unordered_map<std::string, std::string> &toolTips,
                    const std::function<bool(const std::string &)> &isWounded)
{
    KvShapeFileParser parser(instanceNames, toolTips);
    try {
        // On a parse error nothing of the partial content is returned.
        readShapeFileTokens(device, parser);
    } catch (const xml_utils::KvXmlParseException &e) {
        return KvError::fromException(e);
    }
    KvSchematicContent content = parser.takeContent();

    KvWoundedPredicate predicate;
    // An empty isWounded leaves the predicate default-constructed instead of wrapping a callable
    // that would throw std::bad_function_call when called.
    if (isWounded)
        predicate = [isWounded](std::string location) { return isWounded(location); };
    pruneWoundedResources(content, std::move(predicate), instanceNames);
    // Styling after pruning means removed shapes are not styled, and every styling call ignores
    // ids that no longer name a shape.
    applyStateStyles(content);
    return KvResultOrError<KvSchematicContent>(std::move(content));
}

KvResultOrError<KvSchematicContent>
readSchematicShapeFile(const QString &path,
                       const std::unordered_map<std::string, std::string> &instanceNames,
                       const std::unordered_map<std::string, std::string> &toolTips,
                       const std::function<bool(const std::string &)> &isWounded)
{
    KvRegularFile file(path);
    // An empty path is refused without an open attempt; both cases return the same error instead
    // of throwing.
    if (path.isEmpty() || !file.openRegular()) {
        return KvError::fromException(
            xml_utils::KvXmlParseException(trShapeFileReader("Could not open file: %1").arg(path)));
    }
    return readSchematicShapes(file, instanceNames, toolTips, isWounded);
}

void setStateStyle(KvSchematicContent &content, const std::string &shapeId,
                   const std::string &state, const KvStyle &style)
{
    const auto shape = content.shapes.find(shapeId);
    // Ids mapped to a null shape are skipped like missing ones.
    if (shape != content.shapes.end() && shape->second)
        shape->second->setStyle(state, style);
}

namespace {

void setShapeFileStates(KvSchematicContent &content, const std::string &shapeId, KvStyle used,
                        KvStyle unused)
{
    // Both states are set on each call, replacing whatever an earlier call set for that shape.
    setStateStyle(content, shapeId, schematicUsedState(), used);
    setStateStyle(content, shapeId, schematicUnusedState(), unused);
}

} // namespace

void styleComponentShape(KvSchematicContent &content, const std::string &shapeId)
{
    // Only the normal look differs: used fill when used, idle fill when unused.
    setShapeFileStates(content, shapeId,
                       shapeFileStyle(styleUsedFill(), styleSelectedFill(), styleRedFill(),
                                      styleSelectableOutline()),
                       shapeFileStyle(styleIdleFill(), styleSelectedFill(), styleRedFill(),
                                      styleSelectableOutline()));
}

void styleComponentText(KvSchematicContent &content, const std::string &shapeId)
{
    // The used state is a KvStyle built from black fill alone; the unused state greys the normal
    // and error looks.
    setShapeFileStates(
        content, shapeId, KvStyle(styleBlackFill()),
        shapeFileStyle(styleGreyFill(), styleBlackFill(), styleGreyFill(), styleBlackFill()));
}

void styleSolderDot(KvSchematicContent &content, const std::string &shapeId)
{
    // Dark green when used, grey when unused; selected and error looks are the same in both.
    setShapeFileStates(
        content, shapeId,
        shapeFileStyle(styleDarkGreenSolid(), styleBlueSolid(), styleRedSolid(),
                       styleDarkGreenSolid()),
        shapeFileStyle(styleGreySolid(), styleBlueSolid(), styleRedSolid(), styleGreySolid()));
}

void styleWire(KvSchematicContent &content, const std::string &shapeId, bool isBus)
{
    // A bus gets the wide variants; the return keeps the narrow ones from overwriting them.
    if (isBus) {
        setShapeFileStates(content, shapeId,
                           shapeFileStyle(styleDarkGreenLineWide(), styleBlueLineWide(),
                                          styleRedOutlineWide(), styleBlueLineWide()),
                           shapeFileStyle(styleIdleWide(), styleBlueLineWide(),
                                          styleRedOutlineWide(), styleBlueLineWide()));
        return;
    }
    setShapeFileStates(
        content, shapeId,
        shapeFileStyle(styleDarkGreenLine(), styleBlueLine(), styleRedOutline(), styleBlueLine()),
        shapeFileStyle(styleIdleFill(), styleBlueLine(), styleRedOutline(), styleBlueLine()));
}

void applyStateStyles(KvSchematicContent &content)
{
    // The file's look is read from the shape's styles under this key.
    static const std::string parsedMotif = "parsed motif";
    // Only shapes listed in shapeIds are styled in this pass.
    for (const std::string &id : content.shapeIds) {
        const auto shape = content.shapes.find(id);
        if (shape == content.shapes.end() || !shape->second)
            continue;
        const auto parsed = shape->second->styles.find(parsedMotif);
        // With no parsed entry, styleSetNone is used; when that or the parsed look is styleNone in
        // all four places, both states get styleUsedFill.
        KvStyle style = parsed == shape->second->styles.end() ? styleSetNone() : parsed->second;
        // A shape the file gives no look at all would be invisible.
        if (isShapeFileStyleNone(style))
            style = KvStyle(styleUsedFill());
        // The same look in both states, so the shape does not change between used and unused
        // unless a later loop restyles it.
        setShapeFileStates(content, id, style, style);
    }
    for (const KvSchematicComponent &component : content.components) {
        // A component without resources keeps the parsed look from the first pass.
        if (component.resources.empty())
            continue;
        for (const std::string &id : component.shapeIds) {
            const auto shape = content.shapes.find(id);
            // Text shapes get the text look; any other id, including one with no shape, goes to
            // styleComponentShape, where setStateStyle ignores it.
            if (shape != content.shapes.end() && shape->second
                && shape->second->shapeType() == KvShapeType::TEXT)
                styleComponentText(content, id);
            else
                styleComponentShape(content, id);
        }
    }
    // Wires come last, so an id also listed in a component ends with the wire or dot look.
    for (const KvSchematicWire &wire : content.wires) {
        styleWire(content, wire.shapeId, wire.isBus);
        for (const std::string &dot : wire.dotShapeIds)
            styleSolderDot(content, dot);
    }
}

} // namespace orvo::config_toolkit::schematic
