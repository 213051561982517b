#pragma once

#include "config_toolkit/KvError.h"
#include "config_toolkit/fitter/fitlib/KvFitChipLocation.h"
#include "config_toolkit/parameters/IKvPersonalityDesignContext.h"
#include "config_toolkit/parameters/KvParam.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <list>
#include <memory>
#include <unordered_map>
#include <vector>

namespace orvo {
namespace config_toolkit {
namespace fitter {
namespace fitlib {
class KvResourceHierarchy;
}
} // namespace fitter
namespace validation {
class KvConstraintBase;
}
namespace zuv_arch {
class KvHwIpBlocks;
}
namespace personalities {

class KvPersonalityTemplateData;
struct KvPersonalityDependencies;

// One personality template placed at one hardware location: its identity,
// the parameters made from the template's parameter templates (owned, in
// the template's order), an optional lock reason and the design context
// through which it and its parameters see the rest of the design.
//
// A change of any parameter (or mux arm) is re-emitted as modified().
class KvPersonality : public QObject
{
    Q_OBJECT
public:
    using ParamTable = std::unordered_map<QString, std::unique_ptr<parameters::KvParam>>;

    // Makes one parameter per parameter template; of two templates with the
    // same id the first wins. The template must outlive the personality.
    KvPersonality(const KvPersonalityTemplateData &personalityTemplate,
                  const fitter::fitlib::KvFitChipLocation &location);
    ~KvPersonality() override;

    // "<location>:<template key>".
    const QString &id() const { return m_id; }
    const QString &location() const { return m_location; }
    const fitter::fitlib::KvFitChipLocation &chipLocation() const { return m_chipLocation; }
    const KvPersonalityTemplateData *personalityTemplate() const { return m_template; }
    ParamTable &params() { return m_params; }
    const ParamTable &params() const { return m_params; }
    // The parameter ids in the template's order.
    const std::list<QString> &paramOrder() const { return m_paramOrder; }
    // The parameters in the same order, for passes over all of them (an
    // evaluation pass visits every parameter of every personality: walking
    // ids and looking each up costs several cache misses per parameter).
    const std::vector<parameters::KvParam *> &orderedParams() const { return m_ordered; }
    // The parameter of the id, or null.
    parameters::KvParam *param(const QString &id) const;

    const QString &lockReason() const { return m_lockReason; }
    // Emits modified() even when the text is unchanged.
    void setLockReason(const QString &text);

    // The location as a C identifier (ovak[0].port[3] gives ovak_0_port_3).
    QString defaultName() const;
    // The first alias of the location as a C identifier, else defaultName().
    QString identifierName() const;
    // The resource's display name, with the aliases in parentheses.
    QString displayName() const;
    // The owner path of notices about this personality: "hw", the prefix
    // (callers pass the device id), the location and the template key.
    QStringList ownerPath(const QString &prefix) const;

    // Sets one parameter by id, or one mux arm by "<mux id>#MUX#<index>".
    // A failure changes nothing.
    KvError setParamValue(const QString &reference, const QString &value);

    // Takes over the context and hands it to every parameter in order. A
    // null context stands for "no design": an empty context, which answers
    // as none, is held instead, so that no parameter keeps pointing at the
    // context destroyed here.
    void setDesignContext(std::unique_ptr<parameters::IKvPersonalityDesignContext> context);

    // The constraints of every parameter, in parameter order.
    std::vector<std::shared_ptr<validation::KvConstraintBase>> paramConstraints() const;

    // A fresh personality of the same template and location carrying this
    // one's editable parameter values; no design context, no lock reason.
    std::unique_ptr<KvPersonality> clone() const;

signals:
    void modified();

private:
    // Declaration order is destruction order, backwards: the design context
    // goes first, while the parameters that point at it still exist but no
    // longer use it.
    QString m_id;
    QString m_location;
    ParamTable m_params;
    std::list<QString> m_paramOrder;
    std::vector<parameters::KvParam *> m_ordered;
    fitter::fitlib::KvFitChipLocation m_chipLocation;
    const KvPersonalityTemplateData *m_template;
    QString m_lockReason;
    std::unique_ptr<parameters::IKvPersonalityDesignContext> m_designContext;
};

// {"hw", prefix, location, item}, the item left out when empty.
QStringList makeOwnerPath(const QString &prefix, const QString &location, const QString &item);
// "owner: name [detail]", each part left out with its punctuation when empty.
QString formatOwnerDisplay(const QString &owner, const QString &name, const QString &detail);
QString formatPersonalityOwnerDisplay(const QString &owner, const KvPersonality &personality,
                                      const QString &detail);
// The parameter's display name as detail; none when the parameter is null.
QString formatPersonalityItemOwnerDisplay(const QString &owner, const KvPersonality &personality,
                                          const parameters::KvParam *param);

// Whether a template's dependencies hold at a location: every IP block it
// needs is on the die at the location's first index with the required
// values, the resource pattern matches the location (its name path, else its
// text), and every dependent resource exists in the hierarchy by names.
bool personalityTemplateMatches(const KvPersonalityDependencies &dependencies,
                                const fitter::fitlib::KvResourceHierarchy &hierarchy,
                                const zuv_arch::KvHwIpBlocks &ipBlocks,
                                const fitter::fitlib::KvFitChipLocation &location);

// A C identifier of the text without doubled, leading or trailing
// underscores (__a..b__ gives a_b).
QString cleanIdentifier(const QString &text);

} // namespace personalities
} // namespace config_toolkit
} // namespace orvo
