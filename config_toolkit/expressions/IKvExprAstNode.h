#pragma once

#include "KvExprItem.h"

#include <boost/noncopyable.hpp>

#include <cstddef>
#include <ostream>

namespace orvo {
namespace config_toolkit {
namespace expressions {

class IKvExprContext;
class KvExprTypeMgr;

// A node of the syntax tree. A finished tree is immutable; evaluating and
// printing only read it.
class IKvExprAstNode : private boost::noncopyable
{
public:
    virtual ~IKvExprAstNode() { }

    virtual KvExprItem evaluate(IKvExprContext &context, const KvExprTypeMgr &typeMgr) const = 0;
    virtual void print(std::ostream &os) const = 0;

    // Nesting depth of the subtree (a leaf has depth 1). Nodes refuse to be
    // built deeper than kMaxExprNestingDepth, so every recursive walk of a
    // tree (evaluation, printing, destruction) is bounded.
    int depth() const { return m_depth; }

    // Nodes come from one pool of the process rather than the general heap:
    // the nodes of a tree then lie close together instead of between the
    // parser's temporaries, which keeps walks of cached trees cache-friendly.
    static void *operator new(std::size_t size);
    static void operator delete(void *node, std::size_t size);

protected:
    explicit IKvExprAstNode(int depth) : m_depth(depth) { }

private:
    int m_depth;
};

} // namespace expressions
} // namespace config_toolkit
} // namespace orvo
