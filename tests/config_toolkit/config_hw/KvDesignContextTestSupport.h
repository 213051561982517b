#pragma once

// Shared pieces of the design-context tests: a recording evaluator, a
// design-wide context with fixed answers and a catcher of debug lines.

#include "config_toolkit/config_hw/eval/IKvPersonalityEvaluator.h"
#include "config_toolkit/connections/IKvLockedResourcesManager.h"
#include "config_toolkit/personalities/KvPersonality.h"
#include "config_toolkit/projmgmt/KvDesignFileElementPersonalities.h"

#include <QHash>
#include <QStringList>

#include <utility>
#include <vector>

namespace kvtest {

// An evaluator that answers personalityAt and personalitiesByLocation from
// tables and records what the design context asks of it.
class KvRecordingEvaluator : public orvo::config_toolkit::personalities::IKvPersonalityEvaluator
{
public:
    using KvPersonality = orvo::config_toolkit::personalities::KvPersonality;

    std::vector<orvo::config_toolkit::KvDesignNotice> notices() override { return {}; }
    orvo::config_toolkit::projmgmt::KvDesignFileElementPersonalities *designPersonalities() override
    {
        return section;
    }
    std::vector<orvo::config_toolkit::KvDesignNotice> evaluateAll() override { return {}; }
    KvPersonality *personalityAt(const QString &location) override
    {
        return placed.value(location, nullptr);
    }
    const PersonalityTable &personalitiesByLocation() override { return table; }
    orvo::config_toolkit::expressions::IKvExprContext *contextChain(const KvPersonality *,
                                                                    bool) override
    {
        return nullptr;
    }
    void markDirty() override { ++markDirtyCount; }
    void personalityModified(const KvPersonality *personality, bool forget) override
    {
        modified.emplace_back(personality, forget);
    }
    void clearEvaluationCaches() override { }
    void forgetPersonality(const KvPersonality *) override { }

    orvo::config_toolkit::projmgmt::KvDesignFileElementPersonalities *section = nullptr;
    QHash<QString, KvPersonality *> placed;
    int markDirtyCount = 0;
    std::vector<std::pair<const KvPersonality *, bool>> modified;

    // The personalities placed on the device, as personalitiesByLocation
    // answers them.
    PersonalityTable table;
};

// A design-wide context that knows one personality by name and answers
// every pattern with it.
class KvFixedGlobalDesignContext : public orvo::config_toolkit::config_hw::IKvGlobalDesignContext
{
public:
    using Ref = orvo::config_toolkit::config_hw::KvPersonalityInfo;

    std::vector<Ref> findPersonalities(const QString &pattern) const override
    {
        patterns.append(pattern);
        return { known };
    }
    orvo::config_toolkit::KvResultOrError<Ref> personalityByName(const QString &name) const override
    {
        if (name == known.identifierName)
            return known;
        return IKvGlobalDesignContext::personalityByName(name);
    }

    Ref known;
    mutable QStringList patterns;
};

// Collects the debug lines written while it exists.
class KvDebugLineCatcher
{
public:
    KvDebugLineCatcher();
    ~KvDebugLineCatcher();
    KvDebugLineCatcher(const KvDebugLineCatcher &) = delete;
    KvDebugLineCatcher &operator=(const KvDebugLineCatcher &) = delete;

    QStringList lines() const;
};

} // namespace kvtest
