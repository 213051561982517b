/*
 * Reads an IP block's connectivity file, whose root must be "ArchIP", into a KvIpConnectivity.
 * readIpConnectivity optionally validates the file against the schema, loads its bytes through
 * readDataFile, then walks the root's children with one reader function per element kind. Each of
 * those reads its attributes, collects its own children and leaves the stream on its end tag.
 * Errors in the description itself (an unknown type, direction, control, root or version) are
 * thrown as KvXmlParseException and end up as the bare message, while XML syntax errors stay on
 * the stream and are reported with the path.
 */
#include "KvIpConnectivityReader.h"

#include "KvDataFile.h"

#include "config_toolkit/KvRegularFile.h"
#include "config_toolkit/xml_utils/KvXmlDocumentReader.h"
#include "config_toolkit/xml_utils/KvXmlParseException.h"
#include "config_toolkit/xml_utils/KvXmlSchema.h"
#include "config_toolkit/xml_utils/KvXmlUtils.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QXmlStreamReader>

namespace orvo {
namespace config_toolkit {
namespace devicedb {

namespace {

using xml_utils::numberAttribute;
using xml_utils::textAttribute;
using namespace zuv_orvo;
namespace fitlib = fitter::fitlib;
using xml_utils::KvXmlParseException;

QString trIpConnectivity(const char *text)
{
    return QCoreApplication::translate("KvIpConnectivityReader", text);
}

// The description's own errors end the read at once, with the message alone:
// they are thrown, not raised on the stream.
[[noreturn]] void fail(const QString &message) { throw KvXmlParseException(message); }

// An empty or absent text reads as `fallback`.
QString textAttributeOr(const QXmlStreamAttributes &attributes, const char *name,
                        const QString &fallback)
{
    const QString value = textAttribute(attributes, name);
    return value.isEmpty() ? fallback : value;
}

// The default applies only when the attribute is missing; a present attribute, even an empty one,
// is judged by isTrueText.
bool flag(const QXmlStreamAttributes &attributes, const char *name, bool absent)
{
    if (!attributes.hasAttribute(QLatin1String(name)))
        return absent;
    return xml_utils::isTrueText(attributes.value(QLatin1String(name)));
}

// Any text that signalTypeFromString does not accept throws through fail, ending the whole read;
// otherwise its int is cast back to the enum.
fitlib::KvFitSignalType signalType(const QXmlStreamAttributes &attributes)
{
    const QString value = textAttribute(attributes, "type");
    bool ok = false;
    const int type = fitlib::signalTypeFromString(value, &ok);
    if (!ok)
        fail(trIpConnectivity("Unrecognized signal type %1").arg(value));
    return fitlib::KvFitSignalType(type);
}

fitlib::KvFitDirection direction(const QXmlStreamAttributes &attributes)
{
    const QString value = textAttribute(attributes, "direction");
    bool ok = false;
    const int dir = fitlib::directionFromString(value, &ok);
    if (!ok)
        fail(trIpConnectivity("Unrecognized direction %1").arg(value));
    return fitlib::KvFitDirection(dir);
}

// The control text must parse or the read ends; the register's children, if any, are skipped.
KvIpRegister readRegister(QXmlStreamReader &reader)
{
    const QXmlStreamAttributes attributes = reader.attributes();
    KvIpRegister reg;
    reg.name = textAttribute(attributes, "name");
    reg.mask = textAttribute(attributes, "mask");
    const QString control = textAttribute(attributes, "control");
    bool ok = false;
    const int value = fitlib::registerControlFromString(control, &ok);
    if (!ok)
        fail(trIpConnectivity("Unrecognized register control type %1").arg(control));
    reg.control = fitlib::KvFitRegisterControl(value);
    reader.skipCurrentElement();
    return reg;
}

// A port reports a bad signal type before a bad direction.
KvIpPort readPort(QXmlStreamReader &reader)
{
    const QXmlStreamAttributes attributes = reader.attributes();
    KvIpPort port;
    port.name = textAttribute(attributes, "name");
    // display_name falls back to the name, so a port named "clk" with no display name shows as
    // "clk".
    port.displayName = textAttributeOr(attributes, "display_name", port.name);
    port.width = textAttribute(attributes, "width");
    port.type = signalType(attributes);
    port.direction = direction(attributes);
    port.routable = flag(attributes, "routable", false);
    reader.skipCurrentElement();
    return port;
}

KvIpWire readWire(QXmlStreamReader &reader)
{
    const QXmlStreamAttributes attributes = reader.attributes();
    KvIpWire wire { textAttribute(attributes, "name"), textAttribute(attributes, "width") };
    reader.skipCurrentElement();
    return wire;
}

KvIpMuxInput readMuxInput(QXmlStreamReader &reader)
{
    const QXmlStreamAttributes attributes = reader.attributes();
    KvIpMuxInput input;
    input.name = textAttribute(attributes, "name");
    // count stays text for later evaluation; a missing or empty one reads as "0".
    input.count = textAttributeOr(attributes, "count", QStringLiteral("0"));
    input.wire = textAttribute(attributes, "wire");
    input.value = textAttribute(attributes, "value");
    reader.skipCurrentElement();
    return input;
}

KvIpMuxOutput readMuxOutput(QXmlStreamReader &reader)
{
    const QXmlStreamAttributes attributes = reader.attributes();
    KvIpMuxOutput output;
    output.name = textAttribute(attributes, "name");
    output.count = textAttributeOr(attributes, "count", QStringLiteral("0"));
    output.wire = textAttribute(attributes, "wire");
    output.register_ = textAttribute(attributes, "register");
    output.shift = textAttribute(attributes, "shift");
    output.mask = textAttribute(attributes, "mask");
    output.define = textAttribute(attributes, "define");
    // generateCode is kept as text, "true" when missing or empty, not turned into a bool here.
    output.generateCode = textAttributeOr(attributes, "generateCode", QStringLiteral("true"));
    reader.skipCurrentElement();
    return output;
}

KvIpMux readMux(QXmlStreamReader &reader)
{
    const QXmlStreamAttributes attributes = reader.attributes();
    KvIpMux mux;
    mux.name = textAttribute(attributes, "name");
    mux.count = textAttribute(attributes, "count");
    mux.capacity = textAttribute(attributes, "capacity");
    mux.type = signalType(attributes);
    mux.bidirectional = flag(attributes, "bidirectional", false);
    // physical defaults to true and bidirectional to false, but only when the attribute is absent.
    mux.physical = flag(attributes, "physical", true);
    // Inputs and outputs may come mixed; any other child is skipped whole,
    // like unknown children everywhere else.
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("Input"))
            mux.inputs.push_back(readMuxInput(reader));
        else if (reader.name() == QLatin1String("Output"))
            mux.outputs.push_back(readMuxOutput(reader));
        else
            reader.skipCurrentElement();
    }
    return mux;
}

KvIpSwitch readIpSwitch(QXmlStreamReader &reader)
{
    const QXmlStreamAttributes attributes = reader.attributes();
    KvIpSwitch sw;
    sw.name = textAttribute(attributes, "name");
    sw.type = signalType(attributes);
    sw.inputWire = textAttribute(attributes, "inputWire");
    sw.outputWire = textAttribute(attributes, "outputWire");
    // Registers among the switch's children are kept in file order; a bad register control ends
    // the whole read.
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("Register"))
            sw.registers.push_back(readRegister(reader));
        else
            reader.skipCurrentElement();
    }
    return sw;
}

