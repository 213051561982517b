#include "KvParamTemplateSignal.h"
#include "IKvResourceChecker.h"
#include "KvParamSignal.h"

#include "config_toolkit/fitter/fitlib/KvFitChipLocation.h"

#include <QDebug>

namespace orvo {
namespace config_toolkit {
namespace parameters {

using fitter::fitlib::KvFitChipLocation;

KvParamTemplateSignal::KvParamTemplateSignal(const QString &port, const QString &name,
                                             const QString &group, const QString &desc,
                                             const QString &visible, const QString &inSummary,
                                             const QString &canBeEmpty, const QString &allowedIp,
                                             const QString &requirePreferred, bool multiSelect,
                                             bool isDependency)
    : KvParamTemplate(port, name, group, desc, QString(), visible, QStringLiteral("true"),
                      inSummary),
      m_canBeEmpty(canBeEmpty), m_allowedIp(allowedIp), m_requirePreferred(requirePreferred),
      m_multiSelect(multiSelect), m_isDependency(isDependency)
{ }

std::unique_ptr<KvParam> KvParamTemplateSignal::createParam() const
{
    return std::make_unique<KvParamSignal>(*this);
}

bool KvParamTemplateSignal::isAvailable(const IKvResourceChecker &checker,
                                        const KvFitChipLocation &location) const
{
    if (!m_isDependency)
        return true;
    try {
        const KvFitChipLocation port = KvFitChipLocation::fromString(id());
        const KvFitChipLocation child(port.names().back(), port.indices().back(), location);
        return checker.isUsableResourceLocation(child.text(), m_allowedIp);
    } catch (const fitter::fitlib::KvFitChipLocationParseException &e) {
        // A template whose port cannot be read is not held against the
        // location; the template's own checks report it where it is used.
        qDebug().noquote() << "Failed to parse 'port' location from KvParamTemplateSignal. Port: "
                + id() + QStringLiteral(". ") + QString::fromUtf8(e.what());
        return true;
    }
}

} // namespace parameters
} // namespace config_toolkit
} // namespace orvo
