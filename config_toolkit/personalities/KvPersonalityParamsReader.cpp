/*
 * Turns the parameter section of a personality template into KvParamTemplate objects.
 * readPersonalityParameters walks the children, recursing into Repeat groups and dispatching each
 * known Param element to its readParam* reader. Each reader takes the attributes from the start
 * tag, then either skips the element or walks its children (entries, args, arms, constraints), so
 * every reader leaves the stream on its element's end tag. readParamConstraint gathers the Fixed,
 * Range and Choice templates of each Parameter child of a Constraint. Small helpers turn absent
 * attributes into empty texts, "false", schema defaults or a zero count.
 */
#include "KvPersonalityParamsReader.h"

#include "KvRepeatExpansion.h"

#include "config_toolkit/parameters/KvParamConstraintTemplateChoice.h"
#include "config_toolkit/xml_utils/KvXmlUtils.h"

namespace orvo {
namespace config_toolkit {
namespace personalities {

using parameters::KvParamTemplate;

namespace {

QString paramsReaderText(const QXmlStreamReader &reader, const char *name)
{
    // An absent attribute gives an empty string.
    return reader.attributes().value(QLatin1String(name)).toString();
}

// Optional texts whose absence (or emptiness) means "false".
QString paramsReaderTextOrFalse(const QXmlStreamReader &reader, const char *name)
{
    // Used for inSummary and requirePreferred; e.g. requirePreferred="" and a missing
    // requirePreferred both give "false".
    const QString text = paramsReaderText(reader, name);
    return text.isEmpty() ? QStringLiteral("false") : text;
}

// Schema booleans: empty gives the element's schema default.
bool paramsReaderFlag(const QXmlStreamReader &reader, const char *name, bool schemaDefault)
{
    const QString text = paramsReaderText(reader, name);
    // The default differs by element: an absent multiSelect is false on ParamChoice and true on
    // ParamSignal; any non-empty text is judged by xml_utils::isTrueText.
    return text.isEmpty() ? schemaDefault : xml_utils::isTrueText(text);
}

// A repetition count: base 10, 0 (no repetition) when absent or not a number.
int paramsReaderCount(const QXmlStreamReader &reader, const char *name)
{
    return paramsReaderText(reader, name).toInt(nullptr, 10);
}

// The eight texts every parameter template starts with.
struct ParamsReaderCommon
{
    QString id;
    QString name;
    QString group;
    QString desc;
    QString defaultValue;
    QString visible;
    QString editable;
    QString inSummary;
};

ParamsReaderCommon paramsReaderCommon(const QXmlStreamReader &reader)
{
    // Only inSummary gets a default; an absent default, visible or editable stays an empty text.
    return { paramsReaderText(reader, "id"),       paramsReaderText(reader, "name"),
             paramsReaderText(reader, "group"),    paramsReaderText(reader, "desc"),
             paramsReaderText(reader, "default"),  paramsReaderText(reader, "visible"),
             paramsReaderText(reader, "editable"), paramsReaderTextOrFalse(reader, "inSummary") };
}

// Elements a reader does not know are skipped whole. Stepping into them
// instead would end the enclosing loop on their end tag: the rest of the
// section would be dropped and the caller would resume inside it.

// The "Constraint" children of a signal or block parameter.
std::vector<validation::KvConstraintTemplate> paramsReaderConstraints(QXmlStreamReader &reader)
{
    std::vector<validation::KvConstraintTemplate> constraints;
    // Ends on the parent's end tag, which the signal and block readers rely on instead of
    // skipping.
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("Constraint"))
            constraints.push_back(readParamConstraint(reader));
        else
            reader.skipCurrentElement();
    }
    return constraints;
}

std::unique_ptr<validation::KvParamConstraintTemplate>
paramsReaderChoiceConstraint(QXmlStreamReader &reader, const QString &id,
                             std::optional<int> severity, const QString &reason,
                             const QString &valid)
{
    std::vector<QString> options;
    // Option values keep their file order; the loop ends on the Choice end tag, so the caller does
    // not skip afterwards.
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("Option"))
            options.push_back(paramsReaderText(reader, "value"));
        reader.skipCurrentElement();
    }
    return std::make_unique<validation::KvParamConstraintTemplateChoice>(id, severity, reason,
                                                                         valid, std::move(options));
}

