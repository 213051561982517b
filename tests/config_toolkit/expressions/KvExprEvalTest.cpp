// The evaluator: parse cache and its lock, expression marks, result kinds,
// conditions, substitution, parameter items, and scanner failures as values.

#include "ExprTestUtil.h"

#include "config_toolkit/expressions/KvExprParseDriver.h"

#include <atomic>
#include <chrono>
#include <thread>

using namespace exprtest;
using orvo::config_toolkit::KvError;

namespace {

// Fixture that adds a function f to the script context. f ignores its arguments and always returns
// INT64 1. SubstituteExpressions uses it to see whether evaluation got past an earlier failing
// mark.
class EvalTest : public ExprFixture
{
protected:
    EvalTest()
    {
        script.functions[QStringLiteral("f")] = [](const KvExprTypeMgr &m,
                                                   const std::vector<KvExprItem> &) {
            return KvExprItem(m.int64Type(), qint64(1));
        };
    }

    // Runs text through the static evaluateAs with the fixture's chain and the requested kind, and
    // returns the describe() form (kind name, space, value) that the tables compare against.
    QString as(const char *text, KvExprKind kind)
    {
        return describe(KvExprEval::evaluateAs(chain, QString::fromUtf8(text), kind));
    }
};

// Parameter whose value is always the text 3;4, so ParameterItem can tell a successful STRING
// result apart from the error paths.
class FakeParameter : public IKvExprParameter
{
public:
    QString value() const override { return QStringLiteral("3;4"); }
};

} // namespace

// parseCount counts real parses and cacheSize counts stored trees, so the pair shows whether a
// text was served from the cache.
TEST_F(EvalTest, CacheParsesEachTextOnce)
{
    EXPECT_EQ(evalText(QStringLiteral("1 + 1")), QStringLiteral("INT64 2"));
    EXPECT_EQ(evalText(QStringLiteral("1 + 1")), QStringLiteral("INT64 2"));
    // The second identical evaluation reused the cached tree, so only one parse happened.
    EXPECT_EQ(evaluator.parseCount(), 1u);
    EXPECT_EQ(evaluator.cacheSize(), 1u);
    // Texts are keys exactly: another spelling is another entry.
    EXPECT_EQ(evalText(QStringLiteral("1+1")), QStringLiteral("INT64 2"));
    EXPECT_EQ(evaluator.parseCount(), 2u);
    // A text that fails to parse is parsed again each time, never cached.
    const QString first = evalText(QStringLiteral("1 +"));
    EXPECT_EQ(first, QStringLiteral("ERROR syntax error, unexpected end of input"));
    EXPECT_EQ(evalText(QStringLiteral("1 +")), first);
    // Four parses in all: 1 + 1, then 1+1, then 1 + twice, because the failing text is not stored.
    EXPECT_EQ(evaluator.parseCount(), 4u);
    // Only the two texts that parsed are in the cache; the failed 1 + added no entry.
    EXPECT_EQ(evaluator.cacheSize(), 2u);
    // The static operations go through the (scoped) instance and its cache.
    EXPECT_EQ(as("`${1 + 1}`", INT64), QStringLiteral("INT64 2"));
    // The marked text's inner 1 + 1 matches the key already cached by the first evaluation, so the
    // count stays at 4. This holds only because the static call uses this fixture's evaluator.
    EXPECT_EQ(evaluator.parseCount(), 4u);
}

