/*
 * Implements the syntax-tree nodes of the expression language. Each constructor computes its
 * node's depth from its children and throws once that depth would pass kMaxExprNestingDepth.
 * evaluate walks the tree recursively and asks the context for identifiers and functions. print
 * writes a prefix S-expression. Nodes come from one process-wide synchronized pool, and a
 * thread-local counter, raised at the top of each operator node's evaluate, bounds recursion and
 * picks the reusable argument vector of each call level. An ERROR item from an operand is returned
 * as is, while an unknown operator or cast type throws KvExprException.
 */
#include "KvExprAst.h"

#include "IKvExprContext.h"
#include "KvExprException.h"
#include "KvExprInline.h"
#include "KvExprOperators.h"
#include "KvExprType.h"
#include "KvExprTypeMgr.h"

#include <QObject>

#include <algorithm>
#include <initializer_list>
#include <memory_resource>

namespace orvo {
namespace config_toolkit {
namespace expressions {

namespace {

// A null child counts as depth 0, so the result is never below 1; for example, children of depth 1
// and 3 give 4.
int depthOver(std::initializer_list<const IKvExprAstNode *> children)
{
    int deepest = 0;
    for (const IKvExprAstNode *child : children)
        deepest = std::max(deepest, child ? child->depth() : 0);
    // Throwing here aborts the node's construction, so no tree deeper than the limit can exist for
    // the recursive walks to meet.
    if (deepest + 1 > kMaxExprNestingDepth)
        throw KvExprException(nestingLimitMessage());
    return deepest + 1;
}

// Same rule as above for the argument list of a call; an empty list gives depth 1, like a leaf.
int depthOver(const std::vector<KvExprAstNodePtr> &children)
{
    int deepest = 0;
    for (const auto &child : children)
        deepest = std::max(deepest, child ? child->depth() : 0);
    if (deepest + 1 > kMaxExprNestingDepth)
        throw KvExprException(nestingLimitMessage());
    return deepest + 1;
}

// Evaluation depth of this thread. Trees are bounded when built; this guard
// also bounds evaluations that nest through contexts evaluating other trees.
thread_local int t_evaluationDepth = 0;

// Counts the evaluation levels of this thread for as long as it lives; the destructor undoes the
// increment on every return path, early error returns included.
class DepthGuard
{
public:
    DepthGuard() { ++t_evaluationDepth; }
    ~DepthGuard() { --t_evaluationDepth; }
    // With a limit of L, the guard of the (L+1)th nested level reports the overflow and that level
    // returns an ERROR item.
    bool exceeded() const { return t_evaluationDepth > kMaxExprNestingDepth; }
};

// The argument values of a call, in a vector kept per evaluation depth of
// this thread and emptied after the call: evaluating a cached call then
// allocates nothing. Calls nest (an argument may be a call, a context may
// evaluate another tree), and each level has its own vector.
class ArgumentVector
{
public:
    // Binds to the vector of the current depth, which the enclosing evaluate's guard has already
    // raised, so a nested call at the next level binds a different vector.
    ArgumentVector() : m_values(vectorAt(t_evaluationDepth)) { }
    // Clearing keeps the capacity for the next call at this depth and also runs when the argument
    // loop returns early on an error.
    ~ArgumentVector() { m_values.clear(); }
    ArgumentVector(const ArgumentVector &) = delete;
    ArgumentVector &operator=(const ArgumentVector &) = delete;

    std::vector<KvExprItem> *operator->() { return &m_values; }
    std::vector<KvExprItem> &operator*() { return m_values; }

private:
    static std::vector<KvExprItem> &vectorAt(int depth)
    {
        // Vectors are held by pointer so that growing the list does not
        // move a vector that an outer call is filling.
        thread_local std::vector<std::unique_ptr<std::vector<KvExprItem>>> t_vectors;
        // Grows the list on first use of a depth; vectors of depths already reached are reused.
        while (int(t_vectors.size()) <= depth)
            t_vectors.push_back(std::make_unique<std::vector<KvExprItem>>());
        return *t_vectors[std::size_t(depth)];
    }

