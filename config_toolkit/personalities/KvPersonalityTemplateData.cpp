#include "KvPersonalityTemplateData.h"

namespace orvo {
namespace config_toolkit {
namespace personalities {

KvPersonalityTemplateData::KvPersonalityTemplateData(const QString &id, const QString &name,
                                                     const QString &path, const KvVersion &version)
    : m_key(QStringLiteral("%1-%2").arg(id, version.toString(true))), m_id(id), m_name(name),
      m_path(path), m_version(version)
{ }

void KvPersonalityTemplateData::addParamTemplate(
    std::unique_ptr<parameters::KvParamTemplate> paramTemplate)
{
    m_paramTemplates.push_back(std::move(paramTemplate));
}

void KvPersonalityTemplateData::addDrc(const KvPersonalityDrc &drc) { m_drcs.push_back(drc); }

} // namespace personalities
} // namespace config_toolkit
} // namespace orvo
