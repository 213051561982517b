#pragma once

#include "KvConstraintTemplate.h"
#include "KvParamTemplate.h"

#include <QString>

#include <vector>

namespace orvo {
namespace config_toolkit {
namespace parameters {

// One arm of a multiplexer parameter, as the template file declares it: the
// texts of the arm's signal, literal or with expression marks.
struct KvParamMuxArmTemplate
{
    QString name;
    QString desc;
    QString group;
    QString visible;
    QString inSummary;
    QString canBeEmpty;
};

// The template of a multiplexer parameter: the block's common ports and the
// arms that can be switched onto them. A mux is always visible and
// editable, has no description or default and is never summarised; it
// imposes no constraints (the list is kept for the shape every connecting
// kind shares, and stays empty).
class KvParamTemplateMux : public KvParamTemplate
{
public:
    KvParamTemplateMux(const QString &id, const QString &name, const QString &group,
                       std::vector<QString> &&ports, std::vector<KvParamMuxArmTemplate> &&arms,
                       const QString &allowedIp, const QString &requirePreferred,
                       std::vector<validation::KvConstraintTemplate> &&constraints = {});

    std::unique_ptr<KvParam> createParam() const override;

    // The common ports, relative to the personality's location.
    const std::vector<QString> &ports() const { return m_ports; }
    const std::vector<KvParamMuxArmTemplate> &arms() const { return m_arms; }
    const QString &allowedIp() const { return m_allowedIp; }
    const QString &requirePreferred() const { return m_requirePreferred; }
    const std::vector<validation::KvConstraintTemplate> &constraints() const
    {
        return m_constraints;
    }

private:
    std::vector<QString> m_ports;
    std::vector<KvParamMuxArmTemplate> m_arms;
    QString m_allowedIp;
    QString m_requirePreferred;
    std::vector<validation::KvConstraintTemplate> m_constraints;
};

} // namespace parameters
} // namespace config_toolkit
} // namespace orvo
