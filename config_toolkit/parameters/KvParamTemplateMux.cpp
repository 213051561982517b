/*
 * Holds a multiplexer's common ports, arms, allowed-IP filter, preferred-port condition and
 * constraints, and creates its parameter object.
 */
#include "KvParamTemplateMux.h"
#include "KvParamMux.h"

namespace orvo {
namespace config_toolkit {
namespace parameters {

// Only id, name and group come from the caller; the other common texts are fixed: empty
// description and default, visible and editable "true", in summary "false".
KvParamTemplateMux::KvParamTemplateMux(const QString &id, const QString &name, const QString &group,
                                       std::vector<QString> &&ports,
                                       std::vector<KvParamMuxArmTemplate> &&arms,
                                       const QString &allowedIp, const QString &requirePreferred,
                                       std::vector<validation::KvConstraintTemplate> &&constraints)
    : KvParamTemplate(id, name, group, QString(), QString(), QStringLiteral("true"),
                      QStringLiteral("true"), QStringLiteral("false")),
      m_ports(std::move(ports)), m_arms(std::move(arms)), m_allowedIp(allowedIp),
      m_requirePreferred(requirePreferred), m_constraints(std::move(constraints))
{ }

std::unique_ptr<KvParam> KvParamTemplateMux::createParam() const
{
    // Ownership of the new parameter passes to the caller.
    return std::make_unique<KvParamMux>(*this);
}

} // namespace parameters
} // namespace config_toolkit
} // namespace orvo
