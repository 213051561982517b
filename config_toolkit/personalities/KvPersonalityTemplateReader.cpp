#include "KvPersonalityTemplateReader.h"

#include "config_toolkit/parameters/KvParamTemplateCustom.h"
#include "config_toolkit/parameters/KvParamTemplateMux.h"
#include "config_toolkit/parameters/KvParamTemplateSignal.h"
#include "config_toolkit/parameters/KvParamTemplateString.h"
#include "config_toolkit/xml_utils/KvXmlParseException.h"
#include "config_toolkit/xml_utils/KvXmlUtils.h"

#include <QCoreApplication>
#include <QFile>
#include <QXmlStreamReader>

namespace orvo {
namespace config_toolkit {
namespace personalities {

using xml_utils::KvXmlParseException;

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("KvPersonalityTemplateReader", text);
}

QString attribute(const QXmlStreamReader &reader, const char *name)
{
    return reader.attributes().value(QLatin1String(name)).toString();
}

// "false" wherever the file leaves the text empty.
QString attributeOrFalse(const QXmlStreamReader &reader, const char *name)
{
    const QString text = attribute(reader, name);
    return text.isEmpty() ? QStringLiteral("false") : text;
}

bool booleanAttribute(const QXmlStreamReader &reader, const char *name, bool fallback)
{
    const QString text = attribute(reader, name);
    return text.isEmpty() ? fallback : xml_utils::isTrueText(text);
}

KvVersion versionOf(const QString &text, const QString &context)
{
    KvResultOrError<KvVersion> version = KvVersion::fromString(text);
    if (!version.hasValue()) {
        throw KvXmlParseException(context.isEmpty() ? version.error().message()
                                                    : context.arg(version.error().message()));
    }
    return version.value();
}

void readLibraryRequirement(QXmlStreamReader &reader, QHash<QString, KvVersion> &requirements)
{
    const QString id = attribute(reader, "id");
    const KvVersion min =
        versionOf(attribute(reader, "min"),
                  tr("Invalid version format for LibraryRequirement '%1': '%2'.").arg(id));
    const auto held = requirements.constFind(id);
    if (held == requirements.constEnd() || held.value() < min)
        requirements.insert(id, min);
    reader.skipCurrentElement();
}

KvPersonalityDependencies readDependencies(QXmlStreamReader &reader)
{
    KvPersonalityDependencies dependencies;
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("IpBlock")) {
            KvPersonalityIpBlockDependency block;
            const QString names = attribute(reader, "name");
            block.names = names.split(QLatin1Char(','));
            while (reader.readNextStartElement()) {
                if (reader.name() == QLatin1String("Param")) {
                    const QString name = attribute(reader, "name");
                    bool ok = false;
                    const int value = attribute(reader, "value").toInt(&ok, 10);
                    if (!ok) {
                        throw KvXmlParseException(
                            tr("IP block '%1' parameter '%2' is not an integer").arg(names, name));
                    }
                    if (!block.params.contains(name))
                        block.params.insert(name, value);
                }
                reader.skipCurrentElement();
            }
            dependencies.ipBlocks.push_back(std::move(block));
        } else if (reader.name() == QLatin1String("Resource")) {
            dependencies.resource =
                QRegularExpression(QStringLiteral("^%1$").arg(attribute(reader, "name")));
            reader.skipCurrentElement();
        } else if (reader.name() == QLatin1String("DependentResource")) {
            dependencies.dependentResources << attribute(reader, "name");
            reader.skipCurrentElement();
        } else {
            reader.skipCurrentElement();
        }
    }
    return dependencies;
}

QHash<QString, QString> readExposedMembers(QXmlStreamReader &reader)
{
    QHash<QString, QString> members;
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("ExposedMember")) {
            const QString key = attribute(reader, "key");
            if (!members.contains(key))
                members.insert(key, attribute(reader, "paramId"));
        }
        reader.skipCurrentElement();
    }
    return members;
}

std::unique_ptr<parameters::KvParamTemplate> readMux(QXmlStreamReader &reader)
{
    const QString id = attribute(reader, "id");
    const QString name = attribute(reader, "name");
    const QString group = attribute(reader, "group");
    const QString allowedIp = attribute(reader, "allowedIp");
    const QString requirePreferred = attributeOrFalse(reader, "requirePreferred");
    std::vector<QString> commons;
    std::vector<parameters::KvParamMuxArmTemplate> arms;
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("Common")) {
            commons.push_back(attribute(reader, "port"));
        } else if (reader.name() == QLatin1String("Arm")) {
            arms.push_back({ attribute(reader, "name"), attribute(reader, "desc"),
                             attribute(reader, "group"), attribute(reader, "visible"),
                             attributeOrFalse(reader, "inSummary"),
                             attribute(reader, "canBeEmpty") });
        }
        reader.skipCurrentElement();
    }
    return std::make_unique<parameters::KvParamTemplateMux>(
        id, name, group, std::move(commons), std::move(arms), allowedIp, requirePreferred);
}

