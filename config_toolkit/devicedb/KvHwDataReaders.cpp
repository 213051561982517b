/*
 * Reads a die's pins, clock-layout and interrupt-layout data files through the shared XML document
 * reader. Each kind has a fixed schema resource and root element, refuses any other root, and
 * loads its content with readDataFileContent. For pins, readPinsBody walks Pads and Packages,
 * which go down to Pad, FixedFunction, Package and Pin elements. Any problem is raised on the
 * QXmlStreamReader, after which its readNextStartElement returns false, so every enclosing loop
 * ends. Enum attributes are matched by exact key against the records' Qt meta-enums. Clock and
 * interrupt bodies are only walked and never kept.
 */
#include "KvHwDataReaders.h"

#include "KvDataFile.h"

#include "config_toolkit/xml_utils/KvXmlDocumentReader.h"

#include <QCoreApplication>
#include <QMetaEnum>
#include <QXmlStreamReader>

namespace orvo {
namespace config_toolkit {
namespace devicedb {

using namespace zuv_arch;

namespace {

QString tr(const char *text) { return QCoreApplication::translate("KvHwDataReaders", text); }

// Every kind built here refuses an unknown root element and loads its content through
// readDataFileContent; only the schema resource and the root name differ.
xml_utils::KvXmlDocumentKind dataFileKind(const char *schema, const char *root)
{
    xml_utils::KvXmlDocumentKind kind;
    kind.schemaResource = QLatin1String(schema);
    kind.rootElement = QLatin1String(root);
    kind.unknownRoot = xml_utils::KvUnknownElement::Refuse;
    kind.contentLoader = readDataFileContent;
    return kind;
}

QString attribute(const QXmlStreamAttributes &attributes, const char *name)
{
    return attributes.value(QLatin1String(name)).toString();
}

// The text is parsed as base 10, so "12" gives 12, while a missing attribute, "" or "0x10" gives
// the fallback.
int number(const QXmlStreamAttributes &attributes, const char *name, int fallback)
{
    bool ok = false;
    const int value = attribute(attributes, name).toInt(&ok, 10);
    return ok ? value : fallback;
}

// The value of an enum key, spelt exactly as declared; -1 for any other text
// (also a scoped "Class::KEY", which Qt's own lookup would take).
int enumValue(const QMetaEnum &metaEnum, const QString &text)
{
    // A linear, case-sensitive scan over the declared keys, so "ANALOG" and "analog" are different
    // texts.
    for (int i = 0; i < metaEnum.keyCount(); ++i) {
        if (text == QLatin1String(metaEnum.key(i)))
            return metaEnum.value(i);
    }
    return -1;
}

template<typename Gadget>
const QMetaEnum &metaEnum(const char *name)
{
    // The static is kept once per Gadget type and set up on the first call, so any later call for
    // the same Gadget gets that first enum whatever name it passes; each Gadget here is asked for
    // a single enum name.
    static const QMetaEnum e =
        Gadget::staticMetaObject.enumerator(Gadget::staticMetaObject.indexOfEnumerator(name));
    return e;
}

// The five attributes that name a signal of a block instance; an incomplete
// set raises "Expected signal attributes".
void readSignalAttributes(QXmlStreamReader &reader, KvHwPadFunction &function)
{
    const QXmlStreamAttributes a = reader.attributes();
    bool indexOk = true;
    const QString index = attribute(a, "connectionIndex");
    // A missing connectionIndex is allowed and stored as -1, while text that is not a number
    // clears indexOk and fails the check below.
    function.connectionIndex = index.isEmpty() ? -1 : index.toInt(&indexOk, 10);
    bool wireOk = false;
    function.wire = attribute(a, "wire").toInt(&wireOk, 10);
    function.signal = attribute(a, "signal");
    bool instOk = false;
    function.inst = attribute(a, "inst").toInt(&instOk, 10);
    function.block = attribute(a, "block");
    // Even on error the fields already parsed stay in the function, and the caller still pushes it
    // into the pad.
    if (function.block.isEmpty() || !instOk || !wireOk || function.signal.isEmpty() || !indexOk)
        reader.raiseError(tr("Expected signal attributes"));
}

KvHwPadFunction readFixedFunction(QXmlStreamReader &reader)
{
    KvHwPadFunction function;
    const QXmlStreamAttributes a = reader.attributes();
    const QString type = attribute(a, "type");
    function.type = enumValue(metaEnum<KvHwPadFunction>("FunctionType"), type);
    // On an unknown type, sel, define and the signal attributes are never read, and the reader is
    // already in error.
    if (function.type < 0) {
        reader.raiseError(tr("Unrecognized FixedFunction type %1").arg(type));
        return function;
    }
    function.sel = number(a, "sel", 0);
    function.define = attribute(a, "define");
    readSignalAttributes(reader, function);
    // The children of FixedFunction are not used; skipping them leaves the reader at its end
    // element for the pad's own loop.
    reader.skipCurrentElement();
    return function;
}

KvHwPad readPad(QXmlStreamReader &reader)
{
    KvHwPad pad;
    const QXmlStreamAttributes a = reader.attributes();
    // A missing number reads as 0, and a missing port or port_pin reads as -1.
    pad.number = number(a, "number", 0);
    pad.name = attribute(a, "name");
    const QString type = attribute(a, "type");
    pad.ioSupply = attribute(a, "io_supply");
    pad.port = number(a, "port", -1);
    pad.portPin = number(a, "port_pin", -1);
    pad.type = enumValue(metaEnum<KvHwPad>("PadType"), type);
    if (pad.type < 0) {
        reader.raiseError(tr("Unrecognized pad type %1").arg(type));
        return pad;
    }
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("FixedFunction"))
            pad.functions.push_back(readFixedFunction(reader));
        else
            reader.skipCurrentElement();
    }
    return pad;
}

std::map<QString, KvHwPad> readPads(QXmlStreamReader &reader)
{
    std::map<QString, KvHwPad> pads;
    while (reader.readNextStartElement()) {
        if (reader.name() != QLatin1String("Pad")) {
            reader.skipCurrentElement();
            continue;
        }
        // readPad returns its record even after raising an error, so the duplicate check below
        // still runs on its name.
        KvHwPad pad = readPad(reader);
        // Raised after any error of the pad itself, so it is the one reported.
        if (pads.count(pad.name))
            reader.raiseError(tr("Duplicate pad %1").arg(pad.name));
        else
            pads.emplace(pad.name, std::move(pad));
    }
    return pads;
}

// "P6.3" (and "P6.03") become "P6[3]"; every other name stays as written.
QString pinName(const QString &name)
{
    // For example "P6.03" splits into "P6" and "03", and "03" parses as 3, which gives "P6[3]".
    // "A.B.C" (three parts) and "P6.x" (not a number) stay unchanged.
    const QStringList parts = name.split(QLatin1Char('.'));
    if (parts.size() != 2)
        return name;
    bool ok = false;
    const int index = parts.at(1).toInt(&ok, 10);
    return ok ? QStringLiteral("%1[%2]").arg(parts.at(0)).arg(index) : name;
}

KvHwPackagePin readPackagePin(QXmlStreamReader &reader)
{
    KvHwPackagePin pin;
    const QXmlStreamAttributes a = reader.attributes();
    pin.name = pinName(attribute(a, "name"));
    pin.position = attribute(a, "position");
    // The key of a package pin is its position text.
    pin.key = pin.position;
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("Pad"))
            pin.pads.push_back(attribute(reader.attributes(), "name"));
        // Every child is skipped, Pad or not, because a pad reference only needs its name
        // attribute.
        reader.skipCurrentElement();
    }
    return pin;
}

