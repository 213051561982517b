/*
 * Converts the engine's personalities, templates, parameters, options and constraints into the
 * records the editor displays. toIpcPersonality walks a personality's parameter order and hands
 * each parameter to toIpcParams. That sends a mux to muxArmRecords and anything else to
 * plainParamRecord, and both fill choices through toIpcParamChoices and toIpcParamChoice.
 * Parameter subclasses are recognised with qobject_cast and constraint subclasses with
 * dynamic_cast. A record's kind-specific fields are filled only when that cast succeeds.
 */
#include "KvBackendPersonalityRecords.h"

#include "KvBackendResults.h"

#include "config_toolkit/parameters/KvConstraintChoice.h"
#include "config_toolkit/parameters/KvConstraintRange.h"
#include "config_toolkit/parameters/KvParam.h"
#include "config_toolkit/parameters/KvParamChoice.h"
#include "config_toolkit/parameters/KvParamCustom.h"
#include "config_toolkit/parameters/KvParamDoc.h"
#include "config_toolkit/parameters/KvParamMux.h"
#include "config_toolkit/parameters/KvParamMuxArm.h"
#include "config_toolkit/parameters/KvParamRange.h"
#include "config_toolkit/parameters/KvParamSignal.h"
#include "config_toolkit/personalities/KvPersonality.h"
#include "config_toolkit/personalities/KvPersonalityTemplateData.h"

