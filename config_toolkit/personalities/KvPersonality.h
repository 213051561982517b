#pragma once

#include "config_toolkit/KvError.h"
#include "config_toolkit/fitter/fitlib/KvFitChipLocation.h"
#include "config_toolkit/parameters/KvParam.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <list>
#include <memory>

namespace orvo {
namespace config_toolkit {
namespace fitter {
namespace fitlib {
class KvResourceHierarchy;
}
} // namespace fitter
namespace zuv_arch {
class KvHwIpBlocks;
}
namespace personalities {

class KvPersonalityTemplateData;
struct KvPersonalityDependencies;

// One template placed at one hardware location. Stand-in: identity,
// parameters, lock reason and the change signal.
class KvPersonality : public QObject
{
    Q_OBJECT
public:
    using ParamTable = QHash<QString, std::shared_ptr<parameters::KvParam>>;

    KvPersonality(const KvPersonalityTemplateData &personalityTemplate,
                  const fitter::fitlib::KvFitChipLocation &location);
    ~KvPersonality() override;

    const QString &id() const { return m_id; }
    const QString &location() const { return m_location; }
    const fitter::fitlib::KvFitChipLocation &chipLocation() const { return m_chipLocation; }
    const KvPersonalityTemplateData *personalityTemplate() const { return m_template; }
    const ParamTable &params() const { return m_params; }
    // The parameter ids in the template's order.
    const std::list<QString> &paramOrder() const { return m_paramOrder; }
    parameters::KvParam *param(const QString &id) const;

    const QString &lockReason() const { return m_lockReason; }
    void setLockReason(const QString &text);

    KvError setParamValue(const QString &reference, const QString &value);
    QString displayName() const { return m_location; }

signals:
    void modified();

private:
    QString m_id;
    QString m_location;
    ParamTable m_params;
    std::list<QString> m_paramOrder;
    fitter::fitlib::KvFitChipLocation m_chipLocation;
    const KvPersonalityTemplateData *m_template;
    QString m_lockReason;
};

// Whether a template's dependencies hold at a location: every IP block it
// needs is on the die at the location's first index with the required
// values, the resource pattern matches the location (its name path, else its
// text), and every dependent resource exists in the hierarchy by names.
bool personalityTemplateMatches(const KvPersonalityDependencies &dependencies,
                                const fitter::fitlib::KvResourceHierarchy &hierarchy,
                                const zuv_arch::KvHwIpBlocks &ipBlocks,
                                const fitter::fitlib::KvFitChipLocation &location);

} // namespace personalities
} // namespace config_toolkit
} // namespace orvo