TEST_F(EvalTest, CacheKeepsEveryTextAsTheIndexGrows)
{
    // Enough texts to grow the cache's index several times; each is found
    // again afterwards, from a separate copy of its characters, and gives
    // its own value.
    constexpr int kTexts = 1000;
    // First pass: each of the 1000 distinct texts is parsed once. For example, i = 7 gives 7 * 2,
    // which is INT64 14.
    for (int i = 0; i < kTexts; ++i)
        EXPECT_EQ(evalText(QStringLiteral("%1 * 2").arg(i)), QStringLiteral("INT64 %1").arg(2 * i));
    EXPECT_EQ(evaluator.parseCount(), std::size_t(kTexts));
    // Second pass in reverse order. The lookup must find entries that went into the index before
    // it grew, not only the newest ones.
    for (int i = kTexts - 1; i >= 0; --i) {
        const QString text = QStringLiteral("%1 * 2").arg(i);
        // Building a fresh QString from the raw characters means a hit depends on comparing
        // contents, not on sharing the original string's data.
        const QString copy(text.constData(), text.size());
        EXPECT_EQ(evalText(copy), QStringLiteral("INT64 %1").arg(2 * i));
    }
    // Unchanged count: every one of the 1000 lookups hit the cache.
    EXPECT_EQ(evaluator.parseCount(), std::size_t(kTexts));
    EXPECT_EQ(evaluator.cacheSize(), std::size_t(kTexts));
    // Keys compare case-sensitively: TRUE is another text than true.
    EXPECT_EQ(evalText(QStringLiteral("true")), QStringLiteral("BOOL true"));
    EXPECT_EQ(evalText(QStringLiteral("TRUE")).left(5), QStringLiteral("ERROR"));
    // Two more parses: true parses and is cached, and TRUE is a separate key that fails to parse.
    EXPECT_EQ(evaluator.parseCount(), std::size_t(kTexts) + 2);
}

// The cached tree keeps no identifier values. The same text evaluated with another chain resolves
// v again, giving 10 and then 20 from a single parse.
TEST_F(EvalTest, CachedTreeSeesEachChain)
{
    script.identifiers[QStringLiteral("v")] = [](const KvExprTypeMgr &m) {
        return KvExprItem(m.int64Type(), qint64(1));
    };
    EXPECT_EQ(evalText(QStringLiteral("v * 10")), QStringLiteral("INT64 10"));
    ScriptContext other;
    other.identifiers[QStringLiteral("v")] = [](const KvExprTypeMgr &m) {
        return KvExprItem(m.int64Type(), qint64(2));
    };
    KvExprContextChain otherChain { &other };
    EXPECT_EQ(describe(evaluator.evaluate(otherChain, QStringLiteral("v * 10"))),
              QStringLiteral("INT64 20"));
    EXPECT_EQ(evaluator.parseCount(), 1u);
}

// The slow callback starts a second evaluation on another thread while the first one is still
// inside the context call. It then sleeps 100 ms and records whether the second one has finished.
// It has not, so the lock covers the context calls as well as parsing and the cache.
TEST_F(EvalTest, LockIsHeldAcrossTheWholeEvaluation)
{
    // While a context call of one evaluation runs, an evaluation on another
    // thread (of another text, which must be parsed) waits for the lock.
    std::atomic<bool> otherDone { false };
    std::atomic<bool> otherFinishedDuringCall { false };
    std::thread other;
    script.functions[QStringLiteral("slow")] = [&](const KvExprTypeMgr &m,
                                                   const std::vector<KvExprItem> &) {
        // The thread object is captured by reference and assigned inside the callback. It is
        // joined only after the outer evaluation returns, so the second evaluation can only get
        // the lock after the outer one releases it.
        other = std::thread([&] {
            // 2 * 21 needs no context, so an empty chain is enough. Because it is a new text, the
            // second thread must parse it and so needs the lock.
            KvExprContextChain empty(std::vector<IKvExprContext *> {});
            evaluator.evaluate(empty, QStringLiteral("2 * 21"));
            otherDone = true;
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        otherFinishedDuringCall = otherDone.load();
        return KvExprItem(m.int64Type(), qint64(1));
    };
    EXPECT_EQ(evalText(QStringLiteral("slow()")), QStringLiteral("INT64 1"));
    other.join();
    EXPECT_FALSE(otherFinishedDuringCall.load());
    EXPECT_TRUE(otherDone.load());
    // Two parses: slow() and 2 * 21.
    EXPECT_EQ(evaluator.parseCount(), 2u);
}

// Each of 8 threads builds its own math context and chain, then evaluates the same text 50 times,
// 400 in all. Only one parse across all threads means the check-then-parse in the cache is not
// raced.
TEST_F(EvalTest, ConcurrentCallersParseOnce)
{
    std::vector<std::thread> threads;
    std::atomic<int> good { 0 };
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&] {
            KvExprContextMath localMath;
            KvExprContextChain local { &localMath };
            for (int i = 0; i < 50; ++i) {
                if (describe(evaluator.evaluate(local, QStringLiteral("max(2, 3) * 2")))
                    == QLatin1String("INT64 6"))
                    ++good;
            }
        });
    }
    for (auto &t : threads)
        t.join();
    EXPECT_EQ(good.load(), 400);
    EXPECT_EQ(evaluator.parseCount(), 1u);
}