// A term reports a bad direction before a bad signal type (the other way
// round from a port).
KvIpTerm readTerm(QXmlStreamReader &reader)
{
    const QXmlStreamAttributes attributes = reader.attributes();
    KvIpTerm term;
    term.name = textAttribute(attributes, "name");
    term.displayName = textAttributeOr(attributes, "display_name", term.name);
    term.wire = textAttribute(attributes, "wire");
    term.direction = direction(attributes);
    term.type = signalType(attributes);
    reader.skipCurrentElement();
    return term;
}

KvIpBlock readBlock(QXmlStreamReader &reader)
{
    const QXmlStreamAttributes attributes = reader.attributes();
    KvIpBlock block;
    block.type = textAttribute(attributes, "type");
    block.displayName = textAttribute(attributes, "display_name");
    block.displayPath = textAttribute(attributes, "display_path");
    block.count = textAttribute(attributes, "count");
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("Term")) {
            block.terms.push_back(readTerm(reader));
        } else if (reader.name() == QLatin1String("DependentBlock")) {
            // The attribute is read before skipCurrentElement moves the stream past the element.
            block.dependentBlocks << textAttribute(reader.attributes(), "type");
            reader.skipCurrentElement();
        } else {
            reader.skipCurrentElement();
        }
    }
    return block;
}

