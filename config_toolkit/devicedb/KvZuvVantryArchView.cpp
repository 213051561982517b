#include "KvZuvVantryArchView.h"

#include "KvDeviceDataValues.h"

#include "config_toolkit/xml_utils/KvXmlDocumentReader.h"
#include "config_toolkit/xml_utils/KvXmlUtils.h"

#include <QCoreApplication>
#include <QDir>
#include <QXmlStreamReader>

namespace orvo {
namespace config_toolkit {
namespace devicedb {

namespace {

using xml_utils::textAttribute;
QString trVantryView(const char *text)
{
    return QCoreApplication::translate("KvZuvVantryArchView", text);
}

int numberOr0(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? value : 0;
}

// The generated sources of a category are named after its file name, so it
// may hold nothing that leaves the output directory or names something other
// than a file in it: no separator of either kind, no leading "." (hidden
// files, "..") or ":" (resource and drive-like paths) and no control
// character. Everything else, "-" and "." included, makes a usable file
// name; the identifiers built from it go through toCIdentifier.
bool isSafeFileName(const QString &name)
{
    if (name.startsWith(QLatin1Char('.')) || name.startsWith(QLatin1Char(':')))
        return false;
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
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
    category.fileName = textAttribute(reader, "fileName");
    if (!isSafeFileName(category.fileName)) {
        reader.raiseError(trVantryView("Invalid file name %1").arg(category.fileName));
        return;
    }
    category.displayName = textAttribute(reader, "displayName");
    category.description = textAttribute(reader, "description");
    category.evalPriority = numberOr0(textAttribute(reader, "evalPriority"));
    category.displayPriority = numberOr0(textAttribute(reader, "displayPriority"));
    category.purpose = textAttribute(reader, "purpose") == QLatin1String("ROUTING") ? 1 : 0;
    category.diagramType = diagramTypeOf(textAttribute(reader, "diagramType"));
    // Anchored as a group, so that an alternation in the text cannot match
    // only a prefix or a suffix of a location.
    QRegularExpression pattern(
        QStringLiteral("\\A(?:%1)\\z").arg(textAttribute(reader, "resources")));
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
            view.connectivityPath = libraryFilePath(directory, textAttribute(reader, "location"));
        } else if (name == QLatin1String("Wounding")) {
            view.woundingPath = libraryFilePath(directory, textAttribute(reader, "location"));
        } else if (name == QLatin1String("PinResourceType")) {
            view.pinResourceType = textAttribute(reader, "value").remove(QLatin1String("$d"));
        } else if (name == QLatin1String("PortResourceType")) {
            view.portResourceType = textAttribute(reader, "value").remove(QLatin1String("$d"));
        } else if (name == QLatin1String("HasUserControllableMcu")) {
            const QString value = textAttribute(reader, "value");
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
