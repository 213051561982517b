/*
 * Reads a personality template file into a KvPersonalityTemplateData. The entry point opens the
 * file as a regular file and reads the root's default namespace to pick the matching schema from
 * the design context. It validates the whole file against that schema, then rewinds and reads it a
 * third time with a stream reader. The root reader hands each top-level section to a helper that
 * consumes it from its start tag to its end tag, and the collected parts are moved into the
 * template at the end. Each KvXmlParseException raised on the way is returned as an error value.
 */
#include "KvPersonalityTemplateReader.h"

#include "KvPersonalityFirmwareReader.h"
#include "KvPersonalityParamsReader.h"
#include "KvRepeatExpansion.h"

#include "config_toolkit/KvRegularFile.h"
#include "config_toolkit/devicedb/KvDesignFileContext.h"
#include "config_toolkit/xml_utils/KvXmlParseException.h"
#include "config_toolkit/xml_utils/KvXmlSchemaCache.h"

#include <QCoreApplication>
#include <QFile>
#include <QXmlStreamReader>

namespace orvo {
namespace config_toolkit {
namespace personalities {

using xml_utils::KvXmlParseException;

namespace {

QString templateReaderTr(const char *text)
{
    // Texts are looked up under the context "KvPersonalityTemplateReader", so all messages of this
    // file share one translation context.
    return QCoreApplication::translate("KvPersonalityTemplateReader", text);
}

QString templateReaderAttribute(const QXmlStreamReader &reader, const char *name)
{
    return reader.attributes().value(QLatin1String(name)).toString();
}

// A count attribute: its base-10 value, 0 when absent or not a number.
int templateReaderCount(const QXmlStreamReader &reader, const char *name)
{
    return templateReaderAttribute(reader, name).toInt(nullptr, 10);
}

// "ERROR" 0, "WARNING" 1, "INFO" 2, anything else 0.
int templateReaderSeverity(const QString &text)
{
    if (text == QLatin1String("WARNING"))
        return 1;
    if (text == QLatin1String("INFO"))
        return 2;
    return 0;
}

void templateReaderLibraryRequirement(QXmlStreamReader &reader,
                                      QHash<QString, KvVersion> &requirements)
{
    const QString id = templateReaderAttribute(reader, "id");
    // An absent or malformed min attribute fails the whole file, and the error carries the version
    // parser's message.
    KvResultOrError<KvVersion> min = KvVersion::fromString(templateReaderAttribute(reader, "min"));
    if (!min.hasValue()) {
        throw KvXmlParseException(
            templateReaderTr("Invalid version format for LibraryRequirement '%1': '%2'.")
                .arg(id, min.error().message()));
    }
    // One requirement per library survives: the highest minimum.
    const auto held = requirements.constFind(id);
    // For example, minimums "1.2" then "1.5" for the same id keep 1.5; "1.5" then "1.2" leave 1.5;
    // an equal second minimum changes nothing.
    if (held == requirements.constEnd() || held.value() < min.value())
        requirements.insert(id, min.value());
    // The element is consumed here, so the root loop's next readNextStartElement lands on the
    // following sibling.
    reader.skipCurrentElement();
}

KvPersonalityIpBlockDependency templateReaderIpBlock(QXmlStreamReader &reader)
{
    KvPersonalityIpBlockDependency block;
    const QString names = templateReaderAttribute(reader, "name");
    // KeepEmptyParts means "a,,b" gives three names with an empty middle one, and an absent
    // attribute gives a single empty name.
    block.names = names.split(QLatin1Char(','), Qt::KeepEmptyParts, Qt::CaseSensitive);
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("Param")) {
            const QString name = templateReaderAttribute(reader, "name");
            bool ok = false;
            // Unlike count attributes, a value that is not an integer fails the file rather than
            // reading as 0.
            const int value = templateReaderAttribute(reader, "value").toInt(&ok, 10);
            if (!ok) {
                throw KvXmlParseException(
                    templateReaderTr("IP block '%1' parameter '%2' is not an integer")
                        .arg(names, name));
            }
            // When a parameter name repeats, its first value is kept and later ones are dropped.
            if (!block.params.contains(name))
                block.params.insert(name, value);
        }
        // Skipping after every child, handled or not, keeps this loop on the block's own children.
        reader.skipCurrentElement();
    }
    return block;
}

KvPersonalityDependencies templateReaderDependencies(QXmlStreamReader &reader)
{
    KvPersonalityDependencies dependencies;
    while (reader.readNextStartElement()) {
        const QStringRef element = reader.name();
        if (element == QLatin1String("IpBlock")) {
            dependencies.ipBlocks.push_back(templateReaderIpBlock(reader));
        } else if (element == QLatin1String("Resource")) {
            // Anchored, so the name has to match a whole resource name, not part of one. The name
            // is used as a pattern as written, and a later Resource replaces an earlier one.
            dependencies.resource = QRegularExpression(
                QStringLiteral("^%1$").arg(templateReaderAttribute(reader, "name")));
            reader.skipCurrentElement();
        } else if (element == QLatin1String("DependentResource")) {
            // Dependent resource names are appended in document order.
            dependencies.dependentResources << templateReaderAttribute(reader, "name");
            reader.skipCurrentElement();
        }
        // Other names are passed over: their children are read as if they
        // were children of the section (the schema excludes them).
    }
    return dependencies;
}

QHash<QString, QString> templateReaderExposedMembers(QXmlStreamReader &reader)
{
    QHash<QString, QString> members;
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("ExposedMember")) {
            // The pair is built once, and expandRepeat decides how many pairs come out for the
            // repeatCount read here.
            const KvExposedMemberPair pair { templateReaderAttribute(reader, "key"),
                                             templateReaderAttribute(reader, "paramId") };
            for (const KvExposedMemberPair &made :
                 expandRepeat(pair, templateReaderCount(reader, "repeatCount"))) {
                // The first pair of a key wins, also between indices.
                if (!members.contains(made.key))
                    members.insert(made.key, made.paramId);
            }
        }
        reader.skipCurrentElement();
    }
    return members;
}