// The constraint templates of one "Parameter" of a "Constraint".
void paramsReaderConstraintParameter(
    QXmlStreamReader &reader,
    std::vector<std::unique_ptr<validation::KvParamConstraintTemplate>> &made)
{
    // These four texts are shared by every template this Parameter produces.
    const QString id = paramsReaderText(reader, "id");
    const std::optional<int> severity =
        validation::parseConstraintSeverity(paramsReaderText(reader, "severity"));
    const QString reason = paramsReaderText(reader, "reason");
    QString valid = paramsReaderText(reader, "valid");
    // An empty or absent valid becomes "true" here, unlike the valid of readParamConstraint, which
    // stays as read.
    if (valid.isEmpty())
        valid = QStringLiteral("true");
    // Each Fixed, Range or Choice child adds one template, so a Parameter with a Fixed and a Range
    // yields two.
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("Fixed")) {
            made.push_back(std::make_unique<validation::KvParamConstraintTemplateFixed>(
                id, severity, reason, valid, paramsReaderText(reader, "value")));
            reader.skipCurrentElement();
        } else if (reader.name() == QLatin1String("Range")) {
            made.push_back(std::make_unique<validation::KvParamConstraintTemplateRange>(
                id, severity, reason, valid, paramsReaderText(reader, "min"),
                paramsReaderText(reader, "max"), paramsReaderText(reader, "preferred")));
            reader.skipCurrentElement();
        } else if (reader.name() == QLatin1String("Choice")) {
            // No skip follows, because paramsReaderChoiceConstraint already walked to the Choice
            // end tag.
            made.push_back(paramsReaderChoiceConstraint(reader, id, severity, reason, valid));
        } else {
            reader.skipCurrentElement();
        }
    }
}

std::unique_ptr<KvParamTemplate> paramsReaderElement(QXmlStreamReader &reader)
{
    // A name not listed returns null without moving the reader, and readPersonalityParameters then
    // skips the element; each reader called here leaves the stream on its element's end tag.
    const QStringRef name = reader.name();
    if (name == QLatin1String("ParamBool"))
        return readParamBool(reader);
    if (name == QLatin1String("ParamString"))
        return readParamString(reader);
    if (name == QLatin1String("ParamRange"))
        return readParamRange(reader);
    if (name == QLatin1String("ParamDoc"))
        return readParamDoc(reader);
    if (name == QLatin1String("ParamChoice"))
        return readParamChoice(reader);
    if (name == QLatin1String("ParamCustom"))
        return readParamCustom(reader);
    if (name == QLatin1String("ParamSignal"))
        return readParamSignal(reader);
    if (name == QLatin1String("ParamBlock"))
        return readParamBlock(reader);
    if (name == QLatin1String("ParamMux"))
        return readParamMux(reader);
    return nullptr;
}

} // namespace

std::vector<std::unique_ptr<KvParamTemplate>> readPersonalityParameters(QXmlStreamReader &reader)
{
    std::vector<std::unique_ptr<KvParamTemplate>> templates;
    // Ends on the end tag of the enclosing element: the section itself, or a Repeat when called
    // recursively.
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("Repeat")) {
            // The count is read before recursing, because afterwards the reader sits on the Repeat
            // end tag with no attributes.
            const int count = paramsReaderCount(reader, "count");
            // The recursive call reads the whole Repeat body with nested Repeats already expanded,
            // and expandRepeatGroup then expands that group as one unit.
            std::vector<std::unique_ptr<KvParamTemplate>> group = readPersonalityParameters(reader);
            for (auto &made : expandRepeatGroup(group, count))
                templates.push_back(std::move(made));
        } else if (std::unique_ptr<KvParamTemplate> made = paramsReaderElement(reader)) {
            templates.push_back(std::move(made));
        } else {
            // Unknown elements are skipped whole, so the loop continues with the next sibling.
            reader.skipCurrentElement();
        }
    }
    return templates;
}

std::unique_ptr<parameters::KvParamTemplateBool> readParamBool(QXmlStreamReader &reader)
{
    const ParamsReaderCommon c = paramsReaderCommon(reader);
    // Boolean and string parameters carry only the common texts, so the element is skipped right
    // after reading them.
    reader.skipCurrentElement();
    return std::make_unique<parameters::KvParamTemplateBool>(
        c.id, c.name, c.group, c.desc, c.defaultValue, c.visible, c.editable, c.inSummary);
}

