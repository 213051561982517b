#include "KvParamBlock.h"

#include "IKvPersonalityDesignContext.h"
#include "KvConstraintBase.h"

#include "config_toolkit/KvGeneratorUtils.h"
#include "config_toolkit/fitter/fitlib/KvFitChipLocation.h"

#include <QCollator>
#include <QDebug>
#include <QLocale>

#include <algorithm>
#include <utility>

namespace orvo {
namespace config_toolkit {
namespace parameters {

KvParamBlock::KvParamBlock(const KvParamTemplateBlock &paramTemplate, QObject *parent)
    : KvParamChoice(paramTemplate, parent), m_blockTemplate(&paramTemplate),
      m_constraintTemplates(&paramTemplate.constraints())
{
    const QString &canBeEmptyText = paramTemplate.canBeEmpty();
    if (!hasExpressionMark(canBeEmptyText)) {
        m_canBeEmpty = stringToBool(canBeEmptyText);
    } else {
        // A failing expression fails the pass and leaves the flag as it was.
        addEvaluation(flagEvaluation(canBeEmptyText, &m_canBeEmpty), false);
    }
    if (!m_constraintTemplates->empty()) {
        addEvaluation(
            [this](const KvExprCallback &callback) { return refreshConstraints(callback); }, true);
    }
    // First of every pass: the design may have changed since the options
    // were collected, and the constraint refresh may change their targets.
    addEvaluation(
        [this](const KvExprCallback &) {
            m_optionTable = KvParamOptions();
            m_optionsDirty = true;
            return KvError::success();
        },
        true);
}

KvParamBlock::~KvParamBlock() = default;

std::vector<std::shared_ptr<validation::KvConstraintBase>> KvParamBlock::constraints() const
{
    return m_blockConstraints;
}

KvParamOptions KvParamBlock::options() const
{
    if (m_optionsDirty)
        collectOptions();
    return m_optionTable;
}

KvParamValueCheck KvParamBlock::validateValue(const QString &text) const
{
    if (m_canBeEmpty && text.isEmpty())
        return KvParamValueCheck();
    return KvParamChoice::validateValue(text);
}

void KvParamBlock::collectOptions() const
{
    std::vector<KvParamOption> collected;
    for (const config_hw::KvPersonalityInfo &found :
         designContext()->findPersonalities(m_blockTemplate->blockType())) {
        if (found.identifierName.isEmpty())
            continue;
        KvParamOption option;
        option.value = found.identifierName;
        option.nameText = found.displayName;
        option.displayName = found.displayName;
        option.visible = !excludedByTargets(found.location.text());
        option.visibleText = option.visible ? QStringLiteral("true") : QStringLiteral("false");
        option.guidance = 3;
        collected.push_back(std::move(option));
    }
    // Numeric collation puts "blk 2" before "blk 10"; a stable sort keeps
    // equal labels in the design's order, so the list does not reshuffle
    // from one collection to the next.
    QCollator collator { QLocale() };
    collator.setNumericMode(true);
    std::stable_sort(collected.begin(), collected.end(),
                     [&collator](const KvParamOption &a, const KvParamOption &b) {
                         return collator.compare(a.displayName, b.displayName) < 0;
                     });
    m_optionTable = KvParamOptions();
    for (const KvParamOption &option : collected)
        m_optionTable.add(option);
    m_optionsDirty = false;
}

bool KvParamBlock::excludedByTargets(const QString &location) const
{
    if (m_targetPatterns.empty())
        return false;
    // The first pattern's type decides how the list is read.
    const KvTargetPattern &first = m_targetPatterns.front();
    switch (first.type) {
    case int(validation::KvConstraintType::REQUIRE):
        return !first.pattern.match(location).hasMatch();
    case int(validation::KvConstraintType::DENY):
        return first.pattern.match(location).hasMatch();
    case int(validation::KvConstraintType::ACCEPT):
        return std::none_of(m_targetPatterns.begin(), m_targetPatterns.end(),
                            [&location](const KvTargetPattern &target) {
                                return target.pattern.match(location).hasMatch();
                            });
    default:
        return false;
    }
}

KvError KvParamBlock::refreshConstraints(const KvExprCallback &callback)
{
    m_blockConstraints.clear();
    m_targetPatterns.clear();
    for (const validation::KvConstraintTemplate &constraintTemplate : *m_constraintTemplates) {
        if (auto target = constraintTemplate.targetLocationPattern(callback))
            m_targetPatterns.push_back({ int(target->first), std::move(target->second) });
        // No personality of that name (an empty value included): nothing to
        // constrain; the value check reports the value itself.
        const KvResultOrError<config_hw::KvPersonalityInfo> named =
            designContext()->personalityByName(value());
        if (!named.hasValue())
            continue;
        const config_hw::KvPersonalityInfo &chosen = named.value();
        try {
            for (std::unique_ptr<validation::KvConstraintBase> &constraint :
                 constraintTemplate.instantiate(chosen.deviceId, chosen.location.text(), callback))
                m_blockConstraints.push_back(std::move(constraint));
        } catch (const fitter::fitlib::KvFitChipLocationParseException &e) {
            qDebug().noquote() << QStringLiteral("Unable to parse constraint location: ")
                    + QString::fromUtf8(e.what());
        }
    }
    return KvError::success();
}

} // namespace parameters
} // namespace config_toolkit
} // namespace orvo