    std::vector<KvExprItem> &m_values;
};

using BinaryOperation = KvExprItem (*)(const KvExprItem &, const KvExprItem &);

struct BinaryEntry
{
    const char *name;
    BinaryOperation operation;
};

// The table is indexed by the enum value, so its rows must stay in the order of
// KvExprBinaryOperator; a value past the last row throws.
const BinaryEntry &binaryEntry(KvExprBinaryOperator op)
{
    static const BinaryEntry table[] = {
        { "&", opBitAnd },
        { "|", opBitOr },
        { "^", opBitXor },
        { "==", opEqual },
        { "!=", opNotEqual },
        { "<", opLess },
        { ">", opGreater },
        { "<=", opLessEqual },
        { ">=", opGreaterEqual },
        { "streq", opStrEqual },
        { "strne", opStrNotEqual },
        { "strlt", opStrLess },
        { "strgt", opStrGreater },
        { "strle", opStrLessEqual },
        { "strge", opStrGreaterEqual },
        { "&&", opLogicalAnd },
        { "||", opLogicalOr },
        { "+", opAdd },
        { "-", opSubtract },
        { "*", opMultiply },
        { "/", opDivide },
        { "%", opModulo },
        { "<<", opShiftLeft },
        { ">>", opShiftRight },
        { "cat", opConcat },
    };
    const auto index = static_cast<quint32>(op);
    if (index >= sizeof table / sizeof table[0])
        throw KvExprException("Unsupported binary operator");
    return table[index];
}

} // namespace

namespace {

std::pmr::memory_resource &nodePool()
{
    // Never destroyed: trees held by function-local statics (the process-wide
    // evaluator's cache) may be released after any other static is gone.
    static auto *pool = new std::pmr::synchronized_pool_resource();
    // synchronized_pool_resource locks internally, so trees may be built and freed on several
    // threads.
    return *pool;
}

} // namespace

// Nodes hold pointers, ints and QVariants: pointer alignment is all they need
// (the pool does not promise more for small blocks).
constexpr std::size_t kNodeAlignment = alignof(void *);
// Each concrete node type is checked, because the pool is asked only for pointer alignment.
static_assert(alignof(KvExprAstUnaryOp) <= kNodeAlignment
                  && alignof(KvExprAstBinaryOp) <= kNodeAlignment
                  && alignof(KvExprAstTernaryOp) <= kNodeAlignment
                  && alignof(KvExprAstFunctionCall) <= kNodeAlignment
                  && alignof(KvExprAstTypeCast) <= kNodeAlignment
                  && alignof(KvExprAstLiteral) <= kNodeAlignment
                  && alignof(KvExprAstIdentifier) <= kNodeAlignment,
              "syntax-tree nodes must not need more than pointer alignment");

// The size passed to delete must match this size; the sized member delete receives the object's
// size from the delete-expression.
void *IKvExprAstNode::operator new(std::size_t size)
{
    return nodePool().allocate(size, kNodeAlignment);
}

void IKvExprAstNode::operator delete(void *node, std::size_t size)
{
    nodePool().deallocate(node, size, kNodeAlignment);
}

const char *binaryOperatorName(KvExprBinaryOperator op) { return binaryEntry(op).name; }

// Indexed by KvExprUnaryOperator value; the three names follow its order.
const char *unaryOperatorName(KvExprUnaryOperator op)
{
    static const char *const names[] = { "~", "-", "!" };
    const auto index = static_cast<quint32>(op);
    if (index >= 3)
        throw KvExprException("Unsupported unary operator");
    return names[index];
}

// Translated on each call, so the text follows the translator installed at the time.
QString nestingLimitMessage()
{
    return QObject::tr("Expression nesting exceeds the limit of %1 levels")
        .arg(kMaxExprNestingDepth);
}

// Declares the guard in the calling function's scope, so the count stays raised until that
// evaluate returns; on overflow the function returns an ERROR item rather than throwing.
#define KV_EXPR_DEPTH_GUARD(typeMgr)                                                               \
    DepthGuard guard;                                                                              \
    if (guard.exceeded())                                                                          \
        return (typeMgr).makeError(nestingLimitMessage());

// ---------------------------------------------------------------- unary

KvExprAstUnaryOp::KvExprAstUnaryOp(KvExprUnaryOperator op, KvExprAstNodePtr operand)
    : IKvExprAstNode(depthOver({ operand.get() })), m_op(op), m_operand(std::move(operand))
{ }

KvExprItem KvExprAstUnaryOp::evaluate(IKvExprContext &context, const KvExprTypeMgr &typeMgr) const
{
    KV_EXPR_DEPTH_GUARD(typeMgr)
    const KvExprItem operand = m_operand->evaluate(context, typeMgr);
    if (operand.isError())
        return operand;
    // An enum value outside the three cases falls through to the throw below.
    switch (m_op) {
    case BIT_NOT:
        return opBitNot(operand);
    case NEGATE:
        return opNegate(operand);
    case LOGICAL_NOT:
        return opLogicalNot(operand);
    }
    throw KvExprException(QObject::tr("Unsupported unary operator"));
}

void KvExprAstUnaryOp::print(std::ostream &os) const
{
    os << '(' << unaryOperatorName(m_op) << ' ';
    m_operand->print(os);
    os << ')';
}

// ---------------------------------------------------------------- binary

KvExprAstBinaryOp::KvExprAstBinaryOp(KvExprBinaryOperator op, KvExprAstNodePtr left,
                                     KvExprAstNodePtr right)
    : IKvExprAstNode(depthOver({ left.get(), right.get() })), m_op(op), m_left(std::move(left)),
      m_right(std::move(right))
{ }

// Both operands are evaluated left first; a left ERROR returns before the right side is touched.
KvExprItem KvExprAstBinaryOp::evaluate(IKvExprContext &context, const KvExprTypeMgr &typeMgr) const
{
    KV_EXPR_DEPTH_GUARD(typeMgr)
    const KvExprItem left = m_left->evaluate(context, typeMgr);
    if (left.isError())
        return left;
    // Short-circuit by the value's own QVariant truth, not through the BOOL
    // type: the text "0.0" reads true here although it converts to false.
    if (m_op == LOGICAL_AND && !inl::truth(left.value()))
        return opLogicalAnd(left, KvExprItem(typeMgr.boolType(), false, KvExprItem::Unchecked()));
    // Each decided case still goes through the operator with a constant right operand, so the
    // result comes out as the operator itself would build it.
    if (m_op == LOGICAL_OR && inl::truth(left.value()))
        return opLogicalOr(left, KvExprItem(typeMgr.boolType(), true, KvExprItem::Unchecked()));
    // Reached for every operator except && and || whose left side decided the result, so only here
    // is the right side evaluated.
    const KvExprItem right = m_right->evaluate(context, typeMgr);
    if (right.isError())
        return right;
    // Dispatches through the table; for example, ADD (17) selects opAdd.
    return binaryEntry(m_op).operation(left, right);
}

void KvExprAstBinaryOp::print(std::ostream &os) const
{
    os << '(' << binaryOperatorName(m_op) << ' ';
    m_left->print(os);
    os << ' ';
    m_right->print(os);
    os << ')';
}

// ---------------------------------------------------------------- conditional

KvExprAstTernaryOp::KvExprAstTernaryOp(KvExprAstNodePtr condition, KvExprAstNodePtr thenBranch,
                                       KvExprAstNodePtr elseBranch)
    : IKvExprAstNode(depthOver({ condition.get(), thenBranch.get(), elseBranch.get() })),
      m_condition(std::move(condition)), m_then(std::move(thenBranch)),
      m_else(std::move(elseBranch))
{ }

// Only the chosen branch is evaluated, so an error in the other branch never surfaces.
KvExprItem KvExprAstTernaryOp::evaluate(IKvExprContext &context, const KvExprTypeMgr &typeMgr) const
{
    KV_EXPR_DEPTH_GUARD(typeMgr)
    KvExprItem condition = m_condition->evaluate(context, typeMgr);
    // A BOOL value converts to itself; only other kinds need the conversion.
    if (condition.kind() != BOOL)
        condition = typeMgr.boolType()->convert(condition);
    // The check follows the conversion, so a condition that fails to convert to BOOL also returns
    // its ERROR item.
    if (condition.isError())
        return condition;
    return (inl::truth(condition.value()) ? m_then : m_else)->evaluate(context, typeMgr);
}

void KvExprAstTernaryOp::print(std::ostream &os) const
{
    os << "(if ";
    m_condition->print(os);
    os << " then ";
    m_then->print(os);
    os << " else ";
    m_else->print(os);
    os << ')';
}

// ---------------------------------------------------------------- call

KvExprAstFunctionCall::KvExprAstFunctionCall(const QString &name,
                                             std::vector<KvExprAstNodePtr> args)
    : IKvExprAstNode(depthOver(args)), m_name(name), m_args(std::move(args))
{ }

// Arguments are evaluated left to right, and the first ERROR stops the loop before the rest are
// evaluated or the function is called.
KvExprItem KvExprAstFunctionCall::evaluate(IKvExprContext &context,
                                           const KvExprTypeMgr &typeMgr) const
{
    KV_EXPR_DEPTH_GUARD(typeMgr)
    ArgumentVector values;
    for (const auto &arg : m_args) {
        KvExprItem value = arg->evaluate(context, typeMgr);
        if (value.isError())
            return value;
        values->push_back(std::move(value));
    }
    // The context gets a reference to the per-depth vector, which is cleared when this function
    // returns, so it must not keep the reference.
    if (auto answer = context.callFunction(typeMgr, m_name, *values))
        return std::move(*answer);
    // Reached when no context claims the name; the result is an ERROR item, not an exception.
    return typeMgr.makeError(QObject::tr("Unsupported function \"%1\"").arg(m_name));
}

void KvExprAstFunctionCall::print(std::ostream &os) const
{
    // For example, a call f(1, x) prints "(f 1 x)".
    os << '(' << m_name.toStdString();
    for (const auto &arg : m_args) {
        os << ' ';
        arg->print(os);
    }
    os << ')';
}

// ---------------------------------------------------------------- cast

KvExprAstTypeCast::KvExprAstTypeCast(const QString &typeName, KvExprAstNodePtr operand)
    : IKvExprAstNode(depthOver({ operand.get() })), m_typeName(typeName),
      m_operand(std::move(operand))
{ }

// The type is looked up before the operand is evaluated, so an unknown type name throws even when
// the operand would fail.
KvExprItem KvExprAstTypeCast::evaluate(IKvExprContext &context, const KvExprTypeMgr &typeMgr) const
{
    KV_EXPR_DEPTH_GUARD(typeMgr)
    const KvExprType *type = typeMgr.findType(m_typeName);
    if (!type)
        throw KvExprException(QObject::tr("Unknown type \"%1\"").arg(m_typeName));
    const KvExprItem operand = m_operand->evaluate(context, typeMgr);
    if (operand.isError())
        return operand;
    return type->convert(operand);
}

void KvExprAstTypeCast::print(std::ostream &os) const
{
    os << "(cast ";
    m_operand->print(os);
    os << " to " << m_typeName.toStdString() << ')';
}

// ---------------------------------------------------------------- leaves

KvExprAstLiteral::KvExprAstLiteral(const KvExprItem &value) : IKvExprAstNode(1), m_value(value) { }

// Returns a copy of the stored value; the context and type manager are not consulted and no depth
// guard is needed for a leaf.
KvExprItem KvExprAstLiteral::evaluate(IKvExprContext &, const KvExprTypeMgr &) const
{
    return m_value;
}

void KvExprAstLiteral::print(std::ostream &os) const
{
    // Prints the value's text form with no quoting, so a string literal and an identifier of the
    // same text print alike.
    os << m_value.value().toString().toStdString();
}

KvExprAstIdentifier::KvExprAstIdentifier(const QString &name) : IKvExprAstNode(1), m_name(name) { }

KvExprItem KvExprAstIdentifier::evaluate(IKvExprContext &context,
                                         const KvExprTypeMgr &typeMgr) const
{
    // The first context answer wins, an ERROR item included; only an empty answer becomes the
    // undefined-identifier error.
    if (auto answer = context.lookupIdentifier(typeMgr, m_name))
        return std::move(*answer);
    return typeMgr.makeError(undefinedIdentifierFormat().arg(m_name));
}

void KvExprAstIdentifier::print(std::ostream &os) const { os << m_name.toStdString(); }

// Translated on the first call only; later calls return that same text even if the translator
// changes.
QString KvExprAstIdentifier::undefinedIdentifierFormat()
{
    static const QString format = QObject::tr("Undefined identifier \"%1\"");
    return format;
}

} // namespace expressions
} // namespace config_toolkit
} // namespace orvo
