/*
 * Parses a migration description XML file into a KvMigrationDescription with a streaming reader.
 * readMigrationDescription optionally validates against a schema, opens the file and expects a
 * Migration root. readMigration then walks the Source and Middleware children, readSource gathers
 * the Destination elements, and readDestination collects attributes and Parameter mappings.
 * Unknown elements below the root are skipped, and an unknown root goes to handleUnknownElement
 * with Refuse. A reader error at any depth is returned in place of the partly filled description.
 */
#include "KvMigrationDescription.h"

#include "config_toolkit/KvRegularFile.h"
#include "config_toolkit/xml_utils/KvXmlDocumentReader.h"
#include "config_toolkit/xml_utils/KvXmlSchema.h"
#include "config_toolkit/xml_utils/KvXmlUtils.h"

#include <QFile>
#include <QXmlStreamReader>

namespace orvo {
namespace config_toolkit {
namespace migration {

namespace {

// A missing attribute yields an empty string.
QString attribute(const QXmlStreamReader &reader, const char *name)
{
    return reader.attributes().value(QLatin1String(name)).toString();
}

KvMigrationDestination readDestination(QXmlStreamReader &reader)
{
    KvMigrationDestination destination;
    const QXmlStreamAttributes attributes = reader.attributes();
    destination.id = attributes.value(QLatin1String("id")).toString();
    destination.valid = attributes.value(QLatin1String("valid")).toString();
    destination.message = attributes.value(QLatin1String("message")).toString();
    // When the attribute is absent, defaultMapping keeps its false default.
    if (attributes.hasAttribute(QLatin1String("defaultMapping")))
        destination.defaultMapping =
            xml_utils::isTrueText(attributes.value(QLatin1String("defaultMapping")));
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("Parameter")) {
            const QString param = attribute(reader, "param");
            // The first Parameter of an id stands: param="x" with value "1", then again with "2",
            // keeps "1".
            if (!destination.mappings.contains(param))
                destination.mappings.insert(param, attribute(reader, "value"));
        }
        // Every child is skipped to its end element, Parameter included, so nested content is
        // ignored and the loop moves on to the next sibling.
        reader.skipCurrentElement();
    }
    return destination;
}

void readSource(QXmlStreamReader &reader, KvMigrationDescription &description)
{
    const QString key = attribute(reader, "id");
    // Destinations are gathered locally and entered only after the walk, so a Source whose reading
    // hit a reader error never enters the description.
    QList<KvMigrationDestination> destinations;
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("Destination"))
            destinations.append(readDestination(reader));
        else
            reader.skipCurrentElement();
    }
    // A later Source of the same key is dropped whole.
    if (!reader.hasError() && !description.sources.contains(key))
        description.sources.insert(key, destinations);
}

void readMigration(QXmlStreamReader &reader, KvMigrationDescription &description)
{
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("Source")) {
            readSource(reader, description);
        } else if (reader.name() == QLatin1String("Middleware")) {
            // Empty and repeated tool names are appended as they are; the element's content is
            // skipped.
            description.middlewareTools.append(attribute(reader, "tool"));
            reader.skipCurrentElement();
        } else {
            reader.skipCurrentElement();
        }
    }
}

} // namespace

KvResultOrError<KvMigrationDescription>
readMigrationDescription(const QString &path, const xml_utils::KvXmlSchema *schema)
{
    if (schema) {
        // A validation failure is returned before the file is even opened.
        KvError valid = schema->validateFile(path);
        if (valid.isError())
            return valid;
    }
    KvRegularFile file(path);
    // Open failures carry code -1 and read "path: reason".
    if (!file.openRegular())
        return KvError(-1, QStringLiteral("%1: %2").arg(path, file.errorString()));

    QXmlStreamReader reader(&file);
    KvMigrationDescription description;
    // When no start element is read, the description stays empty unless the reader has recorded an
    // error.
    if (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("Migration"))
            readMigration(reader, description);
        else
            xml_utils::handleUnknownElement(reader, xml_utils::KvUnknownElement::Refuse);
    }
    // Checked once after the whole walk, so errors raised in the nested readers come back here as
    // a positioned error.
    if (reader.hasError())
        return xml_utils::xmlReaderError(path, reader);
    return description;
}

} // namespace migration
} // namespace config_toolkit
} // namespace orvo
