/*
 * Parses a device's two kinds of die-view XML file, and loads them and the pins file through the
 * device's cache. Each reader passes readXmlDocument a schema, a root element name, how to treat
 * an unknown root, and a body callback. The callback walks the root's child elements and fills the
 * view, joining file names to a base directory. Pins are reached in two steps: first the nabro
 * view is loaded, then the pins path it names.
 */
#include "KvDieViews.h"

#include "KvDeviceDataValues.h"

#include "KvDcDevice.h"

#include "config_toolkit/xml_utils/KvXmlDocumentReader.h"
#include "config_toolkit/xml_utils/KvXmlUtils.h"
#include "config_toolkit/zuv_arch/KvPinsReader.h"

#include <QDir>
#include <QFileInfo>
#include <QXmlStreamReader>

namespace orvo {
namespace config_toolkit {
namespace devicedb {

using zuv_arch::KvHwPins;
using zuv_arch::KvHwZuvNabroDieView;

namespace {

using xml_utils::textAttribute;
std::vector<std::pair<QString, int>> readCores(QXmlStreamReader &reader)
{
    std::vector<std::pair<QString, int>> cores;
    // readNextStartElement returns false at the end of "Cores", so only its children are read.
    // Each child is skipped after its attributes are taken, so nested content does not reach the
    // next pass. A "count" that does not parse reads as 0.
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("Core"))
            cores.emplace_back(textAttribute(reader, "type"),
                               textAttribute(reader, "count").toInt());
        reader.skipCurrentElement();
    }
    return cores;
}

// Maps element names to the view's path members through pointers to members, so one branch of
// readNabroBody fills any of them. An unlisted name gives null.
QString *dataFileField(KvHwZuvNabroDieView &view, const QStringRef &element)
{
    struct Field
    {
        const char *element;
        QString KvHwZuvNabroDieView::*field;
    };
    static const Field fields[] = {
        { "Clocks", &KvHwZuvNabroDieView::clocksPath },
        { "WOXs", &KvHwZuvNabroDieView::woxPath },
        { "Interrupts", &KvHwZuvNabroDieView::interruptsPath },
        { "IPs", &KvHwZuvNabroDieView::ipBlocksPath },
        { "Pins", &KvHwZuvNabroDieView::pinsPath },
        { "Triggers", &KvHwZuvNabroDieView::triggersPath },
        { "AmuxBus", &KvHwZuvNabroDieView::amuxBusPath },
    };
    for (const Field &f : fields) {
        if (element == QLatin1String(f.element))
            return &(view.*f.field);
    }
    return nullptr;
}

void readNabroBody(QXmlStreamReader &reader, KvHwZuvNabroDieView &view, const QString &baseDir)
{
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("Cores")) {
            view.cores = readCores(reader);
        } else if (QString *field = dataFileField(view, reader.name())) {
            *field =
                libraryFilePath(baseDir, textAttribute(reader, "file") + QStringLiteral(".kvdata"));
            // Skipping the element takes the reader past its end tag, so the next
            // readNextStartElement lands on its sibling.
            reader.skipCurrentElement();
        } else {
            reader.skipCurrentElement();
        }
    }
}

KvSchematicPaths readSchematicPaths(const QXmlStreamReader &reader, const QString &baseDir)
{
    // Each of the three paths is joined on its own; an empty attribute value gives the base
    // directory itself.
    return KvSchematicPaths { libraryFilePath(baseDir, textAttribute(reader, "visPath")),
                              libraryFilePath(baseDir, textAttribute(reader, "semPath")),
                              libraryFilePath(baseDir, textAttribute(reader, "ipPath")) };
}

