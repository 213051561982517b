#include "KvParamTemplateSignal.h"
#include "IKvResourceChecker.h"
#include "KvParamSignal.h"

#include "config_toolkit/fitter/fitlib/KvFitChipLocation.h"

#include <QDebug>

namespace orvo {
namespace config_toolkit {
namespace parameters {

using fitter::fitlib::KvFitChipLocation;

KvParamTemplateSignal::KvParamTemplateSignal(
    const QString &port, const QString &name, const QString &group, const QString &desc,
    const QString &visible, const QString &inSummary, const QString &canBeEmpty,
    const QString &allowedIp, const QString &requirePreferred, bool multiSelect, bool isDependency,
    std::vector<validation::KvConstraintTemplate> &&constraints)
    : KvParamTemplateChoice(port, name, group, desc, QString(), visible, QStringLiteral("true"),
                            inSummary, multiSelect, {}),
      m_canBeEmpty(canBeEmpty), m_allowedIp(allowedIp), m_requirePreferred(requirePreferred),
      m_isDependency(isDependency), m_constraints(std::move(constraints))
{ }

std::unique_ptr<KvParam> KvParamTemplateSignal::createParam() const
{
    return std::make_unique<KvParamSignal>(*this);
}

bool KvParamTemplateSignal::isAvailable(const IKvResourceChecker &checker,
                                        const KvFitChipLocation &location) const
{
    if (!m_isDependency)
        return KvParamTemplateChoice::isAvailable(checker, location);
    try {
        // The port's last part names the port of the block placed at the
        // location, whatever elements the port text names before it.
        const KvFitChipLocation port = KvFitChipLocation::fromString(id());
        const KvFitChipLocation child(port.names().back(), port.indices().back(), location);
        return checker.isUsableResourceLocation(child.text(), m_allowedIp);
    } catch (const fitter::fitlib::KvFitChipLocationParseException &e) {
        // A template whose port cannot be read is not held against the
        // location; the parameter's own checks report it where it is used.
        qDebug().noquote() << QStringLiteral("Failed to parse 'port' location from "
                                             "KvParamTemplateSignal. Port: ")
                + id() + QStringLiteral(". ") + QString::fromUtf8(e.what());
        return true;
    }
}

} // namespace parameters
} // namespace config_toolkit
} // namespace orvo
