#include "KvParamMuxArm.h"
#include "KvParamMux.h"
#include "KvParamTemplateMux.h"

#include "config_toolkit/KvGeneratorUtils.h"

namespace orvo {
namespace config_toolkit {
namespace parameters {

KvParamMuxArm::KvParamMuxArm(KvParamMux &mux, const KvParamMuxArmTemplate &armTemplate, int index)
    : m_mux(&mux), m_template(&armTemplate), m_index(index)
{
    const auto literalText = [](const QString &text) {
        return hasExpressionMark(text) ? QString() : text;
    };
    const auto literalFlag = [](const QString &text) {
        return !hasExpressionMark(text) && stringToBool(text);
    };
    m_name = literalText(armTemplate.name);
    m_description = literalText(armTemplate.desc);
    m_group = literalText(armTemplate.group);
    m_visible = literalFlag(armTemplate.visible);
    m_inSummary = literalFlag(armTemplate.inSummary);
    m_canBeEmpty = literalFlag(armTemplate.canBeEmpty);
}

KvParamMuxArm::~KvParamMuxArm() = default;

void KvParamMuxArm::queueEvaluations()
{
    // The texts are read from the template at every pass; an ERROR leaves
    // the member as it was and ends the pass.
    const auto queueText = [this](const QString &text, QString *member) {
        if (hasExpressionMark(text))
            m_mux->addEvaluation(KvParam::textEvaluation(text, member), true);
    };
    const auto queueFlag = [this](const QString &text, bool *member) {
        if (hasExpressionMark(text))
            m_mux->addEvaluation(KvParam::flagEvaluation(text, member), true);
    };
    // Every insertion goes to the front, so a pass runs them in the reverse
    // order: name, group, desc, inSummary, visible, canBeEmpty.
    queueFlag(m_template->canBeEmpty, &m_canBeEmpty);
    queueFlag(m_template->visible, &m_visible);
    queueFlag(m_template->inSummary, &m_inSummary);
    queueText(m_template->desc, &m_description);
    queueText(m_template->group, &m_group);
    queueText(m_template->name, &m_name);
}

QString KvParamMuxArm::value() const
{
    return m_mux->designContext()->muxArmPorts(m_mux->id(), m_index).join(QLatin1Char(';'));
}

KvError KvParamMuxArm::setValue(const QString &text)
{
    // Compared as joined text: "A;;B" differs from "A;B" and is stored as
    // the two ports A and B.
    if (text == value())
        return KvError::success();
    if (!m_mux->isEditable())
        return KvError(
            -1, tr("Mux Arm Parameter '%1' is readonly and cannot be modified").arg(m_mux->id()));
    IKvPersonalityDesignContext *context = m_mux->designContext();
    context->setMuxArmPorts(m_mux->id(), m_index, text.split(QLatin1Char(';'), Qt::SkipEmptyParts));
    emit modified();
    context->parameterChanged();
    return KvError::success();
}

std::vector<KvParamOption> KvParamMuxArm::options() const
{
    const KvParamOptions shared = m_mux->armOptions(true);
    std::vector<KvParamOption> listed;
    listed.reserve(shared.order.size());
    for (const QString &value : shared.order)
        listed.push_back(*shared.find(value));
    return listed;
}

QString KvParamMuxArm::reference() const
{
    return m_mux->id() + QStringLiteral("#MUX#") + QString::number(m_index);
}

} // namespace parameters
} // namespace config_toolkit
} // namespace orvo
