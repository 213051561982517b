#pragma once

#include "KvRouteTreeWalk.h"

#include "config_toolkit/expressions/IKvExprContext.h"

#include <QSet>
#include <QString>

namespace orvo {
namespace config_toolkit {
namespace config_hw {
namespace codegen {

// What a multiplexer output's code condition may ask: isBlockUsed(location),
// true when the block at that location has a port on any routed net of the
// device. Nothing else resolves, so any identifier fails the condition.
class KvMuxGenContext : public expressions::IKvExprContext
{
public:
    // The walks outlive the context; the used blocks are collected from them
    // on the first isBlockUsed call only, as most conditions never ask.
    explicit KvMuxGenContext(const KvRouteTreeWalks &walks);
    ~KvMuxGenContext() override;

    std::optional<expressions::KvExprItem>
    lookupIdentifier(const expressions::KvExprTypeMgr &typeMgr, const QString &name) override;
    // isBlockUsed with other than one argument throws KvExprException, which
    // the evaluator turns into an ERROR value.
    std::optional<expressions::KvExprItem>
    callFunction(const expressions::KvExprTypeMgr &typeMgr, const QString &name,
                 const std::vector<expressions::KvExprItem> &args) override;

private:
    const KvRouteTreeWalks &m_walks;
    QSet<QString> m_usedBlocks;
    bool m_collected = false;
};

} // namespace codegen
} // namespace config_hw
} // namespace config_toolkit
} // namespace orvo