// Both a KvExprException from the argument-count check and a std::runtime_error thrown by a
// context function come back as ERROR items carrying what().
TEST_F(EvalTest, ExceptionsBecomeErrorValues)
{
    EXPECT_EQ(evalText(QStringLiteral("sqrt(1, 2)")),
              QStringLiteral("ERROR Expected 1 arguments for sqrt but got 2"));
    script.functions[QStringLiteral("boom")] =
        [](const KvExprTypeMgr &, const std::vector<KvExprItem> &) -> std::optional<KvExprItem> {
        throw std::runtime_error("std failure");
    };
    EXPECT_EQ(evalText(QStringLiteral("boom()")), QStringLiteral("ERROR std failure"));
}

// The rows show that a text counts as an expression only when it begins exactly with the opening
// mark and ends exactly with the closing mark. Surrounding spaces, a plain ${ without backticks, a
// missing end, parentheses or an empty text all give false. The empty mark still gives true.
TEST_F(EvalTest, IsExpression)
{
    const std::pair<const char *, bool> rows[] = {
        { "`${a}`", true },   { "`${a}` and `${b}`", true }, { "`${}`", true },
        { " `${a}`", false }, { "`${a}` ", false },          { "${a}", false },
        { "`${a}", false },   { "`$(a)`", false },           { "", false },
    };
    for (const auto &row : rows)
        EXPECT_EQ(KvExprEval::isExpression(QString::fromUtf8(row.first)), row.second) << row.first;
}

// Columns are input text, the requested kind's enumerator name, and the expected describe() form.
// Unmarked text is converted directly, so 1 + 1 as INT64 fails to convert instead of being
// computed. A STRING result substitutes every mark inside the text. A text made of two adjacent
// marks is taken as one expression and fails to parse.
TEST_F(EvalTest, EvaluateAs)
{
    const char *const rows[][3] = {
        { "`${2 + 3}`", "INT64", "INT64 5" },
        { "42", "INT64", "INT64 42" },
        { "1 + 1", "INT64", "ERROR Unable to convert \"1 + 1\" to int64." },
        { "`${1}``${2}`", "INT64", "ERROR syntax error, unexpected error, expecting end of input" },
        { "`${\"0.0\"}`", "BOOL", "BOOL false" },
        { "2.5", "FLOAT", "FLOAT 2.5" },
        { "`${-1}`", "UINT64", "UINT64 18446744073709551615" },
        { "`${y}`", "BOOL", "ERROR Undefined identifier \"y\"" },
        { "plain text", "STRING", "STRING plain text" },
        { "a `${1 + 1}` b", "STRING", "STRING a 2 b" },
        { "`${1}` and `${2.5 * 2}`", "STRING", "STRING 1 and 5" },
        { "a `${y}` b", "STRING", "ERROR Undefined identifier \"y\"" },
        { "`${2}`", "ENUM", "ERROR Unsupported expression result type ENUM" },
        { "anything", "ERROR", "ERROR Unsupported expression result type ERROR" },
    };
    for (const auto &row : rows) {
        bool ok = false;
        // keyToValue returns -1 and clears ok for an unknown name. The ASSERT stops the test on a
        // misspelled kind before a bogus cast.
        const int kind = QMetaEnum::fromType<KvExprKind>().keyToValue(row[1], &ok);
        ASSERT_TRUE(ok);
        EXPECT_EQ(str(as(row[0], static_cast<KvExprKind>(kind))), row[2]) << row[0];
    }
    // 42 is no enumerator, so the kind check rejects it and prints the raw number. The undefined y
    // is never evaluated.
    EXPECT_EQ(as("`${y}`", static_cast<KvExprKind>(42)),
              QStringLiteral("ERROR Unsupported expression result type 42"));
}

