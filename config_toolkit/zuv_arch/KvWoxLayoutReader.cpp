#include "KvWoxLayoutReader.h"

#include "KvDataFile.h"
#include "KvHwLocationName.h"

#include "config_toolkit/fitter/fitlib/KvFitEnums.h"
#include "config_toolkit/xml_utils/KvXmlDocumentReader.h"
#include "config_toolkit/xml_utils/KvXmlUtils.h"

#include <QCoreApplication>
#include <QXmlStreamReader>

namespace orvo {
namespace config_toolkit {
namespace devicedb {

namespace {

using xml_utils::numberAttribute;
using zuv_arch::KvHwWox;
using zuv_arch::KvHwZafArray;

QString trWoxLayout(const char *text)
{
    return QCoreApplication::translate("KvWoxLayoutReader", text);
}

// Appends the connection to the list of its terminal. A bad type or bad
// signal attributes raise on the reader; whatever was raised last is what
// the read reports, and the frame drops the half-read layout.
void readWoxConnection(QXmlStreamReader &reader,
                       std::map<KvHwWox::Terminal, std::vector<zuv_arch::KvHwLocationName>> &map)
{
    const QXmlStreamAttributes attributes = reader.attributes();
    const QString typeText = attributes.value(QLatin1String("type")).toString();
    bool known = false;
    const int type =
        fitter::fitlib::enumKeyToValue(KvHwWox::connectionTypeMetaEnum(), typeText, &known);
    if (!known)
        reader.raiseError(trWoxLayout("Unrecognized connection_type %1").arg(typeText));
    const int bit = numberAttribute(attributes, "bit");
    zuv_arch::KvHwLocationName signal = readSignalAttributes(reader, attributes);
    reader.skipCurrentElement();
    if (reader.hasError())
        return;
    map[KvHwWox::Terminal(KvHwWox::ConnectionType(type), bit)].push_back(std::move(signal));
}

void readConnections(QXmlStreamReader &reader, KvHwWox &wox)
{
    // A later "Connections" of the same WOX replaces an earlier one.
    wox.connections.clear();
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("Connection"))
            readWoxConnection(reader, wox.connections);
        else
            reader.skipCurrentElement();
    }
}

void readWox(QXmlStreamReader &reader, KvHwZafArray &record)
{
    KvHwWox wox;
    wox.number = numberAttribute(reader.attributes(), "number");
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("Connections"))
            readConnections(reader, wox);
        else
            reader.skipCurrentElement();
    }
    // The first WOX of a number wins; a later one is dropped silently.
    record.woxs.emplace(wox.number, std::move(wox));
}

void readWoxLayoutBody(QXmlStreamReader &reader, KvHwZafArray &record, const QString &)
{
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("WOX"))
            readWox(reader, record);
        else
            reader.skipCurrentElement();
    }
}

const xml_utils::KvXmlDocumentKind &woxLayoutKind()
{
    static const xml_utils::KvXmlDocumentKind kind = [] {
        xml_utils::KvXmlDocumentKind k;
        k.schemaResource = QStringLiteral(":/dtd/kvdatawoxs_v1.xsd");
        k.rootElement = QStringLiteral("WOXLayout");
        k.unknownRoot = xml_utils::KvUnknownElement::Refuse;
        k.contentLoader = readDataFileContent;
        return k;
    }();
    return kind;
}

} // namespace

KvResultOrError<std::shared_ptr<KvHwZafArray>> readWoxLayout(const QString &path, bool validate)
{
    return xml_utils::readXmlDocument<KvHwZafArray>(path, validate, woxLayoutKind(),
                                                    readWoxLayoutBody);
}

} // namespace devicedb
} // namespace config_toolkit
} // namespace orvo
