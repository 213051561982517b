#pragma once

#include "KvParamTemplate.h"

#include <QStringList>

#include <vector>

namespace orvo {
namespace config_toolkit {
namespace parameters {

// One arm of a multiplexer parameter, as the template file declares it.
struct KvParamMuxArmTemplate
{
    QString name;
    QString desc;
    QString group;
    QString visible;
    QString inSummary;
    QString canBeEmpty;
};

// The template of a multiplexer parameter: the common ports its arms are
// switched onto and the arms. Stand-in: the texts the template file gives;
// the arms' values come with the multiplexer parameter itself.
class KvParamTemplateMux : public KvParamTemplate
{
public:
    KvParamTemplateMux(const QString &id, const QString &name, const QString &group,
                       const QStringList &commons, std::vector<KvParamMuxArmTemplate> &&arms,
                       const QString &allowedIp, const QString &requirePreferred);

    std::unique_ptr<KvParam> createParam() const override;

    const QStringList &commons() const { return m_commons; }
    const std::vector<KvParamMuxArmTemplate> &arms() const { return m_arms; }
    const QString &allowedIp() const { return m_allowedIp; }
    const QString &requirePreferred() const { return m_requirePreferred; }

private:
    QStringList m_commons;
    std::vector<KvParamMuxArmTemplate> m_arms;
    QString m_allowedIp;
    QString m_requirePreferred;
};

} // namespace parameters
} // namespace config_toolkit
} // namespace orvo
