#pragma once

#include "IKvPersonalityEvaluator.h"
#include "KvEvaluationOrderSorter.h"
#include "KvExprContextPersonalityExposedMembers.h"
#include "KvParamEvaluationResultObj.h"
#include "config_toolkit/devicecontexts/KvExprContextMpnCharacteristics.h"

#include "config_toolkit/KvDesignNotice.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QString>

#include <boost/functional/hash.hpp>

#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace orvo {
namespace config_toolkit {
namespace devicedb {
struct KvDcDevice;
}
namespace expressions {
class KvExprContextChain;
}
namespace fitter {
namespace fitlib {
class KvResourceHierarchy;
}
} // namespace fitter
namespace parameters {
class KvParam;
struct KvParamValueError;
} // namespace parameters
namespace zuv_arch {
struct KvHwIpBlockInstance;
}
namespace config_hw {
struct KvToolkitServices;
namespace eval {
class KvExprContextPersonalityGloballyExposedMembers;
}
} // namespace config_hw
namespace personalities {

// The evaluator of one device (see IKvPersonalityEvaluator). Each
// personality's own chain asks, in order: its IP block (when the device has
// an IP block instance at its location), the personality itself, external
// tools, maths, formatting, the fitter, the device's characteristics and the
// members the device's personalities expose. The design-wide chain asks the
// design's exposed members first, then the own chain.
//
// Personalities, parameters and templates are not owned: the tables are
// keyed by their addresses and keep them until they are forgotten.
class KvPersonalityExprEval : public IKvPersonalityEvaluator
{
    Q_OBJECT
public:
    // The device's IP block instances by normalised location text; the
    // instances belong to the device design.
    using IpBlockTable = QHash<QString, const zuv_arch::KvHwIpBlockInstance *>;

    // Nothing is owned but the two shared contexts it creates: the
    // hierarchy, the device record, the services, the IP block table, the
    // section and the global context must outlive the evaluator. Its
    // device's exposed members join the global context's list and leave it
    // when the evaluator goes.
    KvPersonalityExprEval(const fitter::fitlib::KvResourceHierarchy *hierarchy,
                          const devicedb::KvDcDevice *device, QString deviceId, QString mpn,
                          config_hw::KvToolkitServices *services, const IpBlockTable *ipBlocks,
                          QFileInfo designFile,
                          projmgmt::KvDesignFileElementPersonalities *personalities,
                          config_hw::eval::KvExprContextPersonalityGloballyExposedMembers *global);
    ~KvPersonalityExprEval() override;

    std::vector<KvDesignNotice> notices() override;
    projmgmt::KvDesignFileElementPersonalities *designPersonalities() override;
    std::vector<KvDesignNotice> evaluateAll() override;
    KvPersonality *personalityAt(const QString &location) override;
    const PersonalityTable &personalitiesByLocation() override;
    expressions::IKvExprContext *contextChain(const KvPersonality *personality,
                                              bool ownOnly) override;
    void markDirty() override;
    void personalityModified(const KvPersonality *personality, bool forget) override;
    void clearEvaluationCaches() override;
    void forgetPersonality(const KvPersonality *personality) override;

    // The personality's notices, evaluating it first when none are kept:
    // every parameter in order, each failure and each value problem one
    // error notice.
    const std::vector<KvDesignNotice> &evaluatePersonality(KvPersonality *personality);
    // The stored result of the parameter (state 0 with success when none).
    config_hw::KvParamEvaluationResultObj
    lookupParameterResult(const KvPersonality *personality,
                          const parameters::KvParam *parameter) const;

    // The location text of every element below the hierarchy's root,
    // children before their parent; the root itself is not included.
    static QSet<QString>
    collectResourceLocations(const fitter::fitlib::KvResourceHierarchy *hierarchy);
    // Success for no problems; otherwise code -1 with the problems' messages
    // one per line (the whole trimmed).
    static KvError joinIssueMessages(const std::vector<parameters::KvParamValueError> &issues);

private:
    using ChainKey = std::pair<bool, const KvPersonality *>;
    // A chain and the contexts it lists that belong to it (the shared ones
    // belong to the evaluator).
    struct ChainEntry
    {
        std::unique_ptr<expressions::KvExprContextChain> chain;
        std::vector<std::unique_ptr<expressions::IKvExprContext>> contexts;
    };
    using ParamResults =
        std::unordered_map<const parameters::KvParam *, config_hw::KvParamEvaluationResultObj>;

    expressions::IKvExprContext *buildOwnChain(const KvPersonality *personality);
    KvDesignNotice
    makeParameterNotice(const KvPersonality &personality, const parameters::KvParam &parameter,
                        const KvError &error, const QString &paramId,
                        const std::vector<std::pair<QString, QString>> &suggestions) const;

    const fitter::fitlib::KvResourceHierarchy *m_hierarchy;
    const devicedb::KvDcDevice *m_device;
    QString m_deviceId;
    QString m_mpn;
    config_hw::KvToolkitServices *m_services;
    projmgmt::KvDesignFileElementPersonalities *m_personalities;
    KvEvaluationOrderSorter m_sorter;
    QHash<QString, KvPersonality *> m_locationIndex;
    const IpBlockTable *m_ipBlocks;
    std::unordered_map<ChainKey, ChainEntry, boost::hash<ChainKey>> m_chains;
    std::unordered_map<const KvPersonality *, ParamResults> m_paramResults;
    QFileInfo m_designFile;
    std::unique_ptr<config_hw::eval::KvExprContextMpnCharacteristics> m_mpnContext;
    std::unique_ptr<config_hw::eval::KvExprContextPersonalityExposedMembers> m_exposedMembers;
    PersonalityTable m_chainedPersonalities;
    std::unordered_map<const KvPersonality *, std::vector<KvDesignNotice>> m_notices;
    config_hw::eval::KvExprContextPersonalityGloballyExposedMembers *m_globalContext;
};

} // namespace personalities
} // namespace config_toolkit
} // namespace orvo
