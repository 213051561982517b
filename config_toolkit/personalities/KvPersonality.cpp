#include "KvPersonality.h"

#include "KvPersonalityTemplateData.h"

#include "config_toolkit/parameters/KvParamTemplate.h"

#include <QCoreApplication>

namespace orvo {
namespace config_toolkit {
namespace personalities {

KvPersonality::KvPersonality(const KvPersonalityTemplateData &personalityTemplate,
                             const fitter::fitlib::KvFitChipLocation &location)
    : m_id(QStringLiteral("%1:%2").arg(location.text(), personalityTemplate.key())),
      m_location(location.text()), m_chipLocation(location), m_template(&personalityTemplate)
{
    for (const auto &paramTemplate : personalityTemplate.paramTemplates()) {
        std::shared_ptr<parameters::KvParam> param = paramTemplate->createParam();
        const QString id = param->id();
        if (m_params.contains(id))
            continue; // the first parameter of an id stays
        connect(param.get(), &parameters::KvParam::modified, this, &KvPersonality::modified);
        m_params.insert(id, std::move(param));
        m_paramOrder.push_back(id);
    }
}

KvPersonality::~KvPersonality() = default;

parameters::KvParam *KvPersonality::param(const QString &id) const
{
    return m_params.value(id).get();
}

void KvPersonality::setLockReason(const QString &text)
{
    m_lockReason = text;
    emit modified();
}

KvError KvPersonality::setParamValue(const QString &reference, const QString &value)
{
    parameters::KvParam *target = param(reference);
    if (!target) {
        return KvError(-1,
                       QCoreApplication::translate(
                           "QObject", "Unable to find parameter '%1' in configuration '%2'")
                           .arg(reference, displayName()));
    }
    return target->setValue(value);
}

} // namespace personalities
} // namespace config_toolkit
} // namespace orvo
