/*
 * Expands repeated template elements into numbered copies while bounding what the copies cost.
 * Each expandRepeat overload and expandRepeatGroup follow one path. A count of 0 or less returns
 * the item unchanged. Otherwise chargeRepeat checks count times the weight of one copy against
 * kMaxRepeatedItems before anything is copied, and each copy is then built by passing its texts
 * through substituteIndex, which charges their length to the character limit and puts the copy's
 * index in place of the placeholder. Two thread-local pointers hold the shared state: the
 * innermost live KvRepeatBudget and the innermost RepeatPlaceholderMemo. Constructors push them
 * and destructors pop them, so both must nest like a stack on one thread.
 */
#include "KvRepeatExpansion.h"

#include "config_toolkit/parameters/KvParamConstraintTemplateChoice.h"
#include "config_toolkit/parameters/KvParamTemplateBlock.h"
#include "config_toolkit/parameters/KvParamTemplateBool.h"
#include "config_toolkit/parameters/KvParamTemplateCustom.h"
#include "config_toolkit/parameters/KvParamTemplateDoc.h"
#include "config_toolkit/parameters/KvParamTemplateRange.h"
#include "config_toolkit/parameters/KvParamTemplateSignal.h"
#include "config_toolkit/parameters/KvParamTemplateString.h"
#include "config_toolkit/xml_utils/KvXmlParseException.h"

#include <QCoreApplication>

#include <map>
#include <optional>
#include <tuple>

namespace orvo {
namespace config_toolkit {
namespace personalities {

using namespace parameters;
using validation::KvConstraintTemplate;
using validation::KvParamConstraintTemplate;
using validation::KvParamConstraintTemplateChoice;
using validation::KvParamConstraintTemplateFixed;
using validation::KvParamConstraintTemplateRange;

namespace {

// The innermost live KvRepeatBudget on this thread, or null when no budget is open.
// KvRepeatBudget's constructor and destructor set and restore it, and substituteIndex and
// chargeRepeat read it.
thread_local KvRepeatBudget *repeatExpansionCurrentBudget = nullptr;

// Where the placeholder starts in the text, left to right, occurrences not
// overlapping (the order and the rule of a replace-all).
std::vector<int> placeholderPositionsIn(const QString &text, const QString &placeholder)
{
    // Each search resumes just past the previous match, so matches never overlap. For example,
    // "$idx$idx" gives 0 and 4, and "###" searched for "##" gives only 0. The placeholder must not
    // be empty, because an empty one would be found again at the same position; substituteIndex
    // returns before calling this in that case.
    std::vector<int> positions;
    for (int at = text.indexOf(placeholder, 0, Qt::CaseSensitive); at >= 0;
         at = text.indexOf(placeholder, at + placeholder.size(), Qt::CaseSensitive))
        positions.push_back(at);
    return positions;
}

// The placeholder positions of the long texts one expansion goes through,
// found once for all its copies: a long text without the placeholder would
// otherwise be searched again for every copy. Short texts are searched each
// time, which costs no more than the characters the budget charges for them.
class RepeatPlaceholderMemo;
// The innermost live memo on this thread, or null outside an expansion. RepeatPlaceholderMemo's
// constructor and destructor push and pop it the same way the budget pointer is handled.
thread_local RepeatPlaceholderMemo *repeatPlaceholderCurrentMemo = nullptr;

class RepeatPlaceholderMemo
{
public:
    // Texts shorter than this are searched on every call instead of being cached.
    static constexpr int minLength = 256;

    // Becomes the current memo and remembers the outer one, so a nested expansion gets its own
    // cache and the outer memo is current again once the nested one is destroyed.
    RepeatPlaceholderMemo() : m_previous(repeatPlaceholderCurrentMemo)
    {
        repeatPlaceholderCurrentMemo = this;
    }
    ~RepeatPlaceholderMemo() { repeatPlaceholderCurrentMemo = m_previous; }
    RepeatPlaceholderMemo(const RepeatPlaceholderMemo &) = delete;
    RepeatPlaceholderMemo &operator=(const RepeatPlaceholderMemo &) = delete;

