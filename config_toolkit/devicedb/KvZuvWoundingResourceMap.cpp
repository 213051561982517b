/*
 * Reads a wounding map XML file into a KvZuvWoundingResourceMap and finds the map that a device
 * refers to. readWoundingResourceMap gives the path to the shared XML document reader, along with
 * the schema and the expected root element. That reader calls readWoundings on the root's
 * children. readWoundings sends each known child, by its tag, to one of the map's four tables,
 * keyed by its name attribute, and readBlocks or readResourceIndices fills that entry in place.
 * woundingResourceMapOf goes through the device's cache: it loads the architecture view, takes its
 * wounding path from it, and reads that file.
 */
#include "KvZuvWoundingResourceMap.h"

#include "KvDcDevice.h"
#include "KvZuvVantryArchView.h"

#include "config_toolkit/xml_utils/KvXmlDocumentReader.h"
#include "config_toolkit/xml_utils/KvXmlUtils.h"

#include <QXmlStreamReader>

namespace orvo {
namespace config_toolkit {
namespace devicedb {

namespace {

using xml_utils::textAttribute;
using Blocks = KvZuvWoundingResourceMap::Blocks;

// The "name" of every Block child, appended; whatever a child holds is
// skipped.
void readBlocks(QXmlStreamReader &reader, Blocks &blocks)
{
    // readNextStartElement returns false at the end of the current element, so this loop visits
    // direct children only.
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("Block"))
            blocks.push_back(textAttribute(reader, "name"));
        // This also runs for Block. After its attribute is read, the reader still sits on the
        // Block's start, and skipping moves it past that Block's end so the next turn sees the
        // next sibling.
        reader.skipCurrentElement();
    }
}

void readResourceIndices(QXmlStreamReader &reader, QHash<int, Blocks> &indices)
{
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("ResourceIndex")) {
            // An index that is not a number files its blocks under 0.
            readBlocks(reader, indices[textAttribute(reader, "index").toInt(nullptr, 10)]);
        } else {
            reader.skipCurrentElement();
        }
    }
}

void readWoundings(QXmlStreamReader &reader, KvZuvWoundingResourceMap &map, const QString &)
{
    while (reader.readNextStartElement()) {
        const QStringRef kind = reader.name();
        const QString name = textAttribute(reader, "name");
        // The same name under two kinds goes into two separate tables. The same kind and name
        // twice appends to one entry.
        if (kind == QLatin1String("BooleanWounding"))
            readBlocks(reader, map.booleanWoundings[name]);
        else if (kind == QLatin1String("NaWounding"))
            readBlocks(reader, map.naWoundings[name]);
        else if (kind == QLatin1String("RemoveListWounding"))
            readBlocks(reader, map.removeListWoundings[name]);
        else if (kind == QLatin1String("IndexResourceWounding"))
            readResourceIndices(reader, map.indexResourceWoundings[name]);
        else
            reader.skipCurrentElement();
    }
}

} // namespace

KvResultOrError<std::shared_ptr<KvZuvWoundingResourceMap>>
readWoundingResourceMap(const QString &path, bool validate)
{
    xml_utils::KvXmlDocumentKind kind;
    kind.schemaResource = QStringLiteral(":/dtd/kvchipresourcewoundings.xsd");
    kind.rootElement = QStringLiteral("Woundings");
    // With Skip, a file with another root reads as an empty map instead of failing.
    kind.unknownRoot = xml_utils::KvUnknownElement::Skip;
    return xml_utils::readXmlDocument<KvZuvWoundingResourceMap>(path, validate, kind,
                                                                readWoundings);
}

KvResultOrError<const KvZuvWoundingResourceMap *> woundingResourceMapOf(const KvDcDevice &device)
{
    // The fallback is a function-local static, so the pointer handed out stays valid for the whole
    // run and callers never own it.
    static const KvZuvWoundingResourceMap noWoundings;
    return device.getOrLoadReferenced<KvZuvVantryArchView, KvZuvWoundingResourceMap>(
        device.archViewPath, false,
        [](const KvZuvVantryArchView &view) { return view.woundingPath; }, readVantryArchView,
        readWoundingResourceMap, &noWoundings);
}

} // namespace devicedb
} // namespace config_toolkit
} // namespace orvo
