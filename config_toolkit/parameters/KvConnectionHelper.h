#pragma once

#include "IKvPersonalityDesignContext.h"
#include "KvConnectionOptions.h"
#include "KvConstraintBase.h"
#include "KvConstraintTemplate.h"
#include "KvExprCallback.h"
#include "KvParamOption.h"

#include "config_toolkit/KvError.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace orvo {
namespace config_toolkit {
namespace parameters {

// Which target locations a constraint template is about, with its type
// (REQUIRE 0, DENY 1, ACCEPT 2).
struct KvTargetPattern
{
    int type;
    QRegularExpression pattern;
};

// What a signal or multiplexer parameter needs to offer ports: turns the
// connection candidates into options with usage marks, keeps them until the
// next evaluation pass, hides and refuses the ports the personality's
// constraints or its preferred-only rule rule out, and builds the
// constraints its connections impose on the blocks they reach.
class KvConnectionHelper
{
public:
    // requirePreferred is asked at each use: the owner's setting may change
    // between evaluation passes. The templates belong to the owner's template
    // and may be null (none).
    KvConnectionHelper(std::function<bool()> requirePreferred,
                       const std::vector<validation::KvConstraintTemplate> *constraintTemplates);

    KvError clearOptionCache();
    // One set of constraints per connected port (aimed at the port's block)
    // and at most one target pattern per constraint template.
    KvError buildConstraintsFromLocations(const QString &deviceId, const QString &locations,
                                          const KvExprCallback &callback);
    std::vector<std::shared_ptr<validation::KvConstraintBase>> constraints() const;

    KvParamOptions buildOptions(const IKvPersonalityDesignContext &context,
                                const KvConnectionCandidateSet &candidates, bool withUsage) const;
    // Built once per flag until clearOptionCache, whatever candidates later
    // calls pass; unsupported ports are hidden.
    const KvParamOptions &cachedOptions(const IKvPersonalityDesignContext &context,
                                        const KvConnectionCandidateSet &candidates, bool withUsage);
    // The cached options plus a hidden one for each current connection that
    // is no candidate, so that it stays representable but never selectable.
    KvParamOptions optionsFor(const IKvPersonalityDesignContext &context,
                              const KvConnectionCandidateSet &candidates, bool withUsage,
                              const QStringList &current);

    // In option order, the values ruled out by the preferred-only rule and
    // then those ruled out by the target patterns (a value may come twice).
    std::vector<QString> unsupportedKeys(const KvParamOptions &options) const;
    // Keeps unsupported options known but shown nowhere.
    void hideUnsupported(KvParamOptions &options) const;
    KvError checkSupported(const KvParamOptions &options, const QStringList &selected) const;

private:
    std::function<bool()> m_requirePreferred;
    const std::vector<validation::KvConstraintTemplate> *m_constraintTemplates;
    std::vector<std::shared_ptr<validation::KvConstraintBase>> m_constraints;
    std::vector<KvTargetPattern> m_targetPatterns;
    std::map<bool, KvParamOptions> m_optionCache;
};

} // namespace parameters
} // namespace config_toolkit
} // namespace orvo