// An ERROR item passes through unchanged for a supported kind. For an unsupported kind, the kind
// check wins and replaces the item's own message.
TEST_F(EvalTest, ConvertResult)
{
    const KvExprItem five(mgr().int64Type(), qint64(5));
    EXPECT_EQ(describe(KvExprEval::convertResult(five, STRING)), QStringLiteral("STRING 5"));
    EXPECT_EQ(describe(KvExprEval::convertResult(five, BOOL)), QStringLiteral("BOOL true"));
    EXPECT_EQ(describe(KvExprEval::convertResult(five, FLOAT)), QStringLiteral("FLOAT 5"));
    const KvExprItem err = mgr().makeError(QStringLiteral("e"));
    EXPECT_EQ(describe(KvExprEval::convertResult(err, INT64)), QStringLiteral("ERROR e"));
    EXPECT_EQ(describe(KvExprEval::convertResult(err, ENUM)),
              QStringLiteral("ERROR Unsupported expression result type ENUM"));
}

// Unmarked text is true only when it is exactly true: case, spaces and other truthy spellings all
// give false, never an error with code 0. A marked text is evaluated and converted to bool. A
// failure gives no value, code -1 and the evaluation's message.
TEST_F(EvalTest, EvaluateCondition)
{
    const std::pair<const char *, bool> plain[] = {
        { "true", true },   { "TRUE", false }, { "True", false }, { " true", false },
        { "true ", false }, { "yes", false },  { "", false },     { "1", false },
    };
    for (const auto &row : plain) {
        const auto result = KvExprEval::evaluateCondition(chain, QString::fromUtf8(row.first));
        ASSERT_TRUE(result.hasValue()) << row.first;
        EXPECT_EQ(result.value(), row.second) << row.first;
        EXPECT_EQ(result.error().code, 0);
    }
    EXPECT_FALSE(KvExprEval::evaluateCondition(chain, QStringLiteral("`${0}`")).value());
    EXPECT_TRUE(KvExprEval::evaluateCondition(chain, QStringLiteral("`${2 > 1}`")).value());
    const auto failed = KvExprEval::evaluateCondition(chain, QStringLiteral("`${y}`"));
    EXPECT_FALSE(failed.hasValue());
    EXPECT_EQ(failed.error().code, -1);
    EXPECT_EQ(failed.error().message(), QStringLiteral("Undefined identifier \"y\""));
}

// The rows check that an unclosed mark stays literal and that a newline may sit inside a mark. A
// closing brace inside a string literal does not end the mark, and adjacent marks are joined.
// toHex(255) is rendered as 0xFF.
TEST_F(EvalTest, SubstituteExpressions)
{
    const char *const rows[][2] = {
        { "no marks at all", "no marks at all" },
        { "a `${1", "a `${1" },
        { "x `${1 +\n 2}` y", "x 3 y" },
        { "`${\"}\"}` z", "} z" },
        { "`${1}``${2}`", "12" },
        { "[`${toHex(255)}`]", "[0xFF]" },
    };
    for (const auto &row : rows) {
        const auto result = KvExprEval::substituteExpressions(chain, QString::fromUtf8(row[0]));
        ASSERT_TRUE(result.hasValue()) << row[0] << " " << result.error().message().toStdString();
        EXPECT_EQ(str(result.value()), row[1]) << row[0];
    }
    const auto empty = KvExprEval::substituteExpressions(chain, QStringLiteral("a `${}` b"));
    EXPECT_FALSE(empty.hasValue());
    EXPECT_EQ(empty.error().message(), QStringLiteral("Empty expression"));
    // The asked record is cleared first, so the check below sees only calls from this
    // substitution.
    script.asked.clear();
    const auto second = KvExprEval::substituteExpressions(chain, QStringLiteral("`${y}` `${f()}`"));
    EXPECT_FALSE(second.hasValue());
    EXPECT_EQ(second.error().message(), QStringLiteral("Undefined identifier \"y\""));
    // f was never asked for: substitution stops at the first failing mark instead of evaluating
    // the rest.
    EXPECT_FALSE(script.asked.contains(QStringLiteral("fn:f")));
}

// The result is appended after the existing text of out. On failure, out keeps what it held
// before, with no partial prefix such as x added.
TEST_F(EvalTest, AppendSubstituted)
{
    QString out = QStringLiteral("pre:");
    EXPECT_EQ(KvExprEval::appendSubstituted(chain, QStringLiteral("`${1 + 2}`!"), out).code, 0);
    EXPECT_EQ(out, QStringLiteral("pre:3!"));
    const KvError failed = KvExprEval::appendSubstituted(chain, QStringLiteral("x `${y}`"), out);
    EXPECT_EQ(failed.code, -1);
    EXPECT_EQ(failed.message(), QStringLiteral("Undefined identifier \"y\""));
    EXPECT_EQ(out, QStringLiteral("pre:3!"));
}