KvHwPinPackage readPackage(QXmlStreamReader &reader)
{
    KvHwPinPackage package;
    const QXmlStreamAttributes a = reader.attributes();
    package.name = attribute(a, "name");
    const QString layout = attribute(a, "layout");
    package.layout = enumValue(metaEnum<KvHwPinPackage>("LayoutType"), layout);
    // Like pad and function types, an unknown layout ends the package before x, y or any pin is
    // read.
    if (package.layout < 0) {
        reader.raiseError(tr("Unrecognized layout type %1").arg(layout));
        return package;
    }
    package.x = number(a, "x", 0);
    package.y = number(a, "y", 0);
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("Pin"))
            package.pins.push_back(readPackagePin(reader));
        else
            reader.skipCurrentElement();
    }
    return package;
}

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
            reader.raiseError(tr("Duplicate package %1").arg(package.name));
        else
            packages.emplace(package.name, std::move(package));
    }
    return packages;
}

// A second Pads or Packages element replaces the map read from the first one instead of merging
// with it.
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

// The layouts' contents belong to the chip model's connectors; here the file
// is only checked to be a well-formed layout of a supported version.
template<typename Record>
void skipLayoutBody(QXmlStreamReader &reader, Record &, const QString &)
{
    while (reader.readNextStartElement())
        reader.skipCurrentElement();
}

} // namespace

KvResultOrError<std::shared_ptr<KvHwPins>> readPins(const QString &path, bool validate)
{
    // Built once on the first call and reused by every later read of a pins file.
    static const xml_utils::KvXmlDocumentKind kind =
        dataFileKind(":/dtd/kvdatapins_v1.xsd", "Pins");
    return xml_utils::readXmlDocument<KvHwPins>(path, validate, kind, readPinsBody);
}

KvResultOrError<std::shared_ptr<KvHwClocks>> readClocks(const QString &path, bool validate)
{
    static const xml_utils::KvXmlDocumentKind kind =
        dataFileKind(":/dtd/kvdataclocks_v1.xsd", "ClockLayout");
    // The clock body is walked only for well-formedness, and the returned record keeps nothing
    // from it.
    return xml_utils::readXmlDocument<KvHwClocks>(path, validate, kind, skipLayoutBody<KvHwClocks>);
}

KvResultOrError<std::shared_ptr<KvHwInterrupts>> readInterrupts(const QString &path, bool validate)
{
    static const xml_utils::KvXmlDocumentKind kind =
        dataFileKind(":/dtd/kvdatainterrupts_v1.xsd", "InterruptLayout");
    // Like clocks, an interrupt layout is checked through its root and schema kind and its body is
    // skipped.
    return xml_utils::readXmlDocument<KvHwInterrupts>(path, validate, kind,
                                                      skipLayoutBody<KvHwInterrupts>);
}

} // namespace devicedb
} // namespace config_toolkit
} // namespace orvo