KvPersonalityDrc templateReaderDrc(QXmlStreamReader &reader)
{
    KvPersonalityDrc drc;
    // An absent or unknown type reads as an error-level check.
    drc.severity = templateReaderSeverity(templateReaderAttribute(reader, "type"));
    drc.condition = templateReaderAttribute(reader, "condition");
    drc.text = templateReaderAttribute(reader, "text");
    drc.paramId = templateReaderAttribute(reader, "paramId");
    drc.location = templateReaderAttribute(reader, "location");
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("FixIt")) {
            KvPersonalityFixIt fixIt;
            // Only "SET_PARAM" selects setting a parameter; any other action, an absent one
            // included, means enabling a block.
            fixIt.action =
                templateReaderAttribute(reader, "action") == QLatin1String("SET_PARAM") ? 1 : 0;
            fixIt.target = templateReaderAttribute(reader, "target");
            fixIt.value = templateReaderAttribute(reader, "value");
            fixIt.valid = templateReaderAttribute(reader, "valid");
            drc.fixIts.push_back(std::move(fixIt));
        }
        reader.skipCurrentElement();
    }
    return drc;
}

std::vector<KvPersonalityDrc> templateReaderDrcs(QXmlStreamReader &reader)
{
    std::vector<KvPersonalityDrc> drcs;
    while (reader.readNextStartElement()) {
        if (reader.name() != QLatin1String("DRC"))
            continue; // passed over, its children seen at this level
        // The count is read before templateReaderDrc moves the reader on, because attributes are
        // only available while the reader is on this start tag.
        const int count = templateReaderCount(reader, "repeatCount");
        const KvPersonalityDrc drc = templateReaderDrc(reader);
        // Each expanded copy is moved into the list, so the copies keep the order expandRepeat
        // gives them.
        for (KvPersonalityDrc &made : expandRepeat(drc, count))
            drcs.push_back(std::move(made));
    }
    return drcs;
}

std::unique_ptr<KvPersonalityTemplateData> templateReaderRoot(QXmlStreamReader &reader,
                                                              const QFileInfo &file)
{
    // Every root attribute is read here because the loop below advances the reader past the start
    // tag, after which its attributes are gone.
    const QString id = templateReaderAttribute(reader, "id");
    const QString name = templateReaderAttribute(reader, "name");
    const QString path = templateReaderAttribute(reader, "path");
    const QString documentation = templateReaderAttribute(reader, "documentation");
    KvResultOrError<KvVersion> version =
        KvVersion::fromString(templateReaderAttribute(reader, "version"));
    // A bad version fails the file before any section is read.
    if (!version.hasValue())
        throw KvXmlParseException(version.error().message());

    QHash<QString, KvVersion> requirements;
    KvPersonalityDependencies dependencies;
    QHash<QString, QString> exposedMembers;
    std::vector<std::unique_ptr<parameters::KvParamTemplate>> paramTemplates;
    std::vector<KvPersonalityDrc> drcs;
    KvPersonalityFirmware firmware;
    // Sections may come in any order. Repeated LibraryRequirement elements merge into one table,
    // while a repeated section of any other kind replaces what the earlier one gave.
    while (reader.readNextStartElement()) {
        const QStringRef element = reader.name();
        if (element == QLatin1String("LibraryRequirement"))
            templateReaderLibraryRequirement(reader, requirements);
        else if (element == QLatin1String("Dependencies"))
            dependencies = templateReaderDependencies(reader);
        else if (element == QLatin1String("ExposedMembers"))
            exposedMembers = templateReaderExposedMembers(reader);
        else if (element == QLatin1String("Parameters"))
            paramTemplates = readPersonalityParameters(reader);
        else if (element == QLatin1String("DRCs"))
            drcs = templateReaderDrcs(reader);
        else if (element == QLatin1String("ConfigFirmware"))
            firmware = readPersonalityFirmware(reader);
        // Unknown names are passed over without skipping their content.
    }
    // The stored file info uses the absolute path, so a relative path given by the caller still
    // leads to the template's directory.
    return std::make_unique<KvPersonalityTemplateData>(
        id, name, path, version.value(), documentation, std::move(requirements),
        std::move(dependencies), std::move(exposedMembers), std::move(paramTemplates),
        std::move(drcs), std::move(firmware), QFileInfo(file.absoluteFilePath()));
}

