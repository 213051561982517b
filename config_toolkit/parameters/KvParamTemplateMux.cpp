#include "KvParamTemplateMux.h"
#include "KvParamMux.h"

namespace orvo {
namespace config_toolkit {
namespace parameters {

KvParamTemplateMux::KvParamTemplateMux(const QString &id, const QString &name, const QString &group,
                                       const QStringList &commons,
                                       std::vector<KvParamMuxArmTemplate> &&arms,
                                       const QString &allowedIp, const QString &requirePreferred)
    : KvParamTemplate(id, name, group, QString(), QString(), QStringLiteral("true"),
                      QStringLiteral("true"), QStringLiteral("false")),
      m_commons(commons), m_arms(std::move(arms)), m_allowedIp(allowedIp),
      m_requirePreferred(requirePreferred)
{ }

std::unique_ptr<KvParam> KvParamTemplateMux::createParam() const
{
    return std::make_unique<KvParamMux>(*this);
}

} // namespace parameters
} // namespace config_toolkit
} // namespace orvo