KvIpInclude readInclude(QXmlStreamReader &reader)
{
    const QXmlStreamAttributes attributes = reader.attributes();
    KvIpInclude include;
    include.refName = textAttribute(attributes, "refName");
    include.refVer = numberAttribute(attributes, "refVer");
    include.count = textAttribute(attributes, "count");
    include.subBlock = flag(attributes, "subBlock", false);
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("Connection")) {
            const QXmlStreamAttributes connection = reader.attributes();
            // insert replaces, so two Connection elements for wire "a" keep only the second one's
            // ref_port and valid.
            include.connections.insert(
                textAttribute(connection, "wire"),
                qMakePair(textAttribute(connection, "ref_port"),
                          textAttributeOr(connection, "valid", QStringLiteral("true"))));
        }
        // Every child, Connection included, is skipped here, since only a Connection's attributes
        // are used.
        reader.skipCurrentElement();
    }
    return include;
}

void readIpConnectivityRoot(QXmlStreamReader &reader, KvIpConnectivity &ip)
{
    const QXmlStreamAttributes attributes = reader.attributes();
    const QString version = textAttribute(attributes, "xml_version");
    bool ok = false;
    // Only a decimal version up to 1 passes: "0" and "1" are read, while "2" or a non-number such
    // as "1.0" fails.
    if (version.toInt(&ok, 10) > 1 || !ok)
        fail(trIpConnectivity("Unsupported version %1").arg(version));
    ip.type = textAttribute(attributes, "type");
    ip.displayName = textAttribute(attributes, "display_name");
    ip.displayPath = textAttribute(attributes, "display_path");
    ip.juxName = textAttribute(attributes, "jux_name");
    ip.juxVersion = numberAttribute(attributes, "jux_version");
    // Each reader function returns with the stream on its element's end tag, so the loop resumes
    // at the next sibling and stops at the root's end.
    while (reader.readNextStartElement()) {
        const QStringRef name = reader.name();
        if (name == QLatin1String("Register"))
            ip.registers.push_back(readRegister(reader));
        else if (name == QLatin1String("Port"))
            ip.ports.push_back(readPort(reader));
        else if (name == QLatin1String("Wire"))
            ip.wires.push_back(readWire(reader));
        else if (name == QLatin1String("Mux"))
            ip.muxes.push_back(readMux(reader));
        else if (name == QLatin1String("Switch"))
            ip.switches.push_back(readIpSwitch(reader));
        else if (name == QLatin1String("Block"))
            ip.blocks.push_back(readBlock(reader));
        else if (name == QLatin1String("Include"))
            ip.includes.push_back(readInclude(reader));
        else
            reader.skipCurrentElement();
    }
}

const QString &ipConnectivitySchemaPath()
{
    // Built once and reused by every validating call.
    static const QString path = QStringLiteral(":/dtd/kvipconnectivity_v1.xsd");
    return path;
}

} // namespace

KvResultOrError<std::shared_ptr<KvIpConnectivity>> readIpConnectivity(const QString &path,
                                                                      bool validate)
{
    // Validation reads the file on its own before it is opened here, so a file that fails the
    // schema is never parsed.
    if (validate) {
        const KvError valid = xml_utils::validateXmlFile(path, ipConnectivitySchemaPath());
        if (valid.isError())
            return valid;
    }
    KvRegularFile file(path);
    // Opened with maxDataFileDocumentSize as its limit; a failure gives a plain open error naming
    // the path.
    if (!file.openRegular(maxDataFileDocumentSize))
        return KvError(-1, trIpConnectivity("Could not open file: %1").arg(path));
    KvResultOrError<QByteArray> content = readDataFile(file);
    if (!content.hasValue())
        return KvError(-1, QStringLiteral("%1: %2").arg(path, content.error().message()));
    // The bytes now live in content, so the file can be closed before parsing.
    file.close();

    // Through a buffer: handed the bytes, the stream reader would decode the
    // whole document into a second copy first.
    QBuffer buffer(&content.value());
    buffer.open(QIODevice::ReadOnly);
    QXmlStreamReader reader(&buffer);
    auto ip = std::make_shared<KvIpConnectivity>();
    try {
        // Only the first element is examined; anything after the root's end tag is not read.
        if (reader.readNextStartElement()) {
            if (reader.name() != QLatin1String("ArchIP"))
                fail(trIpConnectivity("Unrecognized element %1").arg(reader.name()));
            readIpConnectivityRoot(reader, *ip);
        }
    } catch (const KvXmlParseException &e) {
        // The thrown message becomes the error text as is, without the file path, unlike the open
        // and syntax errors.
        return KvError(-1, QString::fromStdString(e.what()));
    }
    // No first element, or the XML itself broke before the root's end.
    if (reader.hasError())
        return xml_utils::xmlReaderError(path, reader);
    // Reached only without a thrown or stream error; the filled record is handed over as a
    // shared_ptr.
    return std::shared_ptr<KvIpConnectivity>(std::move(ip));
}

} // namespace devicedb
} // namespace config_toolkit
} // namespace orvo
