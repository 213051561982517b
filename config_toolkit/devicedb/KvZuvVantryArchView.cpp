#include "KvZuvVantryArchView.h"

#include "KvDeviceDataValues.h"

#include "config_toolkit/xml_utils/KvXmlDocumentReader.h"

#include <QCoreApplication>
#include <QDir>
#include <QXmlStreamReader>

namespace orvo {
namespace config_toolkit {
namespace devicedb {

namespace {

QString tr(const char *text) { return QCoreApplication::translate("KvZuvVantryArchView", text); }

QString attribute(const QXmlStreamReader &reader, const char *name)
{
    return reader.attributes().value(QLatin1String(name)).toString();
}

int numberOr0(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? value : 0;
}

// The generated sources of a category are named after its file name, so it
// may hold nothing that could leave the output directory or upset a build.
bool isPlainFileName(const QString &name)
{
    for (const QChar c : name) {
        const ushort u = c.unicode();
        const bool plain =
            (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_';
        if (!plain)
            return false;
    }
    return true;
}

std::optional<KvDiagramType> diagramTypeOf(const QString &text)
{
    if (text == QLatin1String("ANALOG"))
        return KvDiagramType::ANALOG;
    if (text == QLatin1String("PACKAGE"))
        return KvDiagramType::PACKAGE;
    if (text == QLatin1String("CLOCKS"))
        return KvDiagramType::CLOCKS;
    if (text == QLatin1String("GATEIO"))
        return KvDiagramType::GATEIO;
    return std::nullopt;
}

void readProfile(QXmlStreamReader &reader, KvZuvVantryArchView &view)
{
    KvResourceCategory category;
    category.fileName = attribute(reader, "fileName");
    if (!isPlainFileName(category.fileName)) {
        reader.raiseError(tr("Invalid file name %1").arg(category.fileName));
        return;
    }
    category.displayName = attribute(reader, "displayName");
    category.description = attribute(reader, "description");
    category.evalPriority = numberOr0(attribute(reader, "evalPriority"));
    category.displayPriority = numberOr0(attribute(reader, "displayPriority"));
    category.purpose = attribute(reader, "purpose") == QLatin1String("ROUTING") ? 1 : 0;
    category.diagramType = diagramTypeOf(attribute(reader, "diagramType"));
    // Anchored as a group, so that an alternation in the text cannot match
    // only a prefix or a suffix of a location.
    QRegularExpression pattern(QStringLiteral("\\A(?:%1)\\z").arg(attribute(reader, "resources")));
    view.categories.emplace_back(category, pattern);
    reader.skipCurrentElement();
}

void readProfiles(QXmlStreamReader &reader, KvZuvVantryArchView &view)
{
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("Profile"))
            readProfile(reader, view);
        else
            reader.skipCurrentElement();
    }
}

void readView(QXmlStreamReader &reader, KvZuvVantryArchView &view, const QString &directory)
{
    while (reader.readNextStartElement()) {
        const QStringRef name = reader.name();
        if (name == QLatin1String("Profiles")) {
            readProfiles(reader, view);
            continue;
        }
        if (name == QLatin1String("Connectivity")) {
            view.connectivityPath = libraryFilePath(directory, attribute(reader, "location"));
        } else if (name == QLatin1String("Wounding")) {
            view.woundingPath = libraryFilePath(directory, attribute(reader, "location"));
        } else if (name == QLatin1String("PinResourceType")) {
            view.pinResourceType = attribute(reader, "value").remove(QLatin1String("$d"));
        } else if (name == QLatin1String("PortResourceType")) {
            view.portResourceType = attribute(reader, "value").remove(QLatin1String("$d"));
        } else if (name == QLatin1String("HasUserControllableMcu")) {
            const QString value = attribute(reader, "value");
            view.hasUserControllableMcu =
                value.isEmpty() || value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
        }
        reader.skipCurrentElement();
    }
}

} // namespace

KvResultOrError<std::shared_ptr<KvZuvVantryArchView>> readVantryArchView(const QString &path,
                                                                         bool validate)
{
    static const xml_utils::KvXmlDocumentKind kind {
        QStringLiteral(":/dtd/kvvantryzuvviewarch_v1.xsd"),
        QStringLiteral("View"),
        true,
        true,
        xml_utils::KvUnknownElement::Skip,
        {},
    };
    return xml_utils::readXmlDocument<KvZuvVantryArchView>(path, validate, kind, readView);
}

KvResultOrError<const KvZuvVantryArchView *> archViewOf(const KvDcDevice &device)
{
    static const KvDeviceDataLoader<KvZuvVantryArchView> loader = readVantryArchView;
    return device.getOrLoad<KvZuvVantryArchView>(device.archViewPath, false, loader);
}

} // namespace devicedb
} // namespace config_toolkit
} // namespace orvo
