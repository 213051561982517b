/*
 * Parses a clock layout document into KvHwClocks through the shared XML document reader.
 * readClocks passes it the document kind and readClocksBody. That function reads "Roots" into a
 * map from each root clock's location to the signals it feeds, and "Peri" into divider types and
 * numbered outputs. Each function loops over readNextStartElement, skips what it does not know and
 * ends at its own end tag. Duplicate keys and bad signal attributes raise reader errors; the loops
 * then stop, and the partial records are returned.
 */
#include "KvClocksReader.h"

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
using zuv_arch::KvHwClockDividerType;
using zuv_arch::KvHwClockPeri;
using zuv_arch::KvHwClocks;
using zuv_arch::KvHwLocationName;

QString trClocks(const char *text) { return QCoreApplication::translate("KvClocksReader", text); }

// The signals a root clock feeds: its "Connection" children, in file order.
std::vector<KvHwLocationName> readRootConnections(QXmlStreamReader &reader)
{
    std::vector<KvHwLocationName> connections;
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("Connection"))
            connections.push_back(readSignalAttributes(reader, reader.attributes()));
        // Every child, "Connection" or not, is skipped here, because readSignalAttributes reads
        // only attributes and leaves the reader on the start tag.
        reader.skipCurrentElement();
    }
    return connections;
}

// Root clocks all belong to the system-resources block, instance 0; only
// their signal and wire tell them apart.
std::map<KvHwLocationName, std::vector<KvHwLocationName>> readRoots(QXmlStreamReader &reader)
{
    std::map<KvHwLocationName, std::vector<KvHwLocationName>> roots;
    while (reader.readNextStartElement()) {
        if (reader.name() != QLatin1String("Root")) {
            reader.skipCurrentElement();
            continue;
        }
        const QXmlStreamAttributes attributes = reader.attributes();
        // Unlike the signals of connections, a root's signal is taken as plain text: a missing one
        // gives an empty signal, not an error.
        const QString signal = attributes.value(QLatin1String("signal")).toString();
        // A missing or non-numeric wire reads as 0, so two roots with the same signal and no wire
        // collide as duplicates.
        const int wire = numberAttribute(attributes, "wire");
        // Reading the connections first also moves the reader past the root's end tag before the
        // key is checked.
        std::vector<KvHwLocationName> connections = readRootConnections(reader);
        // Connection index -1 is the value readSignalAttributes gives when no index is present, so
        // these keys compare equal to signal locations that have none.
        const KvHwLocationName key(QStringLiteral("vekt"), 0, signal, wire, -1);
        // Checked after the connections, so a duplicate is the fault reported
        // even when one of its connections was bad too.
        if (roots.count(key))
            reader.raiseError(trClocks("Duplicate root clock %1[%2]").arg(signal).arg(wire));
        else
            roots.emplace(key, std::move(connections));
    }
    return roots;
}

std::vector<KvHwClockDividerType> readDividers(QXmlStreamReader &reader)
{
    std::vector<KvHwClockDividerType> dividers;
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("Type")) {
            const QXmlStreamAttributes attributes = reader.attributes();
            KvHwClockDividerType type;
            // Missing or non-numeric sizes and counts read as 0; nothing else is checked.
            type.intSize = numberAttribute(attributes, "int_size");
            type.fractSize = numberAttribute(attributes, "fract_size");
            type.count = numberAttribute(attributes, "count");
            // Kept in file order, with duplicates included.
            dividers.push_back(type);
        }
        reader.skipCurrentElement();
    }
    return dividers;
}

std::map<int, KvHwLocationName> readOutputs(QXmlStreamReader &reader)
{
    std::map<int, KvHwLocationName> outputs;
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("Connection")) {
            const QXmlStreamAttributes attributes = reader.attributes();
            // An output without a usable number is output 0. The std::map keeps outputs ascending
            // whatever the file order: outputs 5 then 2 are stored as 2, 5.
            const int number = numberAttribute(attributes, "number");
            KvHwLocationName signal = readSignalAttributes(reader, attributes);
            // Raised after the signal attributes: the duplicate is reported
            // when both are wrong.
            if (outputs.count(number))
                reader.raiseError(trClocks("Duplicate clock output connection %1").arg(number));
            else
                outputs.emplace(number, std::move(signal));
        }
        reader.skipCurrentElement();
    }
    return outputs;
}

// A second "Dividers" or "Outputs" replaces the first.
KvHwClockPeri readPeri(QXmlStreamReader &reader)
{
    KvHwClockPeri peri;
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("Dividers"))
            peri.dividers = readDividers(reader);
        else if (reader.name() == QLatin1String("Outputs"))
            peri.outputs = readOutputs(reader);
        else
            reader.skipCurrentElement();
    }
    return peri;
}

// "Roots" and "Peri" may come in either order; a repeated one replaces the
// earlier one whole.
void readClocksBody(QXmlStreamReader &reader, KvHwClocks &record, const QString &)
{
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("Roots"))
            record.roots = readRoots(reader);
        else if (reader.name() == QLatin1String("Peri"))
            record.peri = readPeri(reader);
        else
            reader.skipCurrentElement();
    }
}

const xml_utils::KvXmlDocumentKind &clocksKind()
{
    static const xml_utils::KvXmlDocumentKind kind = [] {
        xml_utils::KvXmlDocumentKind k;
        k.schemaResource = QStringLiteral(":/dtd/kvdataclocks_v1.xsd");
        k.rootElement = QStringLiteral("ClockLayout");
        k.unknownRoot = xml_utils::KvUnknownElement::Refuse;
        // This is the same loader the other device-data files use, so the layout may be a plain
        // file or a container.
        k.contentLoader = readDataFileContent;
        return k;
    }();
    return kind;
}

} // namespace

KvResultOrError<std::shared_ptr<KvHwClocks>> readClocks(const QString &path, bool validate)
{
    // validate is passed through unchanged; checking the file against the schema is left to
    // readXmlDocument.
    return xml_utils::readXmlDocument<KvHwClocks>(path, validate, clocksKind(), readClocksBody);
}

} // namespace devicedb
} // namespace config_toolkit
} // namespace orvo
