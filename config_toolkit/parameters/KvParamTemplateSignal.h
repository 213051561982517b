#pragma once

#include "KvConstraintTemplate.h"
#include "KvParamTemplateChoice.h"

#include <vector>

namespace orvo {
namespace config_toolkit {
namespace parameters {

// The template of a signal parameter: its id is the port it connects. A
// signal has no default and no entries of its own (its options are the
// device's ports) and is always editable.
class KvParamTemplateSignal : public KvParamTemplateChoice
{
public:
    KvParamTemplateSignal(const QString &port, const QString &name, const QString &group,
                          const QString &desc, const QString &visible, const QString &inSummary,
                          const QString &canBeEmpty, const QString &allowedIp,
                          const QString &requirePreferred, bool multiSelect, bool isDependency,
                          std::vector<validation::KvConstraintTemplate> &&constraints = {});

    std::unique_ptr<KvParam> createParam() const override;
    // A dependency applies at a location only when its port there reaches
    // something under the allowed-IP filter.
    bool isAvailable(const IKvResourceChecker &checker,
                     const fitter::fitlib::KvFitChipLocation &location) const override;

    const QString &canBeEmpty() const { return m_canBeEmpty; }
    const QString &allowedIp() const { return m_allowedIp; }
    const QString &requirePreferred() const { return m_requirePreferred; }
    bool isDependency() const { return m_isDependency; }
    const std::vector<validation::KvConstraintTemplate> &constraints() const
    {
        return m_constraints;
    }

private:
    QString m_canBeEmpty;
    QString m_allowedIp;
    QString m_requirePreferred;
    bool m_isDependency;
    std::vector<validation::KvConstraintTemplate> m_constraints;
};

} // namespace parameters
} // namespace config_toolkit
} // namespace orvo