std::unique_ptr<parameters::KvParamTemplate> readCustom(QXmlStreamReader &reader)
{
    const QString id = attribute(reader, "id");
    const QString name = attribute(reader, "name");
    const QString group = attribute(reader, "group");
    const QString desc = attribute(reader, "desc");
    const QString defaultValue = attribute(reader, "default");
    const QString visible = attribute(reader, "visible");
    const QString editable = attribute(reader, "editable");
    const QString inSummary = attributeOrFalse(reader, "inSummary");
    const QString path = attribute(reader, "path");
    const QString modal = attribute(reader, "modal");
    std::vector<QString> arguments;
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("Arg"))
            arguments.push_back(attribute(reader, "value"));
        reader.skipCurrentElement();
    }
    return std::make_unique<parameters::KvParamTemplateCustom>(id, name, group, desc, defaultValue,
                                                               visible, editable, inSummary, path,
                                                               modal, std::move(arguments));
}

void readParameters(QXmlStreamReader &reader,
                    std::vector<std::unique_ptr<parameters::KvParamTemplate>> &templates)
{
    while (reader.readNextStartElement()) {
        const QStringRef element = reader.name();
        if (element == QLatin1String("ParamString")) {
            templates.push_back(std::make_unique<parameters::KvParamTemplateString>(
                attribute(reader, "id"), attribute(reader, "name"), attribute(reader, "group"),
                attribute(reader, "desc"), attribute(reader, "default"),
                attribute(reader, "visible"), attribute(reader, "editable"),
                attributeOrFalse(reader, "inSummary")));
            reader.skipCurrentElement();
        } else if (element == QLatin1String("ParamSignal")) {
            templates.push_back(std::make_unique<parameters::KvParamTemplateSignal>(
                attribute(reader, "port"), attribute(reader, "name"), attribute(reader, "group"),
                attribute(reader, "desc"), attribute(reader, "visible"),
                attributeOrFalse(reader, "inSummary"), attribute(reader, "canBeEmpty"),
                attribute(reader, "allowedIp"), attributeOrFalse(reader, "requirePreferred"),
                booleanAttribute(reader, "multiSelect", true),
                booleanAttribute(reader, "isDependency", false)));
            reader.skipCurrentElement();
        } else if (element == QLatin1String("ParamMux")) {
            templates.push_back(readMux(reader));
        } else if (element == QLatin1String("ParamCustom")) {
            templates.push_back(readCustom(reader));
        } else {
            // Kinds the engine does not build yet are left out.
            reader.skipCurrentElement();
        }
    }
}

std::unique_ptr<KvPersonalityTemplateData> readRoot(QXmlStreamReader &reader, const QFileInfo &file)
{
    const QString id = attribute(reader, "id");
    const QString name = attribute(reader, "name");
    const QString path = attribute(reader, "path");
    const KvVersion version = versionOf(attribute(reader, "version"), QString());
    const QString documentation = attribute(reader, "documentation");
    QHash<QString, KvVersion> requirements;
    KvPersonalityDependencies dependencies;
    QHash<QString, QString> exposedMembers;
    std::vector<std::unique_ptr<parameters::KvParamTemplate>> parameters;
    while (reader.readNextStartElement()) {
        const QStringRef element = reader.name();
        if (element == QLatin1String("LibraryRequirement")) {
            readLibraryRequirement(reader, requirements);
        } else if (element == QLatin1String("Dependencies")) {
            dependencies = readDependencies(reader);
        } else if (element == QLatin1String("ExposedMembers")) {
            exposedMembers = readExposedMembers(reader);
        } else if (element == QLatin1String("Parameters")) {
            parameters.clear();
            readParameters(reader, parameters);
        } else {
            reader.skipCurrentElement();
        }
    }
    return std::make_unique<KvPersonalityTemplateData>(
        id, name, path, version, documentation, std::move(requirements), std::move(dependencies),
        std::move(exposedMembers), std::move(parameters), std::vector<KvPersonalityDrc>(),
        KvPersonalityFirmware(), QFileInfo(file.absoluteFilePath()));
}

} // namespace

KvResultOrError<std::unique_ptr<KvPersonalityTemplateData>>
readPersonalityTemplate(const QFileInfo &file, const KvDesignFileContext &)
{
    try {
        QFile input(file.filePath());
        if (!input.open(QIODevice::ReadOnly))
            throw KvXmlParseException(tr("Could not open file: %1").arg(file.absoluteFilePath()));
        QXmlStreamReader reader(&input);
        if (!reader.readNextStartElement() || reader.name() != QLatin1String("Personality"))
            throw KvXmlParseException(
                tr("Expected '%1' element").arg(QStringLiteral("Personality")));
        std::unique_ptr<KvPersonalityTemplateData> data = readRoot(reader, file);
        // Whatever follows the root at document level; a later root wins.
        while (!reader.atEnd()) {
            if (reader.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (reader.name() == QLatin1String("Personality"))
                data = readRoot(reader, file);
            else
                reader.skipCurrentElement();
        }
        // A truncated file fails too: nothing validates it before reading.
        if (reader.hasError()) {
            throw KvXmlParseException(
                tr("Error encountered during parsing: %1").arg(reader.errorString()));
        }
        return data;
    } catch (const KvXmlParseException &e) {
        return KvError::fromException(e);
    }
}

} // namespace personalities
} // namespace config_toolkit
} // namespace orvo
