#include "KvIpConnectivityReader.h"

#include "KvDataFile.h"

#include "config_toolkit/xml_utils/KvXmlDocumentReader.h"
#include "config_toolkit/xml_utils/KvXmlParseException.h"
#include "config_toolkit/xml_utils/KvXmlSchema.h"
#include "config_toolkit/xml_utils/KvXmlUtils.h"

#include <QCoreApplication>
#include <QFile>
#include <QXmlStreamReader>

namespace orvo {
namespace config_toolkit {
namespace devicedb {

namespace {

using namespace zuv_orvo;
namespace fitlib = fitter::fitlib;
using xml_utils::KvXmlParseException;

QString tr(const char *text) { return QCoreApplication::translate("KvIpConnectivityReader", text); }

// The description's own errors end the read at once, with the message alone:
// they are thrown, not raised on the stream.
[[noreturn]] void fail(const QString &message) { throw KvXmlParseException(message); }

QString text(const QXmlStreamAttributes &attributes, const char *name)
{
    return attributes.value(QLatin1String(name)).toString();
}

// An empty or absent text reads as `fallback`.
QString text(const QXmlStreamAttributes &attributes, const char *name, const QString &fallback)
{
    const QString value = text(attributes, name);
    return value.isEmpty() ? fallback : value;
}

int number(const QXmlStreamAttributes &attributes, const char *name)
{
    return attributes.value(QLatin1String(name)).toInt(nullptr, 10);
}

bool flag(const QXmlStreamAttributes &attributes, const char *name, bool absent)
{
    if (!attributes.hasAttribute(QLatin1String(name)))
        return absent;
    return xml_utils::isTrueText(attributes.value(QLatin1String(name)));
}

fitlib::KvFitSignalType signalType(const QXmlStreamAttributes &attributes)
{
    const QString value = text(attributes, "type");
    bool ok = false;
    const int type = fitlib::signalTypeFromString(value, &ok);
    if (!ok)
        fail(tr("Unrecognized signal type %1").arg(value));
    return fitlib::KvFitSignalType(type);
}

fitlib::KvFitDirection direction(const QXmlStreamAttributes &attributes)
{
    const QString value = text(attributes, "direction");
    bool ok = false;
    const int dir = fitlib::directionFromString(value, &ok);
    if (!ok)
        fail(tr("Unrecognized direction %1").arg(value));
    return fitlib::KvFitDirection(dir);
}

KvIpRegister readRegister(QXmlStreamReader &reader)
{
    const QXmlStreamAttributes attributes = reader.attributes();
    KvIpRegister reg;
    reg.name = text(attributes, "name");
    reg.mask = text(attributes, "mask");
    const QString control = text(attributes, "control");
    bool ok = false;
    const int value = fitlib::registerControlFromString(control, &ok);
    if (!ok)
        fail(tr("Unrecognized register control type %1").arg(control));
    reg.control = fitlib::KvFitRegisterControl(value);
    reader.skipCurrentElement();
    return reg;
}

// A port reports a bad signal type before a bad direction.
KvIpPort readPort(QXmlStreamReader &reader)
{
    const QXmlStreamAttributes attributes = reader.attributes();
    KvIpPort port;
    port.name = text(attributes, "name");
    port.displayName = text(attributes, "display_name", port.name);
    port.width = text(attributes, "width");
    port.type = signalType(attributes);
    port.direction = direction(attributes);
    port.routable = flag(attributes, "routable", false);
    reader.skipCurrentElement();
    return port;
}

KvIpWire readWire(QXmlStreamReader &reader)
{
    const QXmlStreamAttributes attributes = reader.attributes();
    KvIpWire wire { text(attributes, "name"), text(attributes, "width") };
    reader.skipCurrentElement();
    return wire;
}

KvIpMuxInput readMuxInput(QXmlStreamReader &reader)
{
    const QXmlStreamAttributes attributes = reader.attributes();
    KvIpMuxInput input;
    input.name = text(attributes, "name");
    input.count = text(attributes, "count", QStringLiteral("0"));
    input.wire = text(attributes, "wire");
    input.value = text(attributes, "value");
    reader.skipCurrentElement();
    return input;
}

KvIpMuxOutput readMuxOutput(QXmlStreamReader &reader)
{
    const QXmlStreamAttributes attributes = reader.attributes();
    KvIpMuxOutput output;
    output.name = text(attributes, "name");
    output.count = text(attributes, "count", QStringLiteral("0"));
    output.wire = text(attributes, "wire");
    output.register_ = text(attributes, "register");
    output.shift = text(attributes, "shift");
    output.mask = text(attributes, "mask");
    output.define = text(attributes, "define");
    output.generateCode = text(attributes, "generateCode", QStringLiteral("true"));
    reader.skipCurrentElement();
    return output;
}

KvIpMux readMux(QXmlStreamReader &reader)
{
    const QXmlStreamAttributes attributes = reader.attributes();
    KvIpMux mux;
    mux.name = text(attributes, "name");
    mux.count = text(attributes, "count");
    mux.capacity = text(attributes, "capacity");
    mux.type = signalType(attributes);
    mux.bidirectional = flag(attributes, "bidirectional", false);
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

KvIpSwitch readSwitch(QXmlStreamReader &reader)
{
    const QXmlStreamAttributes attributes = reader.attributes();
    KvIpSwitch sw;
    sw.name = text(attributes, "name");
    sw.type = signalType(attributes);
    sw.inputWire = text(attributes, "inputWire");
    sw.outputWire = text(attributes, "outputWire");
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
    term.name = text(attributes, "name");
    term.displayName = text(attributes, "display_name", term.name);
    term.wire = text(attributes, "wire");
    term.direction = direction(attributes);
    term.type = signalType(attributes);
    reader.skipCurrentElement();
    return term;
}

KvIpBlock readBlock(QXmlStreamReader &reader)
{
    const QXmlStreamAttributes attributes = reader.attributes();
    KvIpBlock block;
    block.type = text(attributes, "type");
    block.displayName = text(attributes, "display_name");
    block.displayPath = text(attributes, "display_path");
    block.count = text(attributes, "count");
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("Term")) {
            block.terms.push_back(readTerm(reader));
        } else if (reader.name() == QLatin1String("DependentBlock")) {
            block.dependentBlocks << text(reader.attributes(), "type");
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
    include.refName = text(attributes, "refName");
    include.refVer = number(attributes, "refVer");
    include.count = text(attributes, "count");
    include.subBlock = flag(attributes, "subBlock", false);
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("Connection")) {
            const QXmlStreamAttributes connection = reader.attributes();
            include.connections.insert(
                text(connection, "wire"),
                qMakePair(text(connection, "ref_port"),
                          text(connection, "valid", QStringLiteral("true"))));
        }
        reader.skipCurrentElement();
    }
    return include;
}

void readRoot(QXmlStreamReader &reader, KvIpConnectivity &ip)
{
    const QXmlStreamAttributes attributes = reader.attributes();
    const QString version = text(attributes, "xml_version");
    bool ok = false;
    if (version.toInt(&ok, 10) > 1 || !ok)
        fail(tr("Unsupported version %1").arg(version));
    ip.type = text(attributes, "type");
    ip.displayName = text(attributes, "display_name");
    ip.displayPath = text(attributes, "display_path");
    ip.juxName = text(attributes, "jux_name");
    ip.juxVersion = number(attributes, "jux_version");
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
            ip.switches.push_back(readSwitch(reader));
        else if (name == QLatin1String("Block"))
            ip.blocks.push_back(readBlock(reader));
        else if (name == QLatin1String("Include"))
            ip.includes.push_back(readInclude(reader));
        else
            reader.skipCurrentElement();
    }
}

const QString &schemaPath()
{
    static const QString path = QStringLiteral(":/dtd/kvipconnectivity_v1.xsd");
    return path;
}

} // namespace

KvResultOrError<std::shared_ptr<KvIpConnectivity>> readIpConnectivity(const QString &path,
                                                                      bool validate)
{
    if (validate) {
        const KvError valid = xml_utils::validateXmlFile(path, schemaPath());
        if (valid.isError())
            return valid;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return KvError(-1, tr("Could not open file: %1").arg(path));
    const KvResultOrError<QByteArray> content = readDataFile(file);
    if (!content.hasValue())
        return KvError(-1, QStringLiteral("%1: %2").arg(path, content.error().message()));

    QXmlStreamReader reader(content.value());
    auto ip = std::make_shared<KvIpConnectivity>();
    try {
        if (reader.readNextStartElement()) {
            if (reader.name() != QLatin1String("ArchIP"))
                fail(tr("Unrecognized element %1").arg(reader.name()));
            readRoot(reader, *ip);
        }
    } catch (const KvXmlParseException &e) {
        return KvError(-1, QString::fromStdString(e.what()));
    }
    // No first element, or the XML itself broke before the root's end.
    if (reader.hasError())
        return xml_utils::xmlReaderError(path, reader);
    return std::shared_ptr<KvIpConnectivity>(std::move(ip));
}

} // namespace devicedb
} // namespace config_toolkit
} // namespace orvo