namespace orvo {
namespace config_toolkit {
namespace ipc {
namespace impl {

using parameters::KvParamType;

namespace {

// A mux crosses as its arms: each arm is a signal of its own to the editor,
// all sharing the mux's options and its editable flag.
std::vector<ipc::KvParam> muxArmRecords(const parameters::KvParamMux &mux)
{
    std::vector<ipc::KvParam> records;
    // A mux without arms yields no records at all, so it disappears from the personality's
    // parameter list.
    if (mux.arms().empty())
        return records;
    // The arm options are converted once and copied into every arm, since all arms offer the same
    // choices.
    const std::vector<ipc::KvParamChoice> choices = toIpcParamChoices(mux.armOptions(true));
    const std::string muxId = toUtf8(mux.id());
    records.reserve(mux.arms().size());
    for (const std::unique_ptr<parameters::KvParamMuxArm> &arm : mux.arms()) {
        ipc::KvParam record;
        // Arm ids come from the mux id and the arm's index. Example: mux "pinmux" with an arm of
        // index 2 gives "pinmux#MUX#2".
        record.id = muxId + "#MUX#" + std::to_string(arm->index());
        record.displayName = toUtf8(arm->name());
        // An arm with no group of its own is shown in the mux's group.
        record.group = toUtf8(arm->group().isEmpty() ? mux.group() : arm->group());
        record.desc = toUtf8(arm->description());
        record.value = toUtf8(arm->value());
        record.visible = arm->isVisible();
        // Editability comes from the mux, not the arm, so all arms of one mux are editable or none
        // are.
        record.editable = mux.isEditable();
        record.inSummary = arm->isInSummary();
        record.type = ipc::KvParamType::SIGNAL;
        record.choices = choices;
        record.__set_multiSelect(false);
        record.__set_emptyAllowed(arm->canBeEmpty());
        records.push_back(std::move(record));
    }
    return records;
}

ipc::KvParam plainParamRecord(const parameters::KvParam &param)
{
    ipc::KvParam record;
    const KvParamType kind = param.type();
    record.id = toUtf8(param.id());
    record.displayName = toUtf8(param.displayName());
    record.group = toUtf8(param.group());
    record.desc = toUtf8(param.description());
    record.value = toUtf8(param.value());
    record.visible = param.isVisible();
    // A documentation link is always followable, whatever its template says.
    record.editable = kind == KvParamType::DOC ? true : param.isEditable();
    record.inSummary = param.isInSummary();
    record.type = toIpcParamType(static_cast<int>(kind));

    // Both flags are set false first, so every record carries them with their isset flags raised.
    // The casts below overwrite them only for the kinds that have them.
    record.__set_multiSelect(false);
    record.__set_emptyAllowed(false);
    if (kind == KvParamType::CHOICE || kind == KvParamType::SIGNAL || kind == KvParamType::BLOCK) {
        // If the object is not a KvParamChoice despite its kind, the record keeps no choices and
        // multiSelect stays false.
        if (const auto *choice = qobject_cast<const parameters::KvParamChoice *>(&param)) {
            record.__set_multiSelect(choice->isMultiSelect());
            record.choices = toIpcParamChoices(choice->options());
        }
    }
    // Tested whatever the kind, so a signal object gets its empty-allowed flag regardless of what
    // type() reports.
    if (const auto *signal = qobject_cast<const parameters::KvParamSignal *>(&param))
        record.__set_emptyAllowed(signal->canBeEmpty());

    if (kind == KvParamType::RANGE) {
        if (const auto *range = qobject_cast<const parameters::KvParamRange *>(&param)) {
            ipc::KvParamRange limits;
            limits.minimum = range->minimum();
            limits.maximum = range->maximum();
            // The engine's resolution becomes the editor's step size.
            limits.increment = range->resolution();
            record.__set_range(limits);
        }
    } else if (kind == KvParamType::CUSTOM) {
        if (const auto *custom = qobject_cast<const parameters::KvParamCustom *>(&param)) {
            // The tool is started from a path and an argument list; the
            // arguments cross one by one so that none is ever re-split.
            ipc::KvCustomToolInfo tool;
            tool.path = toUtf8(custom->path());
            tool.modal = custom->isModal();
            for (const QString &argument : custom->arguments())
                tool.cmdArgs.push_back(toUtf8(argument));
            // The customTool field and its flag are set only when the cast succeeds. A CUSTOM
            // record whose object is not a KvParamCustom carries no tool.
            record.__set_customTool(tool);
        }
    } else if (kind == KvParamType::DOC) {
        if (const auto *doc = qobject_cast<const parameters::KvParamDoc *>(&param))
            record.__set_linkText(toUtf8(doc->linkText()));
    }
    return record;
}

} // namespace

ipc::KvPersonalityTemplate
toIpcPersonalityTemplate(const personalities::KvPersonalityTemplateData &personalityTemplate)
{
    ipc::KvPersonalityTemplate record;
    record.id = toUtf8(personalityTemplate.key());
    record.displayName = toUtf8(personalityTemplate.name());
    record.version = toUtf8(personalityTemplate.version().toString(true));
    record.displayPath = toUtf8(personalityTemplate.path());
    return record;
}

ipc::KvPersonality toIpcPersonality(const personalities::KvPersonality &personality,
                                    bool withParameters)
{
    ipc::KvPersonality record;
    record.id = toUtf8(personality.id());
    record.locationId = toUtf8(personality.location());
    // A personality without a template keeps a default-constructed templateData.
    if (personality.personalityTemplate())
        record.templateData = toIpcPersonalityTemplate(*personality.personalityTemplate());
    if (withParameters) {
        const personalities::KvPersonality::ParamTable &params = personality.params();
        // Reserved for one record per parameter; a mux with several arms grows the vector past
        // that.
        record.parameters.reserve(params.size());
        for (const QString &id : personality.paramOrder()) {
            const auto found = params.find(id);
            // An id in the order with no table entry, or with a null entry, is skipped rather than
            // failing the whole personality.
            if (found == params.end() || !found->second)
                continue;
            // A mux returns several records, so they are moved onto the end as a block, keeping
            // arm order.
            std::vector<ipc::KvParam> converted = toIpcParams(*found->second);
            record.parameters.insert(record.parameters.end(),
                                     std::make_move_iterator(converted.begin()),
                                     std::make_move_iterator(converted.end()));
        }
    }
    // These names and the lock reason are filled with or without parameters.
    record.defaultName = toUtf8(personality.defaultName());
    record.identifierName = toUtf8(personality.identifierName());
    record.lockReason = toUtf8(personality.lockReason());
    return record;
}

ipc::KvParamType::type toIpcParamType(int engineKind)
{
    // Engine kinds without a case here fall back to STRING, MUX included. toIpcParams sends a mux
    // here only when its object is not a KvParamMux.
    switch (static_cast<KvParamType>(engineKind)) {
    case KvParamType::BOOL:
        return ipc::KvParamType::BOOLEAN;
    case KvParamType::RANGE:
        return ipc::KvParamType::NUMERIC;
    case KvParamType::CHOICE:
        return ipc::KvParamType::CHOICE;
    case KvParamType::SIGNAL:
        return ipc::KvParamType::SIGNAL;
    case KvParamType::CUSTOM:
        return ipc::KvParamType::CUSTOM_TOOL;
    case KvParamType::DOC:
        return ipc::KvParamType::DOC;
    case KvParamType::BLOCK:
        return ipc::KvParamType::BLOCK;
    default:
        return ipc::KvParamType::STRING;
    }
}

boost::optional<ipc::KvParamChoiceGuidance::type> toIpcChoiceGuidance(int guidance)
{
    // Trace: 0 gives PREFERRED, 1 VALID, 3 no guidance, and every other value, 2 included,
    // CONSTRAINED.
    switch (guidance) {
    case 0:
        return ipc::KvParamChoiceGuidance::PREFERRED;
    case 1:
        return ipc::KvParamChoiceGuidance::VALID;
    case 3:
        return boost::none;
    default:
        return ipc::KvParamChoiceGuidance::CONSTRAINED;
    }
}

ipc::KvParamChoice toIpcParamChoice(const parameters::KvParamOption &option)
{
    ipc::KvParamChoice record;
    record.id = toUtf8(option.value);
    record.displayName = toUtf8(option.displayName);
    record.visible = option.visible;
    // The guidance field and its flag are set only when there is guidance, so code 3 leaves the
    // record's flag clear.
    if (const auto guidance = toIpcChoiceGuidance(option.guidance))
        record.__set_guidance(*guidance);
    return record;
}

std::vector<ipc::KvParamChoice> toIpcParamChoices(const parameters::KvParamOptions &options)
{
    std::vector<ipc::KvParamChoice> records;
    records.reserve(options.order.size());
    for (const QString &value : options.order) {
        // A value listed in the order with no table entry is dropped, so the result can be shorter
        // than the order.
        if (const parameters::KvParamOption *option = options.find(value))
            records.push_back(toIpcParamChoice(*option));
    }
    return records;
}

std::vector<ipc::KvParam> toIpcParams(const parameters::KvParam &param)
{
    if (param.type() == KvParamType::MUX) {
        // A MUX whose object is not a KvParamMux is converted as one plain record instead.
        if (const auto *mux = qobject_cast<const parameters::KvParamMux *>(&param))
            return muxArmRecords(*mux);
    }
    return { plainParamRecord(param) };
}

ipc::KvConstraint toIpcConstraint(const validation::KvConstraintBase &constraint)
{
    ipc::KvConstraint record;
    record.paramName = toUtf8(constraint.paramId());
    record.targetLocationId = toUtf8(constraint.targetLocation());
    record.failureMessage = toUtf8(constraint.failureMessage());
    // Choice is tried before range. A constraint of neither class is UNRESTRICTED, with no values
    // and no range set.
    if (const auto *choice = dynamic_cast<const validation::KvConstraintChoice *>(&constraint)) {
        record.type = ipc::KvConstraintType::CHOICE;
        // Allowed values keep the order values() gives them.
        for (const QString &value : choice->values())
            record.constraintEnum.push_back(toUtf8(value));
    } else if (const auto *range =
                   dynamic_cast<const validation::KvConstraintRange *>(&constraint)) {
        record.type = ipc::KvConstraintType::RANGE;
        ipc::KvRangeConstraint limits;
        limits.minimum = range->min();
        limits.maximum = range->max();
        record.__set_constraintRange(limits);
    } else {
        record.type = ipc::KvConstraintType::UNRESTRICTED;
    }
    return record;
}

} // namespace impl
} // namespace ipc
} // namespace config_toolkit
} // namespace orvo
