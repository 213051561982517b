#pragma once

#include "config_toolkit/KvDesignNotice.h"
#include "config_toolkit/personalities/KvPersonality.h"

#include <QHash>
#include <QMetaType>
#include <QObject>
#include <QString>

#include <boost/noncopyable.hpp>

#include <vector>

namespace orvo {
namespace config_toolkit {
namespace expressions {
class IKvExprContext;
}
namespace projmgmt {
class KvDesignFileElementPersonalities;
}
namespace personalities {

// The evaluator of one device's personalities: it hands out each
// personality's chain of expression contexts, evaluates the parameters,
// keeps the results and notices, and announces when they go out of date.
// Lives with its contexts above the personalities, which never see it.
class IKvPersonalityEvaluator : public QObject, private boost::noncopyable
{
    Q_OBJECT
public:
    // Location text -> personality whose own chain has been built.
    using PersonalityTable = QHash<QString, const KvPersonality *>;

    IKvPersonalityEvaluator() : QObject(nullptr) { }
    ~IKvPersonalityEvaluator() override;

    // What evaluateAll returns.
    virtual std::vector<KvDesignNotice> notices() = 0;
    // The design file's BlockConfig section of the device (not owned).
    virtual projmgmt::KvDesignFileElementPersonalities *designPersonalities() = 0;
    // The notices of every personality on a resource of the device, in
    // evaluation order; each personality is evaluated once until the caches
    // are cleared.
    virtual std::vector<KvDesignNotice> evaluateAll() = 0;
    // The personality configured at the normalised location text, or null.
    virtual KvPersonality *personalityAt(const QString &location) = 0;
    virtual const PersonalityTable &personalitiesByLocation() = 0;
    // The personality's own chain (ownOnly) or its design-wide chain, which
    // asks the design's exposed members first. Owned by the evaluator and
    // kept until the personality is forgotten.
    virtual expressions::IKvExprContext *contextChain(const KvPersonality *personality,
                                                      bool ownOnly) = 0;
    // Drops results, notices and the location index; emits markedDirty().
    virtual void markDirty() = 0;
    // forget: the personality leaves the design (or is replaced); it is
    // forgotten and personalityChanged() emitted first. Always marks dirty.
    virtual void personalityModified(const KvPersonality *personality, bool forget) = 0;
    // Drops results and notices, without a signal.
    virtual void clearEvaluationCaches() = 0;
    // Drops everything kept about the personality, without a signal.
    virtual void forgetPersonality(const KvPersonality *personality) = 0;

signals:
    void markedDirty();
    void personalityChanged(const KvPersonality *personality);
};

} // namespace personalities
} // namespace config_toolkit
} // namespace orvo

// personalityChanged's argument, for queued connections and signal spies.
Q_DECLARE_METATYPE(const orvo::config_toolkit::personalities::KvPersonality *)
