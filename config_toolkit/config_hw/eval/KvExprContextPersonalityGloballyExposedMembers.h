#pragma once

#include "config_toolkit/expressions/IKvExprContext.h"

#include <QObject>
#include <QString>

#include <vector>

namespace orvo {
namespace config_toolkit {
namespace config_hw {

class IKvGlobalDesignContext;

namespace eval {

class KvExprContextPersonalityExposedMembers;

// The exposed members of the whole design: asks the per-device contexts of
// every device and answers hasExposedMember, getExposedMember,
// hasExposedMemberFromIdentifierName and getExposedMemberFromIdentifierName.
// It answers no identifiers and no other function.
class KvExprContextPersonalityGloballyExposedMembers : public expressions::IKvExprContext
{
public:
    // The design context (not owned, may be null) finds personalities by
    // their identifier names.
    explicit KvExprContextPersonalityGloballyExposedMembers(IKvGlobalDesignContext *designContext);
    ~KvExprContextPersonalityGloballyExposedMembers() override;

    // Appends the device's context (not owned). A device context that is
    // destroyed leaves the list at once, so the list never holds a dangling
    // pointer whatever the order in which the design's parts go.
    void addDeviceContext(KvExprContextPersonalityExposedMembers *deviceContext);
    const std::vector<KvExprContextPersonalityExposedMembers *> &deviceContexts() const
    {
        return m_deviceContexts;
    }

    std::optional<expressions::KvExprItem>
    lookupIdentifier(const expressions::KvExprTypeMgr &typeMgr, const QString &name) override;
    std::optional<expressions::KvExprItem>
    callFunction(const expressions::KvExprTypeMgr &typeMgr, const QString &name,
                 const std::vector<expressions::KvExprItem> &args) override;

private:
    int countExposing(const expressions::KvExprTypeMgr &typeMgr,
                      const std::vector<expressions::KvExprItem> &args) const;
    expressions::KvExprItem
    getExposedMember(const expressions::KvExprTypeMgr &typeMgr, const QString &name,
                     const std::vector<expressions::KvExprItem> &args) const;
    expressions::KvExprItem fromIdentifierName(const expressions::KvExprTypeMgr &typeMgr,
                                               const QString &name,
                                               const std::vector<expressions::KvExprItem> &args,
                                               bool getValue) const;

    std::vector<KvExprContextPersonalityExposedMembers *> m_deviceContexts;
    IKvGlobalDesignContext *m_designContext;
    // Receiver of the watches on the device contexts' lifetimes (see
    // addDeviceContext); Qt cuts them when this context goes.
    QObject m_lifetime;
};

} // namespace eval
} // namespace config_hw
} // namespace config_toolkit
} // namespace orvo