void readVantryFiles(QXmlStreamReader &reader, KvZuvVantryDieView &view, const QString &baseDir)
{
    while (reader.readNextStartElement()) {
        const QStringRef name = reader.name();
        if (name == QLatin1String("Clocks")) {
            view.clocksSchematic = readSchematicPaths(reader, baseDir);
        } else if (name == QLatin1String("Analog")) {
            view.analogSchematic = readSchematicPaths(reader, baseDir);
        } else if (name == QLatin1String("Module")) {
            view.modules.emplace(textAttribute(reader, "name"),
                                 libraryFilePath(baseDir, textAttribute(reader, "path")));
        } else if (name == QLatin1String("Svd")) {
            // Unlike the other names, the Svd path is stored as written and is not joined to the
            // base directory.
            view.svdPath = textAttribute(reader, "path");
        }
        // Every branch ends here, so the reader leaves each child before its next sibling;
        // children of the schematic elements are never read.
        reader.skipCurrentElement();
    }
}

void readVantryBody(QXmlStreamReader &reader, KvZuvVantryDieView &view, const QString &baseDir)
{
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("Files")) {
            readVantryFiles(reader, view, baseDir);
        } else if (reader.name() == QLatin1String("HasUserControllableMcu")) {
            // Only the word counts here: "1" does not say yes.
            view.hasUserControllableMcu =
                textAttribute(reader, "value").compare(QLatin1String("true"), Qt::CaseInsensitive)
                == 0;
            reader.skipCurrentElement();
        } else {
            reader.skipCurrentElement();
        }
    }
}

} // namespace

KvResultOrError<std::shared_ptr<KvHwZuvNabroDieView>> readNabroDieView(const QString &path,
                                                                       bool validate)
{
    xml_utils::KvXmlDocumentKind kind;
    kind.schemaResource = QStringLiteral(":/dtd/kvnabroviewdie_v1.xsd");
    kind.rootElement = QStringLiteral("Files");
    // The nabro reader refuses an unknown root, while the vantry reader below skips it.
    kind.unknownRoot = xml_utils::KvUnknownElement::Refuse;
    return xml_utils::readXmlDocument<KvHwZuvNabroDieView>(path, validate, kind, readNabroBody);
}

KvResultOrError<std::shared_ptr<KvZuvVantryDieView>> readVantryDieView(const QString &path,
                                                                       bool validate)
{
    xml_utils::KvXmlDocumentKind kind;
    kind.schemaResource = QStringLiteral(":/dtd/kvvantryzuvviewdie_v1.xsd");
    kind.rootElement = QStringLiteral("View");
    kind.unknownRoot = xml_utils::KvUnknownElement::Skip;
    // The vantry view's names resolve against the directory as the path
    // gives it, not made absolute.
    const QString baseDir = QFileInfo(path).path();
    return xml_utils::readXmlDocument<KvZuvVantryDieView>(
        path, validate, kind,
        [&baseDir](QXmlStreamReader &reader, KvZuvVantryDieView &view, const QString &) {
            readVantryBody(reader, view, baseDir);
        });
}

KvResultOrError<const KvHwZuvNabroDieView *> getOrLoadNabroDieView(const KvDcDevice &device)
{
    // Loaded without schema validation, and kept in the cache under the device's path, so later
    // requests get the same record or the same failure.
    return device.getOrLoad<KvHwZuvNabroDieView>(device.nabroDieViewPath, false, readNabroDieView);
}

KvResultOrError<const KvZuvVantryDieView *> getOrLoadVantryDieView(const KvDcDevice &device)
{
    return device.getOrLoad<KvZuvVantryDieView>(device.vantryDieViewPath, false, readVantryDieView);
}

KvResultOrError<const KvHwPins *> getOrLoadPins(const KvDcDevice &device)
{
    // One empty pins record shared by every call. It is handed to getOrLoadReferenced together
    // with the view path and the accessor that picks pinsPath from the loaded view.
    static const KvHwPins noPins;
    return device.getOrLoadReferenced<KvHwZuvNabroDieView, KvHwPins>(
        device.nabroDieViewPath, false,
        [](const KvHwZuvNabroDieView &view) { return view.pinsPath; }, readNabroDieView, readPins,
        &noPins);
}

} // namespace devicedb
} // namespace config_toolkit
} // namespace orvo
