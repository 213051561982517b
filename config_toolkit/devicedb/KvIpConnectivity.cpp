/*
 * Reads one IP connectivity file into a record of its IP name and version. Optional schema
 * validation runs on the path first. The content is then read through readDataFile, and the root
 * must be ArchIP with an xml_version of at most 1. Only the jux_name and jux_version attributes
 * are kept, and the rest of the root is skipped just to check that it is well formed. Every
 * failure comes back as a KvError value.
 */
#include "KvIpConnectivity.h"

#include "KvDataFile.h"

#include "config_toolkit/xml_utils/KvXmlDocumentReader.h"
#include "config_toolkit/xml_utils/KvXmlSchema.h"

#include <QCoreApplication>
#include <QFile>
#include <QXmlStreamReader>

namespace orvo {
namespace config_toolkit {
namespace devicedb {

namespace {
QString tr(const char *text) { return QCoreApplication::translate("KvIpConnectivity", text); }
} // namespace

KvResultOrError<std::shared_ptr<zuv_orvo::KvIpConnectivity>> readIpConnectivity(const QString &path,
                                                                                bool validate)
{
    // Validation works on the file path itself, before the file is opened and its content read.
    if (validate) {
        const KvError valid =
            xml_utils::validateXmlFile(path, QStringLiteral(":/dtd/kvipconnectivity_v1.xsd"));
        if (valid.isError())
            return valid;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return KvError(-1, tr("Could not open file: %1").arg(path));
    // A failure of readDataFile is reported with the path in front of its own message.
    const KvResultOrError<QByteArray> content = readDataFile(file);
    if (!content.hasValue())
        return KvError(-1, QStringLiteral("%1: %2").arg(path, content.error().message()));

    QXmlStreamReader reader(content.value());
    if (!reader.readNextStartElement())
        return xml_utils::xmlReaderError(path, reader);
    // These errors end the read without a position, unlike the XML reader's.
    if (reader.name() != QLatin1String("ArchIP"))
        return KvError(-1, tr("Unrecognized element %1").arg(reader.name()));
    const QXmlStreamAttributes attributes = reader.attributes();
    const QString versionText = attributes.value(QLatin1String("xml_version")).toString();
    bool ok = false;
    // "1", "0" or "-3" pass; "2" fails, and so does a missing or non-numeric xml_version, because
    // ok stays false.
    if (versionText.toInt(&ok, 10) > 1 || !ok)
        return KvError(-1, tr("Unsupported version %1").arg(versionText));

    auto description = std::make_shared<zuv_orvo::KvIpConnectivity>();
    description->juxName = attributes.value(QLatin1String("jux_name")).toString();
    // A missing or non-decimal jux_version leaves ok false and is stored as 0.
    description->juxVersion = attributes.value(QLatin1String("jux_version")).toInt(&ok, 10);
    if (!ok)
        description->juxVersion = 0;
    // The rest of the root is not taken yet, but it must be well formed.
    reader.skipCurrentElement();
    // Malformed content found while skipping is reported with the XML reader's position.
    if (reader.hasError())
        return xml_utils::xmlReaderError(path, reader);
    return description;
}

} // namespace devicedb
} // namespace config_toolkit
} // namespace orvo
