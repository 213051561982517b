// The Parameters and ConfigFirmware section readers on unvalidated text:
// whatever the elements and attributes, reading never crashes, repetition
// stays within the expansion limit (past it the reader throws its parse
// error), and when the text is well-formed the reader is left on the end
// tag of the element it started on.
//
// Input: the first byte chooses the section reader (bit 0 clear: parameters,
// set: firmware); the rest is an XML document whose first element is read
// as that section, whatever its name.
#include "config_toolkit/personalities/KvPersonalityFirmwareReader.h"
#include "config_toolkit/personalities/KvPersonalityParamsReader.h"
#include "config_toolkit/personalities/KvRepeatExpansion.h"
#include "config_toolkit/xml_utils/KvXmlParseException.h"

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>

#include <cstdint>
#include <cstdlib>

using namespace orvo::config_toolkit;

namespace {

size_t countFirmwareItems(const personalities::KvPersonalityFirmware &fw)
{
    size_t items = fw.includes.size() + fw.defines.size() + fw.functions.size()
        + fw.instructions.size() + fw.tools.size();
    for (const auto &variable : fw.variables)
        items += 1 + variable.item.members.size();
    return items;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const bool firmware = (data[0] & 1) != 0;
    QXmlStreamReader reader(QByteArray(reinterpret_cast<const char *>(data + 1), int(size - 1)));
    if (!reader.readNextStartElement())
        return 0;
    const QString section = reader.name().toString();
    personalities::KvRepeatBudget budget;
    size_t items = 0;
    try {
        if (firmware) {
            items = countFirmwareItems(personalities::readPersonalityFirmware(reader));
        } else {
            items = personalities::readPersonalityParameters(reader).size();
        }
    } catch (const xml_utils::KvXmlParseException &) {
        return 0;
    }
    // Repeated items are charged to the budget, which never passes the
    // limit; each item that is not repeated takes bytes of the input.
    if (qint64(items) > personalities::kMaxRepeatedItems + qint64(size))
        abort();
    if (!reader.hasError() && (!reader.isEndElement() || reader.name() != section))
        abort();
    return 0;
}
