/*
 * Reads a die's interrupt layout into a KvHwInterrupts map keyed by interrupt number.
 * readInterrupts hands the path, the validation flag, the document kind and readInterruptsBody to
 * the shared XML document reader. The body then takes each Interrupt child of the root, reads its
 * number, deep-sleep flag and signal attributes, and refuses a second interrupt with the same
 * number.
 */
#include "KvInterruptsReader.h"

#include "KvDataFile.h"
#include "KvHwLocationName.h"

#include "config_toolkit/xml_utils/KvXmlDocumentReader.h"
#include "config_toolkit/xml_utils/KvXmlUtils.h"

#include <QCoreApplication>
#include <QXmlStreamReader>

namespace orvo {
namespace config_toolkit {
namespace devicedb {

namespace {

using zuv_arch::KvHwInterrupt;
using zuv_arch::KvHwInterrupts;

QString trInterrupts(const char *text)
{
    return QCoreApplication::translate("KvInterruptsReader", text);
}

// Unknown children are skipped whole. Once an error is raised on the reader, the next
// readNextStartElement returns false, so the first faulty Interrupt is the last one read.
void readInterruptsBody(QXmlStreamReader &reader, KvHwInterrupts &record, const QString &)
{
    while (reader.readNextStartElement()) {
        if (reader.name() != QLatin1String("Interrupt")) {
            reader.skipCurrentElement();
            continue;
        }
        const QXmlStreamAttributes attributes = reader.attributes();
        // Decimal; a missing or malformed number is 0.
        const int number = attributes.value(QLatin1String("number")).toInt(nullptr, 10);
        KvHwInterrupt interrupt;
        interrupt.deepSleep = xml_utils::isTrueText(attributes.value(QLatin1String("deep_sleep")));
        interrupt.location = readSignalAttributes(reader, attributes);
        // Raised after the signal attributes: the duplicate is reported when
        // both are wrong.
        if (record.interrupts.count(number))
            reader.raiseError(trInterrupts("Duplicate interrupt %1").arg(number));
        else
            record.interrupts.emplace(number, std::move(interrupt));
        reader.skipCurrentElement();
    }
}

const xml_utils::KvXmlDocumentKind &interruptsKind()
{
    // Built once, on first use, by an immediately invoked lambda so the fields can be set by name;
    // later calls share the same object.
    static const xml_utils::KvXmlDocumentKind kind = [] {
        xml_utils::KvXmlDocumentKind k;
        k.schemaResource = QStringLiteral(":/dtd/kvdatainterrupts_v1.xsd");
        k.rootElement = QStringLiteral("InterruptLayout");
        k.unknownRoot = xml_utils::KvUnknownElement::Refuse;
        k.contentLoader = readDataFileContent;
        return k;
    }();
    return kind;
}

} // namespace

KvResultOrError<std::shared_ptr<KvHwInterrupts>> readInterrupts(const QString &path, bool validate)
{
    return xml_utils::readXmlDocument<KvHwInterrupts>(path, validate, interruptsKind(),
                                                      readInterruptsBody);
}

} // namespace devicedb
} // namespace config_toolkit
} // namespace orvo