// A record that is not yet evaluated yields an ordering error naming the parameter. An error
// result gets the failure prefix only when it lacks it, so the prefix is never doubled. Success
// yields the parameter's value as a STRING.
TEST_F(EvalTest, ParameterItem)
{
    FakeParameter param;
    KvExprParamEvaluation record;
    EXPECT_EQ(describe(KvExprEval::parameterItem(mgr(), record, param, QStringLiteral("p"))),
              QStringLiteral(
                  "ERROR Unable to evaluate 'p'. Internal error: Incorrect parameter ordering."));
    record.evaluated = true;
    record.result = KvError(QStringLiteral("Parameter evaluation failed. x"));
    EXPECT_EQ(describe(KvExprEval::parameterItem(mgr(), record, param, QStringLiteral("p"))),
              QStringLiteral("ERROR Parameter evaluation failed. x"));
    record.result = KvError(QStringLiteral("x"));
    EXPECT_EQ(describe(KvExprEval::parameterItem(mgr(), record, param, QStringLiteral("p"))),
              QStringLiteral("ERROR Parameter evaluation failed. x"));
    record.result = KvError::success();
    EXPECT_EQ(describe(KvExprEval::parameterItem(mgr(), record, param, QStringLiteral("p"))),
              QStringLiteral("STRING 3;4"));
    EXPECT_EQ(KvExprEval::evaluationFailedPrefix(),
              QStringLiteral("Parameter evaluation failed. "));
}

// Input reaches the scanner as Latin-1. A euro sign has no Latin-1 form and becomes ?, while é
// survives.
TEST_F(EvalTest, Latin1Input)
{
    EXPECT_EQ(evalText(QString::fromUtf8("\"a\xe2\x82\xac"
                                         "b\"")),
              QStringLiteral("STRING a?b"));
    EXPECT_EQ(evalText(QString::fromUtf8("\"caf\xc3\xa9\"")),
              QString::fromUtf8("STRING caf\xc3\xa9"));
    // The euro sign reads as ?, so this text is the conditional 1 ? 2 : 3.
    EXPECT_EQ(evalText(QString::fromUtf8("1 \xe2\x82\xac 2 : 3")), QStringLiteral("INT64 2"));
}

TEST_F(EvalTest, InstanceIsProcessWide)
{
    // instance() is the fixture's evaluator here, which is why the static calls elsewhere share
    // its cache and parse count.
    KvExprEval::ScopedInstance restoreDefault(KvExprEval::instance());
    EXPECT_EQ(&KvExprEval::instance(), &evaluator);
}

// The allocation budget limits the scanner's memory. Running out must come back as an ERROR item
// instead of ending the process.
TEST_F(EvalTest, ScannerOutOfMemoryIsAnErrorValueNotAnExit)
{
    using orvo::config_toolkit::expressions::parser::KvExprParseDriver;
    // Enough for the scanner's state, too little for its 16 KiB buffer.
    KvExprParseDriver::setScannerAllocationBudget(1024);
    const KvExprItem failed = eval(QStringLiteral("1 + 2"));
    // The budget is reset right after the call and before any check, so no later evaluation runs
    // under it; -1 lifts the limit.
    KvExprParseDriver::setScannerAllocationBudget(-1);
    EXPECT_EQ(failed.kind(), ERROR);
    EXPECT_TRUE(failed.value().toString().contains(QLatin1String("out of dynamic memory")))
        << str(failed.value().toString());
    // The failed parse left nothing in the cache.
    EXPECT_EQ(evaluator.cacheSize(), 0u);
    // The budget only covers the scanner state: failing at once.
    KvExprParseDriver::setScannerAllocationBudget(0);
    EXPECT_EQ(eval(QStringLiteral("1 + 2")).kind(), ERROR);
    KvExprParseDriver::setScannerAllocationBudget(-1);
    // With the limit lifted, the same text now parses normally, which also shows the earlier
    // failure was not cached.
    EXPECT_EQ(evalText(QStringLiteral("1 + 2")), QStringLiteral("INT64 3"));
}
