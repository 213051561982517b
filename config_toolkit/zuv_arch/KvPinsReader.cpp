/*
 * Reads a die's pins file through the shared document reader. That reader gets a kind naming the
 * schema, the root "Pins", a refusal of unknown roots and readDataFileContent as the loader, and
 * it calls readPinsBody for the root's content. The body fills two name-keyed maps: pads, each
 * with its fixed functions, and packages, each with its pins. Faults are raised on the stream
 * rather than thrown, so reading goes on to the end of the current element and a later raise
 * overwrites an earlier message.
 */
#include "KvPinsReader.h"

#include "KvDataFile.h"
#include "KvHwLocationName.h"

#include "config_toolkit/fitter/fitlib/KvFitEnums.h"
#include "config_toolkit/xml_utils/KvXmlDocumentReader.h"
#include "config_toolkit/xml_utils/KvXmlUtils.h"

#include <QCoreApplication>
#include <QStringList>
#include <QXmlStreamReader>

namespace orvo {
namespace config_toolkit {
namespace devicedb {

namespace {

using xml_utils::numberAttribute;
using xml_utils::textAttribute;
using zuv_arch::KvHwPackagePin;
using zuv_arch::KvHwPad;
using zuv_arch::KvHwPadFunction;
using zuv_arch::KvHwPinPackage;
using zuv_arch::KvHwPins;

QString trPins(const char *text) { return QCoreApplication::translate("KvPinsReader", text); }

// Enum texts are key names spelt exactly: "gpio" or "KvHwPad::GPIO" are
// as unknown as any other text.
int keyValue(const QMetaEnum &metaEnum, const QString &text, bool *known)
{
    return fitter::fitlib::enumKeyToValue(metaEnum, text, known);
}

// Builds one fixed function from the element's attributes alone; the signal location comes from
// the shared signal-attribute reader, which may also raise.
KvHwPadFunction readFixedFunction(QXmlStreamReader &reader)
{
    const QXmlStreamAttributes attributes = reader.attributes();
    KvHwPadFunction function;
    const QString type = textAttribute(attributes, "type");
    bool known = false;
    function.type = keyValue(KvHwPadFunction::functionTypeMetaEnum(), type, &known);
    // The read goes on after a raise: incomplete signal attributes below
    // raise again, and the message raised last is the one reported.
    if (!known)
        reader.raiseError(trPins("Unrecognized FixedFunction type %1").arg(type));
    function.sel = numberAttribute(attributes, "sel", 0);
    function.define = textAttribute(attributes, "define");
    function.location = readSignalAttributes(reader, attributes);
    // Children of a FixedFunction are never read; skipping to its end leaves the stream at the
    // next sibling for readPad's loop.
    reader.skipCurrentElement();
    return function;
}

KvHwPad readPad(QXmlStreamReader &reader)
{
    const QXmlStreamAttributes attributes = reader.attributes();
    KvHwPad pad;
    pad.number = numberAttribute(attributes, "number", 0);
    pad.name = textAttribute(attributes, "name");
    const QString type = textAttribute(attributes, "type");
    pad.ioSupply = textAttribute(attributes, "io_supply");
    pad.port = numberAttribute(attributes, "port", -1);
    pad.portPin = numberAttribute(attributes, "port_pin", -1);
    bool known = false;
    // The type is checked only after every other attribute is read, and an unknown type still
    // yields a pad, so the caller can go on to its duplicate check.
    pad.type = keyValue(KvHwPad::padTypeMetaEnum(), type, &known);
    if (!known)
        reader.raiseError(trPins("Unrecognized pad type %1").arg(type));
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("FixedFunction"))
            pad.functions.push_back(readFixedFunction(reader));
        else
            reader.skipCurrentElement();
    }
    return pad;
}

// Keyed by name in a std::map, so pads come out sorted by name, not in file order.
std::map<QString, KvHwPad> readPads(QXmlStreamReader &reader)
{
    std::map<QString, KvHwPad> pads;
    while (reader.readNextStartElement()) {
        if (reader.name() != QLatin1String("Pad")) {
            reader.skipCurrentElement();
            continue;
        }
        // readPad consumes the whole Pad element, children included, before the name is checked.
        KvHwPad pad = readPad(reader);
        // Raised after any fault of the pad itself, so it is the one reported.
        if (pads.count(pad.name))
            reader.raiseError(trPins("Duplicate pad %1").arg(pad.name));
        else
            pads.emplace(pad.name, std::move(pad));
    }
    return pads;
}

// "P6.3" and "P6.03" become "P6[3]"; a name of any other shape stays.
QString normalisedPinName(const QString &name)
{
    // Worked cases: "P6.03" splits into "P6" and "03", toInt gives 3, result "P6[3]"; "P1.2.3" has
    // three parts and stays; "P6.x" fails toInt and stays; ".5" becomes "[5]" because the empty
    // prefix is kept.
    if (!name.contains(QLatin1Char('.')))
        return name;
    const QStringList parts = name.split(QLatin1Char('.'));
    if (parts.size() != 2)
        return name;
    bool ok = false;
    const int index = parts.at(1).toInt(&ok, 10);
    return ok ? QStringLiteral("%1[%2]").arg(parts.at(0)).arg(index) : name;
}

KvHwPackagePin readPackagePin(QXmlStreamReader &reader)
{
    const QXmlStreamAttributes attributes = reader.attributes();
    KvHwPackagePin pin;
    // Only the name is normalised; the position is kept as written and doubles as the label.
    pin.name = normalisedPinName(textAttribute(attributes, "name"));
    pin.position = textAttribute(attributes, "position");
    pin.label = pin.position;
    // A pin lists its pads by name only; nothing here checks that those names appear among the
    // pads read.
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("Pad"))
            pin.pads.push_back(textAttribute(reader.attributes(), "name"));
        reader.skipCurrentElement();
    }
    return pin;
}

