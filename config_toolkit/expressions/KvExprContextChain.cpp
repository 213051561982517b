/*
 * Implements a chain of contexts that are asked in list order. The first context to give any
 * answer, an ERROR item included, ends the search, and an empty chain or a chain where every
 * context declines answers with an empty optional.
 */
#include "KvExprContextChain.h"

namespace orvo {
namespace config_toolkit {
namespace expressions {

KvExprContextChain::KvExprContextChain(std::vector<IKvExprContext *> contexts)
    : m_contexts(std::move(contexts))
{ }

KvExprContextChain::KvExprContextChain(std::initializer_list<IKvExprContext *> contexts)
    : m_contexts(contexts)
{ }

KvExprContextChain::~KvExprContextChain() = default;

std::optional<KvExprItem> KvExprContextChain::lookupIdentifier(const KvExprTypeMgr &typeMgr,
                                                               const QString &name)
{
    // Later contexts are asked only when an earlier one returns empty, so the order of the list
    // decides which context owns a shared name.
    for (IKvExprContext *context : m_contexts) {
        if (auto answer = context->lookupIdentifier(typeMgr, name))
            return answer;
    }
    return std::nullopt;
}

std::optional<KvExprItem> KvExprContextChain::callFunction(const KvExprTypeMgr &typeMgr,
                                                           const QString &name,
                                                           const std::vector<KvExprItem> &args)
{
    for (IKvExprContext *context : m_contexts) {
        if (auto answer = context->callFunction(typeMgr, name, args))
            return answer;
    }
    return std::nullopt;
}

} // namespace expressions
} // namespace config_toolkit
} // namespace orvo
