// The syntax tree: evaluation order, short-circuit, errors as
// values, casts, and the nesting bound of tree evaluation.

#include "ExprTestUtil.h"

using namespace exprtest;

namespace {

// The identifiers are chosen for their truth and conversions: "no" is INT64 0, "yes" is a
// non-empty string, "zero" is the text "0.0", and "bad" is a text that cannot convert to int64. f
// answers with the count of its arguments, so a test can see how many reached it.
class AstTest : public ExprFixture
{
protected:
    AstTest()
    {
        script.identifiers[QStringLiteral("no")] = [](const KvExprTypeMgr &m) {
            return KvExprItem(m.int64Type(), qint64(0));
        };
        script.identifiers[QStringLiteral("yes")] = [](const KvExprTypeMgr &m) {
            return KvExprItem(m.stringType(), QStringLiteral("x"));
        };
        script.identifiers[QStringLiteral("zero")] = [](const KvExprTypeMgr &m) {
            return KvExprItem(m.stringType(), QStringLiteral("0.0"));
        };
        script.identifiers[QStringLiteral("bad")] = [](const KvExprTypeMgr &m) {
            return KvExprItem(m.stringType(), QStringLiteral("-5U"));
        };
        script.functions[QStringLiteral("f")] = [](const KvExprTypeMgr &m,
                                                   const std::vector<KvExprItem> &args) {
            return KvExprItem(m.int64Type(), qint64(args.size()));
        };
    }
};

} // namespace

// Each left side decides alone whether the right side is looked up. The asked list shows which
// names the chain was asked for, so a skipped right side leaves no entry.
TEST_F(AstTest, ShortCircuit)
{
    EXPECT_EQ(evalText(QStringLiteral("no && f(1)")), QStringLiteral("BOOL false"));
    EXPECT_FALSE(script.asked.contains(QStringLiteral("fn:f")));
    // The right side is never reached, so an unknown function there gives no error.
    EXPECT_EQ(evalText(QStringLiteral("no && nosuch(1)")), QStringLiteral("BOOL false"));
    EXPECT_EQ(evalText(QStringLiteral("yes || y")), QStringLiteral("BOOL true"));
    EXPECT_FALSE(script.asked.contains(QStringLiteral("id:y")));
    // Cleared so that the next check sees only the lookups of the next expression.
    script.asked.clear();
    // An ERROR on the left is returned as the result, and the right side is not asked.
    EXPECT_EQ(evalText(QStringLiteral("y && yes")),
              QStringLiteral("ERROR Undefined identifier \"y\""));
    EXPECT_EQ(script.asked, QStringList { QStringLiteral("id:y") });
    // f() counts zero arguments, so the right side is INT64 0 and the conjunction is false.
    EXPECT_EQ(evalText(QStringLiteral("yes && f()")), QStringLiteral("BOOL false"));
}

TEST_F(AstTest, ShortCircuitReadsTheValuesOwnTruth)
{
    // Quirk kept: the text "0.0" is true to QVariant (non-empty, not "0" or
    // "false") although it converts to the BOOL false.
    EXPECT_EQ(evalText(QStringLiteral("zero || y")), QStringLiteral("BOOL true"));
    // To the short-circuit, "zero" is true, so && goes on to the right side, where the undefined y
    // surfaces.
    EXPECT_EQ(evalText(QStringLiteral("zero && y")),
              QStringLiteral("ERROR Undefined identifier \"y\""));
    // The result is still built from the BOOL conversion, so "0.0" && "x" gives false even though
    // neither side stopped the walk.
    EXPECT_EQ(evalText(QStringLiteral("zero && yes")), QStringLiteral("BOOL false"));
    // The conditional takes the else branch here, so it does not share the short-circuit reading
    // of "0.0".
    EXPECT_EQ(evalText(QStringLiteral("zero ? 1 : 2")), QStringLiteral("INT64 2"));
    // The text "false" is false to QVariant, so || evaluates its right side.
    EXPECT_EQ(evalText(QStringLiteral("\"false\" || y")),
              QStringLiteral("ERROR Undefined identifier \"y\""));
}

// An ERROR from any operand ends the walk. The asked lists show that later operands and branches
// are never looked up.
TEST_F(AstTest, ErrorsStopEvaluation)
{
    // The first argument fails, so b is not looked up and f is not called.
    EXPECT_EQ(evalText(QStringLiteral("f(a, b)")),
              QStringLiteral("ERROR Undefined identifier \"a\""));
    EXPECT_EQ(script.asked, QStringList { QStringLiteral("id:a") });
    script.asked.clear();
    EXPECT_EQ(evalText(QStringLiteral("c ? a : b")),
              QStringLiteral("ERROR Undefined identifier \"c\""));
    EXPECT_EQ(script.asked, QStringList { QStringLiteral("id:c") });
    script.asked.clear();
    // A condition that cannot convert fails the same way as an undefined one. The conversion
    // message becomes the result.
    EXPECT_EQ(evalText(QStringLiteral("bad ? a : b")),
              QStringLiteral("ERROR Unable to convert \"-5U\" to int64."));
    EXPECT_EQ(script.asked, QStringList { QStringLiteral("id:bad") });
    EXPECT_EQ(evalText(QStringLiteral("-y")), QStringLiteral("ERROR Undefined identifier \"y\""));
    EXPECT_EQ(evalText(QStringLiteral("1 + y * 2")),
              QStringLiteral("ERROR Undefined identifier \"y\""));
    EXPECT_EQ(evalText(QStringLiteral("g(1)")), QStringLiteral("ERROR Unsupported function \"g\""));
    EXPECT_EQ(evalText(QStringLiteral("f(1, \"a\", 2.5)")), QStringLiteral("INT64 3"));
    // Branches may differ in kind, and only the chosen branch's kind shows.
    EXPECT_EQ(evalText(QStringLiteral("true ? 1 : \"a\"")), QStringLiteral("INT64 1"));
    EXPECT_EQ(evalText(QStringLiteral("0 ? 1 : \"a\"")), QStringLiteral("STRING a"));
}

