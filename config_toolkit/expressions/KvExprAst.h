/*
 * Declares the syntax-tree node classes of the expression language and the numbering of its
 * operators. Each node owns its children through KvExprAstNodePtr, so destroying the root frees
 * the whole tree. Operator nodes keep their operator as an enum value that also indexes the name
 * and operation tables in the implementation.
 */
#pragma once

#include "IKvExprAstNode.h"
#include "KvExprItem.h"

#include <QString>

#include <memory>
#include <vector>

namespace orvo {
namespace config_toolkit {
namespace expressions {

using KvExprAstNodePtr = std::unique_ptr<IKvExprAstNode>;

// The values index the table in binaryEntry, so inserting or reordering an operator requires the
// same change there.
enum KvExprBinaryOperator : qint32 {
    BIT_AND = 0,
    BIT_OR = 1,
    BIT_XOR = 2,
    EQUAL = 3,
    NOT_EQUAL = 4,
    LESS = 5,
    GREATER = 6,
    LESS_EQUAL = 7,
    GREATER_EQUAL = 8,
    STR_EQUAL = 9,
    STR_NOT_EQUAL = 10,
    STR_LESS = 11,
    STR_GREATER = 12,
    STR_LESS_EQUAL = 13,
    STR_GREATER_EQUAL = 14,
    LOGICAL_AND = 15,
    LOGICAL_OR = 16,
    ADD = 17,
    SUBTRACT = 18,
    MULTIPLY = 19,
    DIVIDE = 20,
    MODULO = 21,
    SHIFT_LEFT = 22,
    SHIFT_RIGHT = 23,
    CONCAT = 24,
};

// The values index the name table in unaryOperatorName and the switch in evaluate; a fourth
// operator needs both updated.
enum KvExprUnaryOperator : qint32 {
    BIT_NOT = 0,
    NEGATE = 1,
    LOGICAL_NOT = 2,
};

// Printed names of the operators (the S-expression form of a tree).
const char *binaryOperatorName(KvExprBinaryOperator op);
const char *unaryOperatorName(KvExprUnaryOperator op);

// The message of a tree nested past kMaxExprNestingDepth.
QString nestingLimitMessage();

// Owns one operand; evaluation returns an operand ERROR unchanged.
class KvExprAstUnaryOp : public IKvExprAstNode
{
public:
    KvExprAstUnaryOp(KvExprUnaryOperator op, KvExprAstNodePtr operand);
    KvExprItem evaluate(IKvExprContext &context, const KvExprTypeMgr &typeMgr) const override;
    void print(std::ostream &os) const override;

private:
    KvExprUnaryOperator m_op;
    KvExprAstNodePtr m_operand;
};

// LOGICAL_AND and LOGICAL_OR skip the right operand when the left decides the result.
class KvExprAstBinaryOp : public IKvExprAstNode
{
public:
    KvExprAstBinaryOp(KvExprBinaryOperator op, KvExprAstNodePtr left, KvExprAstNodePtr right);
    KvExprItem evaluate(IKvExprContext &context, const KvExprTypeMgr &typeMgr) const override;
    void print(std::ostream &os) const override;

private:
    KvExprBinaryOperator m_op;
    KvExprAstNodePtr m_left;
    KvExprAstNodePtr m_right;
};

// The condition is converted to BOOL and only the chosen branch is evaluated.
class KvExprAstTernaryOp : public IKvExprAstNode
{
public:
    KvExprAstTernaryOp(KvExprAstNodePtr condition, KvExprAstNodePtr thenBranch,
                       KvExprAstNodePtr elseBranch);
    KvExprItem evaluate(IKvExprContext &context, const KvExprTypeMgr &typeMgr) const override;
    void print(std::ostream &os) const override;

private:
    KvExprAstNodePtr m_condition;
    KvExprAstNodePtr m_then;
    KvExprAstNodePtr m_else;
};

// Holds the name unresolved; the context decides at each evaluation which function it means.
class KvExprAstFunctionCall : public IKvExprAstNode
{
public:
    KvExprAstFunctionCall(const QString &name, std::vector<KvExprAstNodePtr> args);
    KvExprItem evaluate(IKvExprContext &context, const KvExprTypeMgr &typeMgr) const override;
    void print(std::ostream &os) const override;

private:
    QString m_name;
    std::vector<KvExprAstNodePtr> m_args;
};

// The type is found by name at evaluation, not at construction, so an unknown name throws only
// when evaluated.
class KvExprAstTypeCast : public IKvExprAstNode
{
public:
    KvExprAstTypeCast(const QString &typeName, KvExprAstNodePtr operand);
    KvExprItem evaluate(IKvExprContext &context, const KvExprTypeMgr &typeMgr) const override;
    void print(std::ostream &os) const override;

private:
    QString m_typeName;
    KvExprAstNodePtr m_operand;
};

// A leaf of depth 1 that returns a copy of its value.
class KvExprAstLiteral : public IKvExprAstNode
{
public:
    explicit KvExprAstLiteral(const KvExprItem &value);
    KvExprItem evaluate(IKvExprContext &context, const KvExprTypeMgr &typeMgr) const override;
    void print(std::ostream &os) const override;

private:
    KvExprItem m_value;
};

// A leaf of depth 1 resolved by the context at each evaluation.
class KvExprAstIdentifier : public IKvExprAstNode
{
public:
    explicit KvExprAstIdentifier(const QString &name);
    KvExprItem evaluate(IKvExprContext &context, const KvExprTypeMgr &typeMgr) const override;
    void print(std::ostream &os) const override;

    // "Undefined identifier \"%1\"", translated once; other subsystems
    // recognise undefined-identifier results by it.
    static QString undefinedIdentifierFormat();

private:
    QString m_name;
};

} // namespace expressions
} // namespace config_toolkit
} // namespace orvo
