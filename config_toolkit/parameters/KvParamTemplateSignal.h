#pragma once

#include "KvParamTemplate.h"

namespace orvo {
namespace config_toolkit {
namespace parameters {

// The template of a signal parameter: its id is the port it connects.
// Stand-in: the texts and flags the template file gives it and the
// availability test; options, constraints and value checks come with the
// signal parameter itself.
class KvParamTemplateSignal : public KvParamTemplate
{
public:
    KvParamTemplateSignal(const QString &port, const QString &name, const QString &group,
                          const QString &desc, const QString &visible, const QString &inSummary,
                          const QString &canBeEmpty, const QString &allowedIp,
                          const QString &requirePreferred, bool multiSelect, bool isDependency);

    std::unique_ptr<KvParam> createParam() const override;
    // A dependency applies at a location only when its port there reaches
    // something under the allowed-IP filter.
    bool isAvailable(const IKvResourceChecker &checker,
                     const fitter::fitlib::KvFitChipLocation &location) const override;

    const QString &canBeEmpty() const { return m_canBeEmpty; }
    const QString &allowedIp() const { return m_allowedIp; }
    const QString &requirePreferred() const { return m_requirePreferred; }
    bool multiSelect() const { return m_multiSelect; }
    bool isDependency() const { return m_isDependency; }

private:
    QString m_canBeEmpty;
    QString m_allowedIp;
    QString m_requirePreferred;
    bool m_multiSelect;
    bool m_isDependency;
};

} // namespace parameters
} // namespace config_toolkit
} // namespace orvo
