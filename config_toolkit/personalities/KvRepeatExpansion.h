#pragma once

#include "KvPersonalityFirmware.h"
#include "KvPersonalityTemplateData.h"

#include "config_toolkit/parameters/KvConstraintTemplate.h"
#include "config_toolkit/parameters/KvParamTemplate.h"
#include "config_toolkit/parameters/KvParamTemplateChoice.h"
#include "config_toolkit/parameters/KvParamTemplateMux.h"

#include <QString>

#include <memory>
#include <vector>

namespace orvo {
namespace config_toolkit {
namespace personalities {

// A template file lets one element stand for several numbered ones
// (`repeatCount`, `Repeat count`, `Member count`). The readers expand every
// such element while reading: count copies, the placeholder in each copy's
// texts replaced by the copy's index. A count of 0 or less keeps the item
// once, placeholders and all.

// The index placeholder of `repeatCount` and `Repeat`.
const QString &repeatIndexPlaceholder();
// The placeholder of structure members (`Member count`).
const QString &memberCountPlaceholder();

// A copy of text with every (case-sensitive) occurrence of placeholder
// replaced by the index in decimal. Under a budget (below), every call is
// charged the text's length, whether or not the text holds the placeholder;
// past the character limit it throws xml_utils::KvXmlParseException. Within
// one expansion a long text is searched for the placeholder once, however
// many copies are made of it.
QString substituteIndex(const QString &text, int index, const QString &placeholder);

// Counts reach 2^31-1 and multiply when repeated items hold repeated items
// (entries in a choice inside a Repeat, members in a repeated structure), so
// a small file could ask for more copies than memory holds. Every expansion
// is charged count x (1 + the sub-items one copy holds) against a fixed
// budget before anything is copied; past it the expansion throws
// xml_utils::KvXmlParseException naming the element and its count.
constexpr qint64 kMaxRepeatedItems = 200000;
// A long text repeated within the item limit could still ask for more
// memory, or more work from whoever reads the copies, than there is: the
// characters of every copy of a text the expansion goes through are charged
// to the same budget, whether the copy took the index or shares the text.
constexpr qint64 kMaxRepeatedCharacters = 32 * 1024 * 1024;

// The budget one file's reading shares: while an instance lives, every
// expansion on this thread is charged to it (scopes nest; the innermost
// counts). Without one, each expansion is checked against the limit alone.
class KvRepeatBudget
{
public:
    KvRepeatBudget();
    ~KvRepeatBudget();
    KvRepeatBudget(const KvRepeatBudget &) = delete;
    KvRepeatBudget &operator=(const KvRepeatBudget &) = delete;

    qint64 used() const { return m_used; }
    qint64 characters() const { return m_characters; }

private:
    friend void chargeRepeat(const QString &element, int count, qint64 itemsPerCopy);
    friend QString substituteIndex(const QString &text, int index, const QString &placeholder);

    qint64 m_used = 0;
    qint64 m_characters = 0;
    KvRepeatBudget *m_previous;
};

// Charges count copies of itemsPerCopy items to the current budget; throws
// past the limit. The expanders below call it; readers need not.
void chargeRepeat(const QString &element, int count, qint64 itemsPerCopy);

// A key/parameter-id pair of `ExposedMember`.
struct KvExposedMemberPair
{
    QString key;
    QString paramId;
};

// expandRepeat(item, count): the item's copies for indices 0 .. count-1 in
// order, "$idx" replaced in the texts the kind's table names (others copied
// unchanged); count <= 0 gives the item once, unchanged. `element` names
// the element in the limit's message (defaults to the kind's element).
std::vector<parameters::KvParamChoiceEntry>
expandRepeat(const parameters::KvParamChoiceEntry &entry, int count, const char *element = "Entry");
std::vector<parameters::KvParamMuxArmTemplate>
expandRepeat(const parameters::KvParamMuxArmTemplate &arm, int count, const char *element = "Arm");
std::vector<KvExposedMemberPair> expandRepeat(const KvExposedMemberPair &pair, int count,
                                              const char *element = "ExposedMember");
std::vector<KvPersonalityDrc> expandRepeat(const KvPersonalityDrc &drc, int count,
                                           const char *element = "DRC");
// Structure members use the "##" placeholder.
std::vector<KvPersonalityFwMember> expandRepeat(const KvPersonalityFwMember &member, int count,
                                                const char *element = "Member");
std::vector<KvConditionalFirmware<KvPersonalityFwInclude>>
expandRepeat(const KvConditionalFirmware<KvPersonalityFwInclude> &item, int count,
             const char *element = "ConfigInclude");
std::vector<KvConditionalFirmware<KvPersonalityFwInstruction>>
expandRepeat(const KvConditionalFirmware<KvPersonalityFwInstruction> &item, int count,
             const char *element = "ConfigInstruction");
std::vector<KvConditionalFirmware<KvPersonalityFwDefine>>
expandRepeat(const KvConditionalFirmware<KvPersonalityFwDefine> &item, int count,
             const char *element = "ConfigDefine");
// Pass "ConfigStruct" as element for a structure.
std::vector<KvConditionalFirmware<KvPersonalityFwVariable>>
expandRepeat(const KvConditionalFirmware<KvPersonalityFwVariable> &item, int count,
             const char *element = "ConfigVariable");
std::vector<KvConditionalFirmware<KvPersonalityFwFunction>>
expandRepeat(const KvConditionalFirmware<KvPersonalityFwFunction> &item, int count,
             const char *element = "ConfigFunction");
std::vector<KvConditionalFirmware<KvPersonalityFwTool>>
expandRepeat(const KvConditionalFirmware<KvPersonalityFwTool> &item, int count,
             const char *element = "ConfigTool");

// A `Repeat` group: for each index in order, every template of the group
// expanded for that index in group order. count <= 0 gives nothing new: the
// group's templates are moved out unchanged (the group is left empty);
// otherwise the group is left as it was.
std::vector<std::unique_ptr<parameters::KvParamTemplate>>
expandRepeatGroup(std::vector<std::unique_ptr<parameters::KvParamTemplate>> &group, int count,
                  const char *element = "Repeat");

// One parameter template rebuilt for an index: a new template of the same
// kind (decided in the order signal, block, choice, bool, string, range,
// custom, doc, mux), or null for a kind without a rule. A mux takes the
// index in id, name, group, every common port, every arm text, allowedIp
// and requirePreferred.
std::unique_ptr<parameters::KvParamTemplate>
expandParamTemplate(const parameters::KvParamTemplate &paramTemplate, int index);

// A constraint template rebuilt for an index: type, targetLocation and
// valid unchanged, its parameter constraints substituted.
validation::KvConstraintTemplate
expandConstraintTemplate(const validation::KvConstraintTemplate &constraintTemplate, int index);

} // namespace personalities
} // namespace config_toolkit
} // namespace orvo