KvHwPinPackage readPackage(QXmlStreamReader &reader)
{
    const QXmlStreamAttributes attributes = reader.attributes();
    KvHwPinPackage package;
    package.name = textAttribute(attributes, "name");
    const QString layout = textAttribute(attributes, "layout");
    bool known = false;
    package.layout = keyValue(KvHwPinPackage::layoutTypeMetaEnum(), layout, &known);
    // As with pads, an unknown layout still yields a package, so its pins are read and the
    // duplicate check still runs.
    if (!known)
        reader.raiseError(trPins("Unrecognized layout type %1").arg(layout));
    package.x = numberAttribute(attributes, "x", 0);
    package.y = numberAttribute(attributes, "y", 0);
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("Pin"))
            package.pins.push_back(readPackagePin(reader));
        else
            reader.skipCurrentElement();
    }
    return package;
}

// The first package of a name is kept; a later one raises but is dropped only after its whole
// element has been read.
std::map<QString, KvHwPinPackage> readPackages(QXmlStreamReader &reader)
{
    std::map<QString, KvHwPinPackage> packages;
    while (reader.readNextStartElement()) {
        if (reader.name() != QLatin1String("Package")) {
            reader.skipCurrentElement();
            continue;
        }
        KvHwPinPackage package = readPackage(reader);
        if (packages.count(package.name))
            reader.raiseError(trPins("Duplicate package %1").arg(package.name));
        else
            packages.emplace(package.name, std::move(package));
    }
    return packages;
}

// The lists may come in either order; a later one replaces an earlier one.
void readPinsBody(QXmlStreamReader &reader, KvHwPins &pins, const QString &)
{
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("Pads"))
            pins.pads = readPads(reader);
        else if (reader.name() == QLatin1String("Packages"))
            pins.packages = readPackages(reader);
        else
            reader.skipCurrentElement();
    }
}

// Built once, on the first call, and shared by every read after that.
const xml_utils::KvXmlDocumentKind &pinsKind()
{
    static const xml_utils::KvXmlDocumentKind kind = [] {
        xml_utils::KvXmlDocumentKind k;
        k.schemaResource = QStringLiteral(":/dtd/kvdatapins_v1.xsd");
        k.rootElement = QStringLiteral("Pins");
        k.unknownRoot = xml_utils::KvUnknownElement::Refuse;
        k.contentLoader = readDataFileContent;
        return k;
    }();
    return kind;
}

} // namespace

// Validation, file opening and the packing of the result are all left to readXmlDocument; this
// file supplies only the kind and the body reader.
KvResultOrError<std::shared_ptr<KvHwPins>> readPins(const QString &path, bool validate)
{
    return xml_utils::readXmlDocument<KvHwPins>(path, validate, pinsKind(), readPinsBody);
}

} // namespace devicedb
} // namespace config_toolkit
} // namespace orvo
