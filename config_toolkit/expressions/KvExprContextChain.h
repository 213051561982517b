#pragma once

#include "IKvExprContext.h"

#include <initializer_list>
#include <vector>

namespace orvo {
namespace config_toolkit {
namespace expressions {

// Asks its contexts in order; the first answer (ERROR items included) wins.
// Holds the contexts by pointer and never owns them.
class KvExprContextChain : public IKvExprContext
{
public:
    explicit KvExprContextChain(std::vector<IKvExprContext *> contexts);
    KvExprContextChain(std::initializer_list<IKvExprContext *> contexts);
    ~KvExprContextChain() override;

    std::optional<KvExprItem> lookupIdentifier(const KvExprTypeMgr &typeMgr,
                                               const QString &name) override;
    std::optional<KvExprItem> callFunction(const KvExprTypeMgr &typeMgr, const QString &name,
                                           const std::vector<KvExprItem> &args) override;

    const std::vector<IKvExprContext *> &contexts() const { return m_contexts; }

private:
    std::vector<IKvExprContext *> m_contexts;
};

} // namespace expressions
} // namespace config_toolkit
} // namespace orvo
