#pragma once

// Helpers shared by the expression-language tests: a scriptable context, a
// fixture with an evaluator of its own and a compact text form of items.

#include "config_toolkit/expressions/KvExprAst.h"
#include "config_toolkit/expressions/KvExprContextChain.h"
#include "config_toolkit/expressions/KvExprContextFormatting.h"
#include "config_toolkit/expressions/KvExprContextMath.h"
#include "config_toolkit/expressions/KvExprEval.h"
#include "config_toolkit/expressions/KvExprException.h"
#include "config_toolkit/expressions/KvExprOperators.h"
#include "config_toolkit/expressions/KvExprType.h"
#include "config_toolkit/expressions/KvExprTypeMgr.h"

#include <QMetaEnum>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <ostream>
#include <sstream>

namespace exprtest {

using namespace orvo::config_toolkit::expressions;

inline QString kindName(KvExprKind kind)
{
    return QString::fromLatin1(QMetaEnum::fromType<KvExprKind>().valueToKey(kind));
}

// "KIND value": doubles as nan, inf, -inf or %.15g, everything else by
// QVariant::toString.
inline QString describe(const KvExprItem &item)
{
    QString value;
    if (item.kind() == FLOAT) {
        const double d = item.value().toDouble();
        if (std::isnan(d))
            value = QStringLiteral("nan");
        else if (std::isinf(d))
            value = d < 0 ? QStringLiteral("-inf") : QStringLiteral("inf");
        else
            value = QString::number(d, 'g', 15);
    } else {
        value = item.value().toString();
    }
    return kindName(item.kind()) + QLatin1Char(' ') + value;
}

inline std::string str(const QString &s) { return s.toStdString(); }

// One row of a case table: an input text and the expected outcome in text
// form (an item by describe(), a token list, a printed tree, a message).
struct Case
{
    const char *input;
    const char *expected;
};

inline std::ostream &operator<<(std::ostream &os, const Case &c)
{
    return os << '"' << c.input << "\" -> \"" << c.expected << '"';
}

// A context answering what a test registers, counting what it is asked.
class ScriptContext : public IKvExprContext
{
public:
    using Identifier = std::function<std::optional<KvExprItem>(const KvExprTypeMgr &)>;
    using Function = std::function<std::optional<KvExprItem>(const KvExprTypeMgr &,
                                                             const std::vector<KvExprItem> &)>;

    std::optional<KvExprItem> lookupIdentifier(const KvExprTypeMgr &mgr,
                                               const QString &name) override
    {
        asked << QStringLiteral("id:") + name;
        const auto found = identifiers.find(name);
        if (found == identifiers.end())
            return std::nullopt;
        return found->second(mgr);
    }

    std::optional<KvExprItem> callFunction(const KvExprTypeMgr &mgr, const QString &name,
                                           const std::vector<KvExprItem> &args) override
    {
        asked << QStringLiteral("fn:") + name;
        const auto found = functions.find(name);
        if (found == functions.end())
            return std::nullopt;
        return found->second(mgr, args);
    }

    std::map<QString, Identifier> identifiers;
    std::map<QString, Function> functions;
    QStringList asked;
};

// An evaluator of its own (fresh cache, counted parses) that the static
// operations use too, with a chain of a script context, math and formatting.
class ExprFixture : public ::testing::Test
{
protected:
    ExprFixture() : scoped(evaluator), chain { &script, &math, &formatting } { }

    KvExprItem eval(const QString &text) { return evaluator.evaluate(chain, text); }
    QString evalText(const QString &text) { return describe(eval(text)); }

    QString printed(const QString &text)
    {
        std::ostringstream out;
        evaluator.parse(text)->print(out);
        return QString::fromStdString(out.str());
    }

    // The message of the syntax error of a text, or "no error".
    QString parseError(const QString &text)
    {
        try {
            evaluator.parse(text);
        } catch (const std::exception &e) {
            return QString::fromStdString(e.what());
        }
        return QStringLiteral("no error");
    }

    const KvExprTypeMgr &mgr() { return evaluator.typeMgr(); }

    KvExprEval evaluator;
    KvExprEval::ScopedInstance scoped;
    ScriptContext script;
    KvExprContextMath math;
    KvExprContextFormatting formatting;
    KvExprContextChain chain;
};

} // namespace exprtest
