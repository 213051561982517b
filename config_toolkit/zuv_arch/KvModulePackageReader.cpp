#include "KvModulePackageReader.h"

#include "KvDataFile.h"

#include "config_toolkit/KvRegularFile.h"
#include "config_toolkit/fitter/fitlib/KvFitEnums.h"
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

using xml_utils::KvXmlParseException;
using xml_utils::numberAttribute;
using xml_utils::textAttribute;
using zuv_arch::KvHwPad;
using zuv_arch::KvHwPinPackage;
using zuv_orvo::KvHwModuleExternalPin;
using zuv_orvo::KvHwModulePinPackage;

QString trModulePackage(const char *text)
{
    return QCoreApplication::translate("KvModulePackageReader", text);
}

// The file's own errors end the read at once, with the message alone: they
// are thrown, not raised on the stream.
[[noreturn]] void fail(const QString &message) { throw KvXmlParseException(message); }

// The "position" of every "InnerPin" child, in file order; children of any
// other name are skipped with their content.
std::vector<QString> readInnerPins(QXmlStreamReader &reader)
{
    std::vector<QString> positions;
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("InnerPin"))
            positions.push_back(textAttribute(reader.attributes(), "position"));
        reader.skipCurrentElement();
    }
    return positions;
}

KvHwModuleExternalPin readExternalPin(QXmlStreamReader &reader)
{
    const QXmlStreamAttributes attributes = reader.attributes();
    KvHwModuleExternalPin pin;
    pin.name = textAttribute(attributes, "name"); // as written: no pin-name normalisation here
    pin.position = textAttribute(attributes, "position");
    pin.label = pin.position;
    const QString connection = textAttribute(attributes, "moduleConnection");
    if (!connection.isEmpty()) {
        bool known = false;
        const int type =
            fitter::fitlib::enumKeyToValue(KvHwPad::padTypeMetaEnum(), connection, &known);
        if (!known)
            fail(trModulePackage("Unrecognized pad type %1").arg(connection));
        pin.hasModuleConnection = true;
        pin.moduleConnection = type;
    }
    pin.innerPins = readInnerPins(reader);
    return pin;
}

// The root's "xml_version" is not read: this file has no version check.
void readModulePackageRoot(QXmlStreamReader &reader, KvHwModulePinPackage &package)
{
    const QXmlStreamAttributes attributes = reader.attributes();
    package.name = textAttribute(attributes, "name");
    package.innerPackage = textAttribute(attributes, "innerPackage");
    const QString layout = textAttribute(attributes, "layout");
    bool known = false;
    package.layout =
        fitter::fitlib::enumKeyToValue(KvHwPinPackage::layoutTypeMetaEnum(), layout, &known);
    if (!known)
        fail(trModulePackage("Unrecognized layout type %1").arg(layout));
    package.x = numberAttribute(attributes, "x");
    package.y = numberAttribute(attributes, "y");
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("ExternalPin")) {
            KvHwModuleExternalPin pin = readExternalPin(reader);
            // The first pin of a position stays; later ones are dropped.
            if (!package.externalPins.contains(pin.position)) {
                package.externalPinOrder.push_back(pin.position);
                package.externalPins.insert(pin.position, std::move(pin));
            }
        } else if (reader.name() == QLatin1String("InternalPin")) {
            // Incomplete attributes raise on the stream: the read then fails
            // with their position.
            const zuv_arch::KvHwLocationName signal =
                readSignalAttributes(reader, reader.attributes());
            // A later pin of the same signal replaces the earlier positions.
            package.internalPins.insert(signal, readInnerPins(reader));
        } else {
            reader.skipCurrentElement();
        }
    }
}

const QString &modulePackageSchemaPath()
{
    static const QString path = QStringLiteral(":/dtd/kvmodulepackage_v1.xsd");
    return path;
}

} // namespace

KvResultOrError<std::shared_ptr<KvHwModulePinPackage>> readModulePackage(const QString &path,
                                                                         bool validate)
{
    if (validate) {
        const KvError valid = xml_utils::validateXmlFile(path, modulePackageSchemaPath());
        if (valid.isError())
            return valid;
    }
    KvRegularFile file(path);
    if (!file.openRegular(maxDataFileDocumentSize))
        return KvError(
            -1, trModulePackage("Could not open file %1 : %2").arg(path, file.errorString()));
    KvResultOrError<QByteArray> content = readDataFile(file);
    if (!content.hasValue())
        return KvError(-1, QStringLiteral("%1: %2").arg(path, content.error().message()));
    file.close();

    // Through a buffer: handed the bytes, the stream reader would decode the
    // whole document into a second copy first.
    QBuffer buffer(&content.value());
    buffer.open(QIODevice::ReadOnly);
    QXmlStreamReader reader(&buffer);
    auto package = std::make_shared<KvHwModulePinPackage>();
    try {
        if (reader.readNextStartElement()) {
            if (reader.name() != QLatin1String("ModulePackage"))
                fail(trModulePackage("Unrecognized element %1").arg(reader.name()));
            readModulePackageRoot(reader, *package);
        }
    } catch (const KvXmlParseException &e) {
        return KvError(-1, QString::fromStdString(e.what()));
    }
    // No first element, an XML error before the root's end, or incomplete
    // signal attributes of an internal pin.
    if (reader.hasError())
        return xml_utils::xmlReaderError(path, reader);
    return std::shared_ptr<KvHwModulePinPackage>(std::move(package));
}

} // namespace devicedb
} // namespace config_toolkit
} // namespace orvo
