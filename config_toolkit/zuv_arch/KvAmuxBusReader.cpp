/*
 * Parses an analog-mux bus document into KvHwAmuxBus through the shared XML document reader.
 * readAmuxBus passes it the document kind and readAmuxBusBody. That function descends into
 * "Segments" and "Switches", and from there into segments with their pads and connections, and
 * into switches. Each level loops over readNextStartElement and skips elements it does not know,
 * so each function returns with the reader at the end of its own element. Faults are raised on the
 * reader rather than returned; after one, readNextStartElement returns false, the loops stop and
 * the records read so far are still returned.
 */
#include "KvAmuxBusReader.h"

#include "KvDataFile.h"
#include "KvHwLocationName.h"

#include "config_toolkit/xml_utils/KvXmlDocumentReader.h"
#include "config_toolkit/xml_utils/KvXmlUtils.h"

#include <QCoreApplication>
#include <QXmlStreamReader>

namespace orvo {
namespace config_toolkit {
namespace devicedb {

namespace {

using xml_utils::numberAttribute;
using xml_utils::textAttribute;
using zuv_arch::KvHwAmuxBus;
using zuv_arch::KvHwAmuxSegment;
using zuv_arch::KvHwAmuxSwitch;

QString trAmuxBus(const char *text) { return QCoreApplication::translate("KvAmuxBusReader", text); }

void readAmuxPad(QXmlStreamReader &reader, KvHwAmuxSegment &segment)
{
    const QXmlStreamAttributes attributes = reader.attributes();
    // A pad without a usable number counts as pad 0, so two such pads collide as duplicates.
    const int number = numberAttribute(attributes, "number");
    if (!segment.pads.emplace(number, textAttribute(attributes, "name")).second)
        reader.raiseError(trAmuxBus("Duplicate AMUX segment pad %1").arg(number));
    // Leaves the reader at the end of "Pad", ignoring any children, so the segment loop goes on
    // with the next sibling.
    reader.skipCurrentElement();
}

// Incomplete signal attributes raise first; a repeated name raises after
// them, so its message is the one reported when both are wrong.
void readAmuxConnection(QXmlStreamReader &reader, KvHwAmuxSegment &segment)
{
    const QXmlStreamAttributes attributes = reader.attributes();
    const QString name = textAttribute(attributes, "name");
    const zuv_arch::KvHwLocationName location = readSignalAttributes(reader, attributes);
    if (!segment.connections.emplace(name, location).second)
        reader.raiseError(trAmuxBus("Duplicate AMUX connection %1").arg(name));
    reader.skipCurrentElement();
}

// Pads and connections may come in any order; the schema wants pads first.
KvHwAmuxSegment readSegment(QXmlStreamReader &reader)
{
    const QXmlStreamAttributes attributes = reader.attributes();
    KvHwAmuxSegment segment;
    segment.name = textAttribute(attributes, "name");
    const QString bus = textAttribute(attributes, "bus");
    // The text must be exactly one character: bus "A" stores 65, while an empty or two-letter bus
    // raises the error and leaves bus at 0.
    if (bus.size() == 1)
        segment.bus = bus.at(0).toLatin1();
    else
        reader.raiseError(trAmuxBus("Invalid bus ID %1").arg(bus));
    segment.define = textAttribute(attributes, "define");
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("Pad"))
            readAmuxPad(reader, segment);
        else if (reader.name() == QLatin1String("Connection"))
            readAmuxConnection(reader, segment);
        else
            reader.skipCurrentElement();
    }
    // Returned even after an error, holding the pads and connections read before it.
    return segment;
}

std::vector<KvHwAmuxSegment> readSegments(QXmlStreamReader &reader)
{
    std::vector<KvHwAmuxSegment> segments;
    // Unknown children are skipped, so only "Segment" elements produce entries, in file order.
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("Segment"))
            segments.push_back(readSegment(reader));
        else
            reader.skipCurrentElement();
    }
    return segments;
}

KvHwAmuxSwitch readAmuxSwitch(QXmlStreamReader &reader)
{
    const QXmlStreamAttributes attributes = reader.attributes();
    KvHwAmuxSwitch amuxSwitch;
    // Nothing here is checked: a missing number is 0, a missing text is empty, and switches with
    // the same number are all kept.
    amuxSwitch.number = numberAttribute(attributes, "number");
    amuxSwitch.registerName = textAttribute(attributes, "register");
    amuxSwitch.leftA = textAttribute(attributes, "leftA");
    amuxSwitch.leftAMask = textAttribute(attributes, "leftAMask");
    amuxSwitch.leftB = textAttribute(attributes, "leftB");
    amuxSwitch.leftBMask = textAttribute(attributes, "leftBMask");
    amuxSwitch.rightA = textAttribute(attributes, "rightA");
    amuxSwitch.rightAMask = textAttribute(attributes, "rightAMask");
    amuxSwitch.rightB = textAttribute(attributes, "rightB");
    amuxSwitch.rightBMask = textAttribute(attributes, "rightBMask");
    // The switch comes from attributes alone; any children are passed over.
    reader.skipCurrentElement();
    return amuxSwitch;
}

std::vector<KvHwAmuxSwitch> readSwitches(QXmlStreamReader &reader)
{
    std::vector<KvHwAmuxSwitch> switches;
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("Switch"))
            switches.push_back(readAmuxSwitch(reader));
        else
            reader.skipCurrentElement();
    }
    return switches;
}

// A second "Segments" or "Switches" replaces the lists read before it.
void readAmuxBusBody(QXmlStreamReader &reader, KvHwAmuxBus &record, const QString &)
{
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("Segments"))
            record.segments = readSegments(reader);
        else if (reader.name() == QLatin1String("Switches"))
            record.switches = readSwitches(reader);
        else
            reader.skipCurrentElement();
    }
}

const xml_utils::KvXmlDocumentKind &amuxBusKind()
{
    // Built once on the first call as a function-local static and shared by every later read.
    static const xml_utils::KvXmlDocumentKind kind = [] {
        xml_utils::KvXmlDocumentKind k;
        k.schemaResource = QStringLiteral(":/dtd/kvdataamuxbus_v1.xsd");
        k.rootElement = QStringLiteral("AmuxBus");
        k.unknownRoot = xml_utils::KvUnknownElement::Refuse;
        // This loader accepts a plain XML file or the scrambled gzip container, bounded by the
        // data-file size limit.
        k.contentLoader = readDataFileContent;
        return k;
    }();
    return kind;
}

} // namespace

KvResultOrError<std::shared_ptr<KvHwAmuxBus>> readAmuxBus(const QString &path, bool validate)
{
    // The kind supplies the schema resource, root name and loader; readAmuxBusBody only fills the
    // record from the children of the root.
    return xml_utils::readXmlDocument<KvHwAmuxBus>(path, validate, amuxBusKind(), readAmuxBusBody);
}

} // namespace devicedb
} // namespace config_toolkit
} // namespace orvo