std::unique_ptr<parameters::KvParamTemplateString> readParamString(QXmlStreamReader &reader)
{
    const ParamsReaderCommon c = paramsReaderCommon(reader);
    reader.skipCurrentElement();
    return std::make_unique<parameters::KvParamTemplateString>(
        c.id, c.name, c.group, c.desc, c.defaultValue, c.visible, c.editable, c.inSummary);
}

std::unique_ptr<parameters::KvParamTemplateRange> readParamRange(QXmlStreamReader &reader)
{
    const ParamsReaderCommon c = paramsReaderCommon(reader);
    // The bounds and resolution stay texts; nothing in this reader parses them as numbers.
    const QString min = paramsReaderText(reader, "min");
    const QString max = paramsReaderText(reader, "max");
    const QString resolution = paramsReaderText(reader, "resolution");
    reader.skipCurrentElement();
    return std::make_unique<parameters::KvParamTemplateRange>(c.id, c.name, c.group, c.desc,
                                                              c.defaultValue, c.visible, c.editable,
                                                              c.inSummary, min, max, resolution);
}

std::unique_ptr<parameters::KvParamTemplateDoc> readParamDoc(QXmlStreamReader &reader)
{
    const ParamsReaderCommon c = paramsReaderCommon(reader);
    const QString linkText = paramsReaderText(reader, "linkText");
    reader.skipCurrentElement();
    // Unlike the other readers of common texts, this one does not pass the editable text on.
    return std::make_unique<parameters::KvParamTemplateDoc>(
        c.id, c.name, c.group, c.desc, c.defaultValue, c.visible, c.inSummary, linkText);
}

std::unique_ptr<parameters::KvParamTemplateChoice> readParamChoice(QXmlStreamReader &reader)
{
    const ParamsReaderCommon c = paramsReaderCommon(reader);
    // An absent or empty multiSelect means a single choice.
    const bool multiSelect = paramsReaderFlag(reader, "multiSelect", false);
    std::vector<parameters::KvParamChoiceEntry> entries;
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("Entry")) {
            const parameters::KvParamChoiceEntry entry { paramsReaderText(reader, "value"),
                                                         paramsReaderText(reader, "name"),
                                                         paramsReaderText(reader, "visible") };
            // Each Entry is expanded by its own repeatCount, and its copies stay together in entry
            // order.
            for (auto &made : expandRepeat(entry, paramsReaderCount(reader, "repeatCount")))
                entries.push_back(std::move(made));
        }
        // Runs after every child, Entry included, once its attributes are read, so the loop steps
        // to the next sibling.
        reader.skipCurrentElement();
    }
    return std::make_unique<parameters::KvParamTemplateChoice>(
        c.id, c.name, c.group, c.desc, c.defaultValue, c.visible, c.editable, c.inSummary,
        multiSelect, std::move(entries));
}

std::unique_ptr<parameters::KvParamTemplateCustom> readParamCustom(QXmlStreamReader &reader)
{
    const ParamsReaderCommon c = paramsReaderCommon(reader);
    const QString path = paramsReaderText(reader, "path");
    const QString modal = paramsReaderText(reader, "modal");
    std::vector<QString> args;
    while (reader.readNextStartElement()) {
        // Arg values keep file order; other children are skipped.
        if (reader.name() == QLatin1String("Arg"))
            args.push_back(paramsReaderText(reader, "value"));
        reader.skipCurrentElement();
    }
    return std::make_unique<parameters::KvParamTemplateCustom>(
        c.id, c.name, c.group, c.desc, c.defaultValue, c.visible, c.editable, c.inSummary, path,
        modal, std::move(args));
}

std::unique_ptr<parameters::KvParamTemplateSignal> readParamSignal(QXmlStreamReader &reader)
{
    // A signal parameter is identified by its port attribute and reads no id, default or editable
    // text.
    const QString port = paramsReaderText(reader, "port");
    const QString name = paramsReaderText(reader, "name");
    const QString group = paramsReaderText(reader, "group");
    const QString desc = paramsReaderText(reader, "desc");
    const QString visible = paramsReaderText(reader, "visible");
    const QString inSummary = paramsReaderTextOrFalse(reader, "inSummary");
    const QString canBeEmpty = paramsReaderText(reader, "canBeEmpty");
    const QString allowedIp = paramsReaderText(reader, "allowedIp");
    const QString requirePreferred = paramsReaderTextOrFalse(reader, "requirePreferred");
    const bool multiSelect = paramsReaderFlag(reader, "multiSelect", true);
    const bool isDependency = paramsReaderFlag(reader, "isDependency", false);
    // Reads the Constraint children up to the signal's end tag, so no skip follows.
    std::vector<validation::KvConstraintTemplate> constraints = paramsReaderConstraints(reader);
    return std::make_unique<parameters::KvParamTemplateSignal>(
        port, name, group, desc, visible, inSummary, canBeEmpty, allowedIp, requirePreferred,
        multiSelect, isDependency, std::move(constraints));
}