    // Keyed by the text's data: the copies of one item share it. The entry
    // keeps the text, so that its data cannot be freed and given to another
    // text while the memo lives.
    const std::vector<int> &positions(const QString &text, const QString &placeholder)
    {
        // The data pointer identifies the text. Size and placeholder are part of the key so that
        // one text searched for "$idx" and for "##" gets separate entries.
        const Key key { quintptr(text.constData()), text.size(), placeholder };
        // The text is searched only on a miss. References into a std::map stay valid when later
        // entries are inserted, so the returned vector is not invalidated by later lookups.
        auto it = m_entries.find(key);
        if (it == m_entries.end())
            it = m_entries.emplace(key, Entry { text, placeholderPositionsIn(text, placeholder) })
                     .first;
        return it->second.positions;
    }

private:
    using Key = std::tuple<quintptr, int, QString>;
    struct Entry
    {
        // Holding a copy of the text keeps its data alive, so the pointer in the key cannot be
        // reused by another text while the memo exists.
        QString text;
        std::vector<int> positions;
    };
    std::map<Key, Entry> m_entries;
    // The memo that was current before this one; the destructor restores it.
    RepeatPlaceholderMemo *m_previous;
};

// Applies substitution to every text of a list.
template<typename List>
List repeatExpansionSubstituteAll(const List &texts, int index, const QString &placeholder)
{
    // Every element goes through substituteIndex, so each one is charged to the character budget
    // separately, even when it holds no placeholder.
    List result;
    for (const QString &text : texts)
        result.push_back(substituteIndex(text, index, placeholder));
    return result;
}

// The common rule: count copies built by `copy(i)`, or the item once.
template<typename T, typename Copy>
std::vector<T> repeatExpansionExpand(const T &item, int count, const char *element,
                                     qint64 itemsPerCopy, Copy copy)
{
    std::vector<T> result;
    // A count of 0 or less returns the original item with its placeholders intact and charges
    // nothing.
    if (count <= 0) {
        result.push_back(item);
        return result;
    }
    // Called before any copy is made, so an oversized count throws before memory is reserved.
    // Passing the check also means count is at most kMaxRepeatedItems, which bounds the reserve
    // below.
    chargeRepeat(QString::fromLatin1(element), count, itemsPerCopy);
    // Outside a file's budget the expansion still bounds the characters its
    // substituted copies take.
    std::optional<KvRepeatBudget> standalone;
    // The standalone budget is created after the item charge, so its item count stays 0 and it
    // only limits the characters of this one expansion. It is destroyed when the function returns.
    if (!repeatExpansionCurrentBudget)
        standalone.emplace();
    // Destroyed before the standalone budget because it was declared later, so both thread-local
    // pointers are restored in the right order.
    RepeatPlaceholderMemo memo;
    result.reserve(static_cast<std::size_t>(count));
    // Copies are built in index order, 0 to count-1, and the result vector follows that order.
    for (int i = 0; i < count; ++i)
        result.push_back(copy(i));
    return result;
}

// Shorthand for substituting the "$idx" placeholder, which every expansion except structure
// members uses.
QString repeatExpansionIdx(const QString &text, int index)
{
    return substituteIndex(text, index, repeatIndexPlaceholder());
}

// The items one copy of a constraint template holds.
qint64 repeatExpansionConstraintWeight(const KvConstraintTemplate &constraint)
{
    // One for the constraint itself, one for each parameter constraint, plus the options of each
    // choice. For example, a fixed constraint and a choice with 3 options give 1 + 1 + 1 + 3 = 6.
    qint64 weight = 1;
    for (const auto &param : constraint.paramTemplates()) {
        weight += 1;
        if (const auto *choice = dynamic_cast<const KvParamConstraintTemplateChoice *>(param.get()))
            weight += static_cast<qint64>(choice->options().size());
    }
    return weight;
}

// Adds the weights of all constraints in the list; an empty list weighs 0.
qint64 repeatExpansionConstraintsWeight(const std::vector<KvConstraintTemplate> &constraints)
{
    qint64 weight = 0;
    for (const KvConstraintTemplate &constraint : constraints)
        weight += repeatExpansionConstraintWeight(constraint);
    return weight;
}

// The items one copy of a parameter template holds: itself, its entries,
// arms, ports, arguments and constraints.
qint64 repeatExpansionTemplateWeight(const KvParamTemplate &paramTemplate)
{
    // The casts are independent checks, and each match adds its sub-items. For example, a choice
    // with 4 entries weighs 1 + 4 = 5.
    qint64 weight = 1;
    if (const auto *signal = dynamic_cast<const KvParamTemplateSignal *>(&paramTemplate))
        weight += repeatExpansionConstraintsWeight(signal->constraints());
    if (const auto *block = dynamic_cast<const KvParamTemplateBlock *>(&paramTemplate))
        weight += repeatExpansionConstraintsWeight(block->constraints());
    if (const auto *choice = dynamic_cast<const KvParamTemplateChoice *>(&paramTemplate))
        weight += static_cast<qint64>(choice->entries().size());
    if (const auto *custom = dynamic_cast<const KvParamTemplateCustom *>(&paramTemplate))
        weight += static_cast<qint64>(custom->args().size());
    if (const auto *mux = dynamic_cast<const KvParamTemplateMux *>(&paramTemplate))
        weight += static_cast<qint64>(mux->ports().size() + mux->arms().size());
    return weight;
}

// Id, reason and valid are substituted for every kind. Severity is copied as it is. A kind without
// a rule gives null, which expandConstraintTemplate drops.
std::unique_ptr<KvParamConstraintTemplate>
repeatExpansionParamConstraint(const KvParamConstraintTemplate &param, int index)
{
    // Built once here and shared by the three constructors below.
    const QString id = repeatExpansionIdx(param.paramId(), index);
    const QString reason = repeatExpansionIdx(param.reason(), index);
    const QString valid = repeatExpansionIdx(param.valid(), index);
    if (const auto *fixed = dynamic_cast<const KvParamConstraintTemplateFixed *>(&param)) {
        return std::make_unique<KvParamConstraintTemplateFixed>(
            id, param.severity(), reason, valid, repeatExpansionIdx(fixed->value(), index));
    }
    if (const auto *range = dynamic_cast<const KvParamConstraintTemplateRange *>(&param)) {
        return std::make_unique<KvParamConstraintTemplateRange>(
            id, param.severity(), reason, valid, repeatExpansionIdx(range->minText(), index),
            repeatExpansionIdx(range->maxText(), index),
            repeatExpansionIdx(range->preferredText(), index));
    }
    if (const auto *choice = dynamic_cast<const KvParamConstraintTemplateChoice *>(&param)) {
        // Each option is substituted and charged on its own.
        return std::make_unique<KvParamConstraintTemplateChoice>(
            id, param.severity(), reason, valid,
            repeatExpansionSubstituteAll(choice->options(), index, repeatIndexPlaceholder()));
    }
    // The three kinds above are all there are.
    return nullptr;
}

std::vector<KvConstraintTemplate>
repeatExpansionConstraints(const std::vector<KvConstraintTemplate> &constraints, int index)
{
    // Each constraint is rebuilt with expandConstraintTemplate, keeping the list's order.
    std::vector<KvConstraintTemplate> result;
    result.reserve(constraints.size());
    for (const KvConstraintTemplate &constraint : constraints)
        result.push_back(expandConstraintTemplate(constraint, index));
    return result;
}

} // namespace

const QString &repeatIndexPlaceholder()
{
    // The function-local static is built once on first use and then returned by reference.
    static const QString placeholder = QStringLiteral("$idx");
    return placeholder;
}

const QString &memberCountPlaceholder()
{
    // Used only by the structure member overload of expandRepeat.
    static const QString placeholder = QStringLiteral("##");
    return placeholder;
}

QString substituteIndex(const QString &text, int index, const QString &placeholder)
{
    // Charging happens before the early returns below, so a text that is short or holds no
    // placeholder still costs its length.
    KvRepeatBudget *budget = repeatExpansionCurrentBudget;
    if (budget) {
        // Every copy is charged, whether it takes the index or shares the
        // text: whoever uses the copies later reads all their characters.
        if (text.size() > kMaxRepeatedCharacters - budget->m_characters) {
            throw xml_utils::KvXmlParseException(
                QCoreApplication::translate("KvRepeatExpansion",
                                            "Repeated texts exceed the limit of %1 characters "
                                            "in a template")
                    .arg(kMaxRepeatedCharacters));
        }
        budget->m_characters += text.size();
    }
    // Returns the text unchanged when the placeholder is empty or cannot fit in it.
    if (placeholder.isEmpty() || text.size() < placeholder.size())
        return text;
    const std::vector<int> *positions = nullptr;
    std::vector<int> found;
    RepeatPlaceholderMemo *memo = repeatPlaceholderCurrentMemo;
    // The cache is used only inside an expansion and only for long texts. Positions come from this
    // same text's data, because the memo key includes the data pointer and size.
    if (memo && text.size() >= RepeatPlaceholderMemo::minLength) {
        positions = &memo->positions(text, placeholder);
    } else {
        found = placeholderPositionsIn(text, placeholder);
        positions = &found;
    }
    // With no occurrence the text itself is returned, and no new string is built.
    if (positions->empty())
        return text;
    const QString number = QString::number(index, 10);
    QString result;
    // Reserves the exact final length. For example, "a$idx b$idx" (11 characters) with index 12
    // gives 11 + 2 * (2 - 4) = 7, which is the length of "a12 b12".
    result.reserve(text.size() + int(positions->size()) * (number.size() - placeholder.size()));
    int from = 0;
    // Appends the run of text before each occurrence, then the number, then moves past the
    // placeholder. The tail after the last occurrence is appended afterwards.
    for (const int at : *positions) {
        result.append(text.constData() + from, at - from);
        result.append(number);
        from = at + placeholder.size();
    }
    result.append(text.constData() + from, text.size() - from);
    return result;
}

// Makes this budget current and keeps the outer one, so nested budgets stack and only the
// innermost one is charged.
KvRepeatBudget::KvRepeatBudget() : m_previous(repeatExpansionCurrentBudget)
{
    repeatExpansionCurrentBudget = this;
}

// Restores the outer budget. This is correct only if budgets are destroyed in reverse order of
// construction on the same thread.
KvRepeatBudget::~KvRepeatBudget() { repeatExpansionCurrentBudget = m_previous; }

void chargeRepeat(const QString &element, int count, qint64 itemsPerCopy)
{
    // Zero or negative counts produce no copies, so nothing is charged.
    if (count <= 0)
        return;
    // Each copy counts as at least one item, so a group of weight 0 still costs its count. The
    // product is computed in qint64, so a count near 2^31-1 times a weight does not wrap.
    const qint64 charge = static_cast<qint64>(count) * std::max<qint64>(itemsPerCopy, 1);
    KvRepeatBudget *budget = repeatExpansionCurrentBudget;
    // With no budget, used is taken as 0, so the expansion is checked against the whole limit on
    // its own.
    const qint64 used = budget ? budget->m_used : 0;
    // Subtracting keeps both sides within range because used never exceeds the limit. For example,
    // with 150000 used, 1000 copies weighing 51 each (51000) exceed the remaining 50000 and throw.
    if (charge > kMaxRepeatedItems - used) {
        throw xml_utils::KvXmlParseException(
            QCoreApplication::translate("KvRepeatExpansion",
                                        "Element '%1' repeated %2 times exceeds the limit of %3 "
                                        "repeated items in a template")
                .arg(element)
                .arg(count)
                .arg(kMaxRepeatedItems));
    }
    // The charge is recorded only in a budget, so later expansions under that budget see less
    // room.
    if (budget)
        budget->m_used += charge;
}

std::vector<KvParamChoiceEntry> expandRepeat(const KvParamChoiceEntry &entry, int count,
                                             const char *element)
{
    // The weight is 1 because an entry holds no sub-items. Every copy is built from the original
    // entry, so each copy gets only its own index.
    return repeatExpansionExpand(entry, count, element, 1, [&](int i) {
        return KvParamChoiceEntry { repeatExpansionIdx(entry.value, i),
                                    repeatExpansionIdx(entry.name, i),
                                    repeatExpansionIdx(entry.visible, i) };
    });
}

std::vector<KvParamMuxArmTemplate> expandRepeat(const KvParamMuxArmTemplate &arm, int count,
                                                const char *element)
{
    return repeatExpansionExpand(arm, count, element, 1, [&](int i) {
        return KvParamMuxArmTemplate {
            repeatExpansionIdx(arm.name, i),      repeatExpansionIdx(arm.desc, i),
            repeatExpansionIdx(arm.group, i),     repeatExpansionIdx(arm.visible, i),
            repeatExpansionIdx(arm.inSummary, i), repeatExpansionIdx(arm.canBeEmpty, i)
        };
    });
}

std::vector<KvExposedMemberPair> expandRepeat(const KvExposedMemberPair &pair, int count,
                                              const char *element)
{
    return repeatExpansionExpand(pair, count, element, 1, [&](int i) {
        return KvExposedMemberPair { repeatExpansionIdx(pair.key, i),
                                     repeatExpansionIdx(pair.paramId, i) };
    });
}

std::vector<KvPersonalityDrc> expandRepeat(const KvPersonalityDrc &drc, int count,
                                           const char *element)
{
    // One for the DRC itself plus one for each fix-it. Severity and each fix-it's action are
    // copied unchanged.
    const qint64 weight = 1 + static_cast<qint64>(drc.fixIts.size());
    return repeatExpansionExpand(drc, count, element, weight, [&](int i) {
        KvPersonalityDrc copy;
        copy.severity = drc.severity;
        copy.condition = repeatExpansionIdx(drc.condition, i);
        copy.text = repeatExpansionIdx(drc.text, i);
        copy.paramId = repeatExpansionIdx(drc.paramId, i);
        copy.location = repeatExpansionIdx(drc.location, i);
        copy.fixIts.reserve(drc.fixIts.size());
        for (const KvPersonalityFixIt &fixIt : drc.fixIts) {
            copy.fixIts.push_back({ fixIt.action, repeatExpansionIdx(fixIt.target, i),
                                    repeatExpansionIdx(fixIt.value, i),
                                    repeatExpansionIdx(fixIt.valid, i) });
        }
        return copy;
    });
}

std::vector<KvPersonalityFwMember> expandRepeat(const KvPersonalityFwMember &member, int count,
                                                const char *element)
{
    // The "##" placeholder is passed straight to substituteIndex, so "$idx" in a member's texts
    // stays as it is.
    const QString &placeholder = memberCountPlaceholder();
    return repeatExpansionExpand(member, count, element, 1, [&](int i) {
        return KvPersonalityFwMember { substituteIndex(member.name, i, placeholder),
                                       substituteIndex(member.value, i, placeholder),
                                       substituteIndex(member.include, i, placeholder) };
    });
}

std::vector<KvConditionalFirmware<KvPersonalityFwInclude>>
expandRepeat(const KvConditionalFirmware<KvPersonalityFwInclude> &item, int count,
             const char *element)
{
    return repeatExpansionExpand(item, count, element, 1, [&](int i) {
        // Starting from a full copy keeps every field not listed below unchanged; only the listed
        // texts take the index.
        KvConditionalFirmware<KvPersonalityFwInclude> copy = item;
        copy.item.value = repeatExpansionIdx(item.item.value, i);
        copy.include = repeatExpansionIdx(item.include, i);
        return copy;
    });
}

std::vector<KvConditionalFirmware<KvPersonalityFwInstruction>>
expandRepeat(const KvConditionalFirmware<KvPersonalityFwInstruction> &item, int count,
             const char *element)
{
    return repeatExpansionExpand(item, count, element, 1, [&](int i) {
        KvConditionalFirmware<KvPersonalityFwInstruction> copy = item;
        copy.item.value = repeatExpansionIdx(item.item.value, i);
        copy.include = repeatExpansionIdx(item.include, i);
        return copy;
    });
}

std::vector<KvConditionalFirmware<KvPersonalityFwDefine>>
expandRepeat(const KvConditionalFirmware<KvPersonalityFwDefine> &item, int count,
             const char *element)
{
    return repeatExpansionExpand(item, count, element, 1, [&](int i) {
        KvConditionalFirmware<KvPersonalityFwDefine> copy = item;
        copy.item.name = repeatExpansionIdx(item.item.name, i);
        copy.item.value = repeatExpansionIdx(item.item.value, i);
        copy.item.public_ = repeatExpansionIdx(item.item.public_, i);
        copy.item.preventOverride = repeatExpansionIdx(item.item.preventOverride, i);
        copy.include = repeatExpansionIdx(item.include, i);
        return copy;
    });
}

std::vector<KvConditionalFirmware<KvPersonalityFwVariable>>
expandRepeat(const KvConditionalFirmware<KvPersonalityFwVariable> &item, int count,
             const char *element)
{
    // One for the variable itself plus one for each member, because every copy carries all the
    // members.
    const qint64 weight = 1 + static_cast<qint64>(item.item.members.size());
    return repeatExpansionExpand(item, count, element, weight, [&](int i) {
        KvConditionalFirmware<KvPersonalityFwVariable> copy = item;
        KvPersonalityFwVariable &variable = copy.item;
        variable.name = repeatExpansionIdx(item.item.name, i);
        variable.type = repeatExpansionIdx(item.item.type, i);
        variable.value = repeatExpansionIdx(item.item.value, i);
        // Members of the copy take the variable's index through "$idx"; any "##" left in them
        // stays as it is.
        for (KvPersonalityFwMember &member : variable.members) {
            member.name = repeatExpansionIdx(member.name, i);
            member.value = repeatExpansionIdx(member.value, i);
            member.include = repeatExpansionIdx(member.include, i);
        }
        variable.isArray = repeatExpansionIdx(item.item.isArray, i);
        variable.const_ = repeatExpansionIdx(item.item.const_, i);
        variable.public_ = repeatExpansionIdx(item.item.public_, i);
        copy.include = repeatExpansionIdx(item.include, i);
        return copy;
    });
}

std::vector<KvConditionalFirmware<KvPersonalityFwFunction>>
expandRepeat(const KvConditionalFirmware<KvPersonalityFwFunction> &item, int count,
             const char *element)
{
    return repeatExpansionExpand(item, count, element, 1, [&](int i) {
        KvConditionalFirmware<KvPersonalityFwFunction> copy = item;
        copy.item.name = repeatExpansionIdx(item.item.name, i);
        copy.item.signature = repeatExpansionIdx(item.item.signature, i);
        copy.item.body = repeatExpansionIdx(item.item.body, i);
        copy.item.public_ = repeatExpansionIdx(item.item.public_, i);
        copy.include = repeatExpansionIdx(item.include, i);
        return copy;
    });
}

std::vector<KvConditionalFirmware<KvPersonalityFwTool>>
expandRepeat(const KvConditionalFirmware<KvPersonalityFwTool> &item, int count, const char *element)
{
    // One for the tool itself plus one for each argument, because every argument is substituted in
    // each copy.
    const qint64 weight = 1 + static_cast<qint64>(item.item.args.size());
    return repeatExpansionExpand(item, count, element, weight, [&](int i) {
        KvConditionalFirmware<KvPersonalityFwTool> copy = item;
        copy.item.value = repeatExpansionIdx(item.item.value, i);
        copy.item.args = repeatExpansionSubstituteAll(item.item.args, i, repeatIndexPlaceholder());
        copy.include = repeatExpansionIdx(item.include, i);
        return copy;
    });
}

std::vector<std::unique_ptr<KvParamTemplate>>
expandRepeatGroup(std::vector<std::unique_ptr<KvParamTemplate>> &group, int count,
                  const char *element)
{
    // Moving the group out leaves the caller's vector empty and charges nothing.
    if (count <= 0)
        return std::move(group);
    qint64 weight = 0;
    // Null templates add no weight and are skipped below.
    for (const auto &paramTemplate : group) {
        if (paramTemplate)
            weight += repeatExpansionTemplateWeight(*paramTemplate);
    }
    // The whole group is charged as one unit: count copies, each weighing the sum of its
    // templates.
    chargeRepeat(QString::fromLatin1(element), count, weight);
    std::optional<KvRepeatBudget> standalone;
    if (!repeatExpansionCurrentBudget)
        standalone.emplace();
    RepeatPlaceholderMemo memo;
    std::vector<std::unique_ptr<KvParamTemplate>> result;
    // An upper bound: null templates and kinds without a rule add nothing, so the result can be
    // shorter than count times the group size.
    result.reserve(static_cast<std::size_t>(count) * group.size());
    // The outer loop runs over indices, so all of copy 0 comes before any of copy 1, and each copy
    // keeps the group's order.
    for (int i = 0; i < count; ++i) {
        for (const auto &paramTemplate : group) {
            if (!paramTemplate)
                continue;
            std::unique_ptr<KvParamTemplate> copy = expandParamTemplate(*paramTemplate, i);
            // A null result means the kind has no rule; it is dropped from the result.
            if (copy)
                result.push_back(std::move(copy));
        }
    }
    return result;
}

std::unique_ptr<KvParamTemplate> expandParamTemplate(const KvParamTemplate &t, int index)
{
    const auto idx = [index](const QString &text) { return repeatExpansionIdx(text, index); };
    // The first matching cast decides the kind, in the order given in the header. Flags such as
    // multiSelect and isDependency are copied, not substituted.
    if (const auto *signal = dynamic_cast<const KvParamTemplateSignal *>(&t)) {
        return std::make_unique<KvParamTemplateSignal>(
            idx(t.id()), idx(t.name()), idx(t.group()), idx(t.desc()), idx(t.visible()),
            idx(t.inSummary()), idx(signal->canBeEmpty()), idx(signal->allowedIp()),
            idx(signal->requirePreferred()), signal->multiSelect(), signal->isDependency(),
            repeatExpansionConstraints(signal->constraints(), index));
    }
    if (const auto *block = dynamic_cast<const KvParamTemplateBlock *>(&t)) {
        return std::make_unique<KvParamTemplateBlock>(
            idx(t.id()), idx(t.name()), idx(t.group()), idx(t.desc()), idx(t.visible()),
            idx(t.inSummary()), idx(block->blockType()), idx(block->canBeEmpty()),
            repeatExpansionConstraints(block->constraints(), index));
    }
    if (const auto *choice = dynamic_cast<const KvParamTemplateChoice *>(&t)) {
        // Entries are substituted here directly instead of through expandRepeat, so they are
        // charged only for characters; their item weight was already counted in
        // repeatExpansionTemplateWeight.
        std::vector<KvParamChoiceEntry> entries;
        entries.reserve(choice->entries().size());
        for (const KvParamChoiceEntry &entry : choice->entries())
            entries.push_back({ idx(entry.value), idx(entry.name), idx(entry.visible) });
        return std::make_unique<KvParamTemplateChoice>(
            idx(t.id()), idx(t.name()), idx(t.group()), idx(t.desc()), idx(t.defaultValue()),
            idx(t.visible()), idx(t.editable()), idx(t.inSummary()), choice->multiSelect(),
            std::move(entries));
    }
    if (dynamic_cast<const KvParamTemplateBool *>(&t)) {
        return std::make_unique<KvParamTemplateBool>(
            idx(t.id()), idx(t.name()), idx(t.group()), idx(t.desc()), idx(t.defaultValue()),
            idx(t.visible()), idx(t.editable()), idx(t.inSummary()));
    }
    // Same field set as bool, rebuilt with the string kind.
    if (dynamic_cast<const KvParamTemplateString *>(&t)) {
        return std::make_unique<KvParamTemplateString>(
            idx(t.id()), idx(t.name()), idx(t.group()), idx(t.desc()), idx(t.defaultValue()),
            idx(t.visible()), idx(t.editable()), idx(t.inSummary()));
    }
    if (const auto *range = dynamic_cast<const KvParamTemplateRange *>(&t)) {
        return std::make_unique<KvParamTemplateRange>(
            idx(t.id()), idx(t.name()), idx(t.group()), idx(t.desc()), idx(t.defaultValue()),
            idx(t.visible()), idx(t.editable()), idx(t.inSummary()), idx(range->min()),
            idx(range->max()), idx(range->resolution()));
    }
    // Path and modal take the index, and so does every argument, each charged separately.
    if (const auto *custom = dynamic_cast<const KvParamTemplateCustom *>(&t)) {
        return std::make_unique<KvParamTemplateCustom>(
            idx(t.id()), idx(t.name()), idx(t.group()), idx(t.desc()), idx(t.defaultValue()),
            idx(t.visible()), idx(t.editable()), idx(t.inSummary()), idx(custom->path()),
            idx(custom->modal()),
            repeatExpansionSubstituteAll(custom->args(), index, repeatIndexPlaceholder()));
    }
    // Rebuilt without an editable text, the only kind here that has none.
    if (const auto *doc = dynamic_cast<const KvParamTemplateDoc *>(&t)) {
        return std::make_unique<KvParamTemplateDoc>(
            idx(t.id()), idx(t.name()), idx(t.group()), idx(t.desc()), idx(t.defaultValue()),
            idx(t.visible()), idx(t.inSummary()), idx(doc->linkText()));
    }
    if (const auto *mux = dynamic_cast<const KvParamTemplateMux *>(&t)) {
        // Each arm's six texts are substituted in place, keeping the arms' order.
        std::vector<KvParamMuxArmTemplate> arms;
        arms.reserve(mux->arms().size());
        for (const KvParamMuxArmTemplate &arm : mux->arms()) {
            arms.push_back({ idx(arm.name), idx(arm.desc), idx(arm.group), idx(arm.visible),
                             idx(arm.inSummary), idx(arm.canBeEmpty) });
        }
        // Common ports are substituted one by one, and the mux's constraints are rebuilt for the
        // same index.
        return std::make_unique<KvParamTemplateMux>(
            idx(t.id()), idx(t.name()), idx(t.group()),
            repeatExpansionSubstituteAll(mux->ports(), index, repeatIndexPlaceholder()),
            std::move(arms), idx(mux->allowedIp()), idx(mux->requirePreferred()),
            repeatExpansionConstraints(mux->constraints(), index));
    }
    // Callers treat null as a kind without a rule: expandRepeatGroup drops it.
    return nullptr;
}

KvConstraintTemplate expandConstraintTemplate(const KvConstraintTemplate &constraintTemplate,
                                              int index)
{
    std::vector<std::unique_ptr<KvParamConstraintTemplate>> params;
    params.reserve(constraintTemplate.paramTemplates().size());
    for (const auto &param : constraintTemplate.paramTemplates()) {
        // Null parameter constraints are skipped, and unknown kinds returned as null are dropped,
        // so the rebuilt list can be shorter than the original.
        if (!param)
            continue;
        if (auto expanded = repeatExpansionParamConstraint(*param, index))
            params.push_back(std::move(expanded));
    }
    // Type, targetLocation and valid are passed through without substitution.
    return KvConstraintTemplate(constraintTemplate.type(), constraintTemplate.targetLocation(),
                                constraintTemplate.valid(), std::move(params));
}

} // namespace personalities
} // namespace config_toolkit
} // namespace orvo