// The type name is resolved before the operand. An unknown type therefore fails without asking the
// context, and type names match case-sensitively.
TEST_F(AstTest, Casts)
{
    script.asked.clear();
    EXPECT_EQ(evalText(QStringLiteral("cast(nosuchtype, y)")),
              QStringLiteral("ERROR Unknown type \"nosuchtype\""));
    EXPECT_TRUE(script.asked.isEmpty());
    EXPECT_EQ(evalText(QStringLiteral("cast(string, y)")),
              QStringLiteral("ERROR Undefined identifier \"y\""));
    EXPECT_EQ(evalText(QStringLiteral("cast(int64, \"12\")")), QStringLiteral("INT64 12"));
    // -1 wraps to 2^64 - 1 when cast to uint64.
    EXPECT_EQ(evalText(QStringLiteral("cast(uint64, -1)")),
              QStringLiteral("UINT64 18446744073709551615"));
    EXPECT_EQ(evalText(QStringLiteral("cast(float, \"x\")")),
              QStringLiteral("ERROR Unable to convert \"x\" to float."));
    EXPECT_EQ(evalText(QStringLiteral("cast(Int64, 1)")),
              QStringLiteral("ERROR Unknown type \"Int64\""));
    // A cast to error makes an ERROR item whose message is the operand text.
    EXPECT_EQ(evalText(QStringLiteral("cast(error, \"msg\")")), QStringLiteral("ERROR msg"));
}

// Builds nodes by hand to reach cases the parser cannot produce.
TEST_F(AstTest, NodesDirectly)
{
    const KvExprItem one(mgr().int64Type(), qint64(1));
    // 7 is a value outside the operators the node handles. Evaluation throws instead of returning
    // an ERROR item.
    KvExprAstUnaryOp bad(static_cast<KvExprUnaryOperator>(7),
                         std::make_unique<KvExprAstLiteral>(one));
    try {
        bad.evaluate(chain, mgr());
        FAIL();
    } catch (const KvExprException &e) {
        EXPECT_STREQ(e.what(), "Unsupported unary operator");
    }
    EXPECT_EQ(KvExprAstIdentifier::undefinedIdentifierFormat(),
              QStringLiteral("Undefined identifier \"%1\""));
    KvExprAstLiteral literal(one);
    EXPECT_EQ(describe(literal.evaluate(chain, mgr())), QStringLiteral("INT64 1"));
    std::vector<KvExprAstNodePtr> args;
    args.push_back(std::make_unique<KvExprAstIdentifier>(QStringLiteral("$a.b")));
    args.push_back(
        std::make_unique<KvExprAstLiteral>(KvExprItem(mgr().stringType(), QStringLiteral("s"))));
    KvExprAstFunctionCall call(QStringLiteral("g"), std::move(args));
    std::ostringstream out;
    call.print(out);
    // The printed form is prefix: the function name, then its arguments.
    EXPECT_EQ(out.str(), "(g $a.b s)");
    // A call over leaf arguments counts one level for the leaves and one for itself.
    EXPECT_EQ(call.depth(), 2);
}

// A literal has depth 1 and each NEGATE adds one. The loop therefore ends exactly at the limit,
// and the next wrap must throw in the constructor.
TEST_F(AstTest, TreesAreBoundedInDepth)
{
    // Building: no node deeper than the limit exists.
    const KvExprItem one(mgr().int64Type(), qint64(1));
    KvExprAstNodePtr node = std::make_unique<KvExprAstLiteral>(one);
    for (int depth = 2; depth <= kMaxExprNestingDepth; ++depth)
        node = std::make_unique<KvExprAstUnaryOp>(NEGATE, std::move(node));
    EXPECT_EQ(node->depth(), kMaxExprNestingDepth);
    try {
        node = std::make_unique<KvExprAstUnaryOp>(NEGATE, std::move(node));
        FAIL();
    } catch (const KvExprException &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), nestingLimitMessage());
    }
}

TEST_F(AstTest, EvaluationIsBoundedInDepth)
{
    // Each tree is within the limit, but a context that evaluates a tree while
    // answering a call nests the walks; the guard bounds their sum, so even a
    // context that recurses without end gets an ERROR value, not a crash.
    const KvExprItem one(mgr().int64Type(), qint64(1));
    KvExprAstNodePtr operand = std::make_unique<KvExprAstLiteral>(one);
    // A chain of 100 levels: the literal and 99 negations.
    for (int d = 2; d <= 100; ++d)
        operand = std::make_unique<KvExprAstUnaryOp>(NEGATE, std::move(operand));
    std::vector<KvExprAstNodePtr> args;
    args.push_back(std::move(operand));
    const KvExprAstFunctionCall tree(QStringLiteral("again"), std::move(args));
    int calls = 0;
    // The function re-evaluates the tree that called it, so every call starts a fresh walk nested
    // inside the pending one.
    script.functions[QStringLiteral("again")] = [&](const KvExprTypeMgr &m,
                                                    const std::vector<KvExprItem> &) {
        ++calls;
        return tree.evaluate(chain, m);
    };
    // The limit breach reaches the caller as an ERROR value, not as an exception.
    const KvExprItem result = tree.evaluate(chain, mgr());
    EXPECT_EQ(describe(result), QStringLiteral("ERROR ") + nestingLimitMessage());
    // Each pending call holds one level; the operand walk of 100 levels below
    // the 401st pending call would pass 500.
    EXPECT_EQ(calls, 401);
}
