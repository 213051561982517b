/*
 * Reads a die's trigger layout into a list of trigger groups, each with its inputs and, for every
 * output, the targets it drives. readTriggers passes the shared document reader a kind (schema,
 * root "TriggerLayout", unknown roots refused, readDataFileContent as loader) and
 * readTriggersBody. Each nesting level has its own function; every one consumes its element up to
 * its end, so the caller's readNextStartElement loop goes on at the next sibling. Unknown type
 * texts are raised on the stream, and reading goes on.
 */
#include "KvTriggersReader.h"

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

using xml_utils::numberAttribute;
using zuv_arch::KvHwTriggerGroup;
using zuv_arch::KvHwTriggerGroupType;
using zuv_arch::KvHwTriggers;
using zuv_arch::KvHwTriggerTerminal;
using zuv_arch::KvHwTriggerType;

QString trTriggers(const char *text)
{
    return QCoreApplication::translate("KvTriggersReader", text);
}

// The group type and trigger texts are matched exactly: a text in another
// letter case is as unknown as any other.
bool groupTypeOf(const QStringRef &text, KvHwTriggerGroupType &type)
{
    // On no match, the output parameter is left as it was and false is returned; the caller then
    // raises.
    if (text == QLatin1String("MUX"))
        type = KvHwTriggerGroupType::MUX;
    else if (text == QLatin1String("ONE_TO_ONE"))
        type = KvHwTriggerGroupType::ONE_TO_ONE;
    else if (text == QLatin1String("OTHER"))
        type = KvHwTriggerGroupType::OTHER;
    else
        return false;
    return true;
}

bool triggerTypeOf(const QStringRef &text, KvHwTriggerType &type)
{
    // Same contract as groupTypeOf: the type is written only when the text matches.
    if (text == QLatin1String("EDGE"))
        type = KvHwTriggerType::EDGE;
    else if (text == QLatin1String("LEVEL"))
        type = KvHwTriggerType::LEVEL;
    else if (text == QLatin1String("BOTH"))
        type = KvHwTriggerType::BOTH;
    else
        return false;
    return true;
}

// An input, or a target that carries its output's number. Bad signal
// attributes and a bad trigger type both raise; the type is checked second,
// so its message is the one reported when both are wrong.
KvHwTriggerTerminal readTerminal(QXmlStreamReader &reader, int number)
{
    const QXmlStreamAttributes attributes = reader.attributes();
    KvHwTriggerTerminal terminal;
    terminal.number = number;
    terminal.signalAttributes = readSignalAttributes(reader, attributes);
    // An absent "trigger_on" gives an empty reference, so it fails the match and the message shows
    // an empty type.
    const QStringRef triggerOn = attributes.value(QLatin1String("trigger_on"));
    if (!triggerTypeOf(triggerOn, terminal.triggerOn))
        reader.raiseError(trTriggers("Unrecognized trigger type %1").arg(triggerOn.toString()));
    terminal.define = attributes.value(QLatin1String("define")).toString();
    // A terminal's children are ignored; skipping them returns control to the list loop.
    reader.skipCurrentElement();
    return terminal;
}

std::vector<KvHwTriggerTerminal> readInputs(QXmlStreamReader &reader)
{
    std::vector<KvHwTriggerTerminal> inputs;
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("Input"))
            inputs.push_back(readTerminal(reader, numberAttribute(reader.attributes(), "number")));
        else
            reader.skipCurrentElement();
    }
    return inputs;
}

std::vector<KvHwTriggerTerminal> readOutput(QXmlStreamReader &reader)
{
    // Read before the children: for Output number="2" with three Targets, all three terminals get
    // number 2.
    const int number = numberAttribute(reader.attributes(), "number");
    std::vector<KvHwTriggerTerminal> targets;
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("Target"))
            targets.push_back(readTerminal(reader, number));
        else
            reader.skipCurrentElement();
    }
    // An Output with no Target children still yields an empty list, and readOutputs pushes it.
    return targets;
}

// Outputs are kept in file order; their "number" attributes do not decide their place in this
// vector.
std::vector<std::vector<KvHwTriggerTerminal>> readOutputs(QXmlStreamReader &reader)
{
    std::vector<std::vector<KvHwTriggerTerminal>> outputs;
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("Output"))
            outputs.push_back(readOutput(reader));
        else
            reader.skipCurrentElement();
    }
    return outputs;
}

KvHwTriggerGroup readGroup(QXmlStreamReader &reader)
{
    const QXmlStreamAttributes attributes = reader.attributes();
    KvHwTriggerGroup group;
    const QStringRef type = attributes.value(QLatin1String("type"));
    // An unknown group type raises, but the group is still read in full and appended with its type
    // unchanged.
    if (!groupTypeOf(type, group.type))
        reader.raiseError(trTriggers("Unrecognized trigger group type %1").arg(type.toString()));
    group.name = attributes.value(QLatin1String("name")).toString();
    group.number = numberAttribute(attributes, "number");
    // A second "Inputs" or "Outputs" replaces the first.
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("Inputs"))
            group.inputs = readInputs(reader);
        else if (reader.name() == QLatin1String("Outputs"))
            group.outputs = readOutputs(reader);
        else
            reader.skipCurrentElement();
    }
    return group;
}

// Groups are appended in file order, with no check for repeated names or numbers.
void readTriggersBody(QXmlStreamReader &reader, KvHwTriggers &record, const QString &)
{
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("TriggerGroup"))
            record.groups.push_back(readGroup(reader));
        else
            reader.skipCurrentElement();
    }
}

// Built once, on the first call, and shared by every read after that.
const xml_utils::KvXmlDocumentKind &triggersKind()
{
    static const xml_utils::KvXmlDocumentKind kind = [] {
        xml_utils::KvXmlDocumentKind k;
        k.schemaResource = QStringLiteral(":/dtd/kvdatatriggers_v1.xsd");
        k.rootElement = QStringLiteral("TriggerLayout");
        k.unknownRoot = xml_utils::KvUnknownElement::Refuse;
        k.contentLoader = readDataFileContent;
        return k;
    }();
    return kind;
}

} // namespace

// Schema checking, loading and the root-element check happen inside readXmlDocument according to
// triggersKind().
KvResultOrError<std::shared_ptr<KvHwTriggers>> readTriggers(const QString &path, bool validate)
{
    return xml_utils::readXmlDocument<KvHwTriggers>(path, validate, triggersKind(),
                                                    readTriggersBody);
}

} // namespace devicedb
} // namespace config_toolkit
} // namespace orvo