std::unique_ptr<parameters::KvParamTemplateBlock> readParamBlock(QXmlStreamReader &reader)
{
    // Unlike a signal, a block parameter reads an id and a blockType; like a signal, it has no
    // default or editable text.
    const QString id = paramsReaderText(reader, "id");
    const QString name = paramsReaderText(reader, "name");
    const QString group = paramsReaderText(reader, "group");
    const QString desc = paramsReaderText(reader, "desc");
    const QString visible = paramsReaderText(reader, "visible");
    const QString inSummary = paramsReaderTextOrFalse(reader, "inSummary");
    const QString blockType = paramsReaderText(reader, "blockType");
    const QString canBeEmpty = paramsReaderText(reader, "canBeEmpty");
    // As for signals, the constraint loop leaves the reader on the block's end tag.
    std::vector<validation::KvConstraintTemplate> constraints = paramsReaderConstraints(reader);
    return std::make_unique<parameters::KvParamTemplateBlock>(
        id, name, group, desc, visible, inSummary, blockType, canBeEmpty, std::move(constraints));
}

std::unique_ptr<parameters::KvParamTemplateMux> readParamMux(QXmlStreamReader &reader)
{
    const QString id = paramsReaderText(reader, "id");
    const QString name = paramsReaderText(reader, "name");
    const QString group = paramsReaderText(reader, "group");
    const QString allowedIp = paramsReaderText(reader, "allowedIp");
    const QString requirePreferred = paramsReaderTextOrFalse(reader, "requirePreferred");
    std::vector<QString> commons;
    std::vector<parameters::KvParamMuxArmTemplate> arms;
    while (reader.readNextStartElement()) {
        // Common children give port texts and Arm children give arm templates, each expanded by
        // its repeatCount; other children are passed over by the skip at the end of the loop.
        if (reader.name() == QLatin1String("Common")) {
            commons.push_back(paramsReaderText(reader, "port"));
        } else if (reader.name() == QLatin1String("Arm")) {
            const parameters::KvParamMuxArmTemplate arm { paramsReaderText(reader, "name"),
                                                          paramsReaderText(reader, "desc"),
                                                          paramsReaderText(reader, "group"),
                                                          paramsReaderText(reader, "visible"),
                                                          paramsReaderTextOrFalse(reader,
                                                                                  "inSummary"),
                                                          paramsReaderText(reader, "canBeEmpty") };
            for (auto &made : expandRepeat(arm, paramsReaderCount(reader, "repeatCount")))
                arms.push_back(std::move(made));
        }
        reader.skipCurrentElement();
    }
    return std::make_unique<parameters::KvParamTemplateMux>(
        id, name, group, std::move(commons), std::move(arms), allowedIp, requirePreferred);
}

validation::KvConstraintTemplate readParamConstraint(QXmlStreamReader &reader)
{
    // The type text is parsed here, while targetLocation and valid stay unevaluated texts.
    const validation::KvConstraintType type =
        validation::parseConstraintType(paramsReaderText(reader, "type"));
    const QString targetLocation = paramsReaderText(reader, "targetLocation");
    const QString valid = paramsReaderText(reader, "valid");
    std::vector<std::unique_ptr<validation::KvParamConstraintTemplate>> made;
    while (reader.readNextStartElement()) {
        // Each Parameter may add several templates to made, all kept in file order.
        if (reader.name() == QLatin1String("Parameter"))
            paramsReaderConstraintParameter(reader, made);
        else
            reader.skipCurrentElement();
    }
    return validation::KvConstraintTemplate(type, targetLocation, valid, std::move(made));
}

} // namespace personalities
} // namespace config_toolkit
} // namespace orvo
