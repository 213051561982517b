#pragma once

#include "KvParamEvaluationResultObj.h"

#include "config_toolkit/expressions/IKvExprContext.h"
#include "config_toolkit/personalities/KvPersonality.h"

#include <QHash>
#include <QMetaObject>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <unordered_map>
#include <vector>

namespace orvo {
namespace config_toolkit {
namespace parameters {
class KvParam;
}
namespace projmgmt {
class KvDesignFileElementPersonalities;
}
namespace config_hw {
namespace eval {

class KvExprContextPersonalityGloballyExposedMembers;

// What the exposed-members functions need of one registered personality.
// The two pointers point into the personality and its template and are not
// owned; the resolver answers the evaluator's stored result of one of its
// parameters.
struct KvExposedMembersEntry
{
    using Resolver = std::function<KvParamEvaluationResultObj(const parameters::KvParam *)>;

    const personalities::KvPersonality::ParamTable *parameters = nullptr;
    const QHash<QString, QString> *declaration = nullptr;
    Resolver resolver;
};

// The members that the personalities of one device expose, and whether the
// device's chip elements exist or carry a personality: isBlockUsed,
// hasBlock, hasExposedMember, getExposedMember and getDefineNameFromSignal.
// It answers no identifiers and no other function.
class KvExprContextPersonalityExposedMembers : public expressions::IKvExprContext
{
public:
    using Resolver = KvExposedMembersEntry::Resolver;

    // The blocks are the location texts of every chip element of the
    // device; the section (may be null) holds its configured personalities.
    KvExprContextPersonalityExposedMembers(
        QSet<QString> &&blocks, projmgmt::KvDesignFileElementPersonalities *personalities,
        QString deviceId);
    // Leaves the list of every globally-exposed-members context it was added to.
    ~KvExprContextPersonalityExposedMembers() override;

    // Stores the entry under the exact location text, replacing an existing
    // one whole. When an owner is given (the personality), its destruction
    // drops the entry, so that no entry outlives the personality it points
    // into even when nobody unregisters it.
    void registerPersonality(const QString &location,
                             const personalities::KvPersonality::ParamTable *parameters,
                             const QHash<QString, QString> *declaration, Resolver resolver,
                             const QObject *owner = nullptr);
    // Removes the entry under the exact location text, if any.
    void unregisterPersonality(const QString &location);

    std::optional<expressions::KvExprItem>
    lookupIdentifier(const expressions::KvExprTypeMgr &typeMgr, const QString &name) override;
    std::optional<expressions::KvExprItem>
    callFunction(const expressions::KvExprTypeMgr &typeMgr, const QString &name,
                 const std::vector<expressions::KvExprItem> &args) override;

    const QString &deviceId() const { return m_deviceId; }
    bool hasEntry(const QString &location) const { return m_entries.count(location) != 0; }
    std::size_t entryCount() const { return m_entries.size(); }

private:
    friend class KvExprContextPersonalityGloballyExposedMembers;

    struct LocationHash
    {
        std::size_t operator()(const QString &text) const { return qHash(text, 0); }
    };
    struct Registration
    {
        KvExposedMembersEntry entry;
        QMetaObject::Connection ownerWatch;
    };

    void dropRegistration(Registration &registration);

    bool isBlockUsed(const QString &location) const;
    bool hasExposedMember(const QString &location, const QString &key) const;
    expressions::KvExprItem getExposedMember(const expressions::KvExprTypeMgr &typeMgr,
                                             const QString &name, const QString &location,
                                             const QString &key) const;
    expressions::KvExprItem getDefineNameFromSignal(const expressions::KvExprTypeMgr &typeMgr,
                                                    const QString &signal) const;
    personalities::KvPersonality *configuredPersonalityAt(const QString &location) const;

    std::unordered_map<QString, Registration, LocationHash> m_entries;
    QSet<QString> m_blocks;
    projmgmt::KvDesignFileElementPersonalities *m_personalities;
    QString m_deviceId;
    // Receiver of the watches on registered personalities and on the global
    // contexts' lifetimes: Qt cuts those connections when it goes, so no
    // callback reaches this context after its destruction.
    QObject m_lifetime;
};

} // namespace eval
} // namespace config_hw
} // namespace config_toolkit
} // namespace orvo