// The namespace URI of the root's first unprefixed declaration; empty when
// it has none. Fails when the first element is not the root.
QString templateReaderDefaultNamespace(QFile &input)
{
    QXmlStreamReader probe(&input);
    // Only the first start element is checked, so a document whose root has another name fails
    // here, before any schema is looked up.
    if (!probe.readNextStartElement() || probe.name() != QLatin1String("Personality")) {
        throw KvXmlParseException(
            templateReaderTr("Expected '%1' element").arg(QStringLiteral("Personality")));
    }
    // Only the root's own declarations are searched, in the order the reader lists them.
    for (const QXmlStreamNamespaceDeclaration &declaration : probe.namespaceDeclarations()) {
        if (declaration.prefix().isEmpty())
            return declaration.namespaceUri().toString();
    }
    return QString();
}

} // namespace

KvResultOrError<std::unique_ptr<KvPersonalityTemplateData>>
readPersonalityTemplate(const QFileInfo &file, const KvDesignFileContext &context)
{
    try {
        KvRegularFile input(file.filePath());
        if (!input.openRegular()) {
            throw KvXmlParseException(
                templateReaderTr("Could not open file: %1").arg(file.absoluteFilePath()));
        }
        const QString namespaceUri = templateReaderDefaultNamespace(input);
        // The probe moved the file position, so the file is rewound before the validator reads it.
        input.seek(0);

        // When the context has no schema cache, or the cache has no schema for this namespace (an
        // empty one included), the file is refused rather than read unvalidated.
        const xml_utils::KvXmlSchema *schema = context.hardwarePersonalitySchemas
            ? context.hardwarePersonalitySchemas->schema(namespaceUri)
            : nullptr;
        if (!schema) {
            throw KvXmlParseException(
                templateReaderTr("Could not find schema to validate %1 against. Check the xmlns "
                                 "version against the ../personalities/version.xml file "
                                 "contents.")
                    .arg(file.absoluteFilePath()));
        }
        // The guarded validator resolves nothing outside the program's
        // resources and fetches nothing from the network.
        const KvError valid = schema->validate(input, file.filePath());
        // Any non-zero code from validation fails the file with the validator's message.
        if (valid.code != 0)
            throw KvXmlParseException(valid.message());

        // Rewound again because validation consumed the file.
        input.seek(0);
        QXmlStreamReader reader(&input);
        // Repeats multiply; one budget bounds what the whole file may create.
        KvRepeatBudget budget;
        std::unique_ptr<KvPersonalityTemplateData> data;
        // The loop runs to the end of the document, so any stream error after the root is still
        // recorded before the check below.
        while (!reader.atEnd()) {
            if (!reader.readNextStartElement())
                continue;
            if (reader.name() == QLatin1String("Personality"))
                data = templateReaderRoot(reader, file);
        }
        // A premature end of document does not fail the file. Any other stream error, such as
        // malformed markup, does, even after a template was read.
        if (reader.hasError() && reader.error() != QXmlStreamReader::PrematureEndOfDocumentError) {
            throw KvXmlParseException(
                templateReaderTr("Error encountered during parsing: %1").arg(reader.errorString()));
        }
        if (!data) {
            throw KvXmlParseException(
                templateReaderTr("Expected '%1' element").arg(QStringLiteral("Personality")));
        }
        return data;
    } catch (const KvXmlParseException &e) {
        // Every KvXmlParseException raised above, from opening, schema lookup, validation or
        // parsing, is returned as the error value instead of propagating.
        return KvError::fromException(e);
    }
}

} // namespace personalities
} // namespace config_toolkit
} // namespace orvo
