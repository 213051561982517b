// Stored parameter values come from design files: whatever pairs of
// reference and value a file holds, applying them to a personality through
// setParamValue, then running an evaluation pass (evaluate, and valueErrors
// where that succeeds) never crashes, and every answer keeps its promise:
// a refused value changes nothing and signals nothing, a problem names a
// parameter or an arm of this personality.
//
// Input: the first byte holds flags (bit 0: the personality gets a design
// context of its own before the values; bit 1: an evaluation pass runs
// before the values too; bit 2: a clone is made and checked at the end);
// the rest is UTF-8 text, one "reference=value" pair per line (a line
// without "=" is a reference with an empty value).
#include "config_toolkit/expressions/KvExprContextChain.h"
#include "config_toolkit/expressions/KvExprContextMath.h"
#include "config_toolkit/expressions/KvExprEval.h"
#include "config_toolkit/parameters/KvEmptyDesignContext.h"
#include "config_toolkit/parameters/KvParamMux.h"
#include "config_toolkit/parameters/KvParamMuxArm.h"
#include "config_toolkit/parameters/KvParamTemplateBlock.h"
#include "config_toolkit/parameters/KvParamTemplateBool.h"
#include "config_toolkit/parameters/KvParamTemplateChoice.h"
#include "config_toolkit/parameters/KvParamTemplateCustom.h"
#include "config_toolkit/parameters/KvParamTemplateDoc.h"
#include "config_toolkit/parameters/KvParamTemplateMux.h"
#include "config_toolkit/parameters/KvParamTemplateRange.h"
#include "config_toolkit/parameters/KvParamTemplateSignal.h"
#include "config_toolkit/parameters/KvParamTemplateString.h"
#include "config_toolkit/personalities/KvPersonality.h"
#include "config_toolkit/personalities/KvPersonalityTemplateData.h"

#include <QStringList>
#include <QtGlobal>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>

using namespace orvo::config_toolkit;
using parameters::KvParam;

namespace {

void check(bool condition)
{
    if (!condition)
        abort();
}

constexpr int kMaxPairs = 64;

// A template with a parameter of every kind; texts with expression marks
// read other parameters' values, so stored values reach the evaluations
// (a range resolution taken from a text, for one).
std::unique_ptr<personalities::KvPersonalityTemplateData> everyKind()
{
    using namespace parameters;
    auto t = std::make_unique<personalities::KvPersonalityTemplateData>(
        QStringLiteral("all"), QStringLiteral("All"), QStringLiteral("all"),
        KvVersion(1, 0, -1, -1));
    t->addParamTemplate(std::make_unique<KvParamTemplateString>("s", "S", "g", "d", "`${1 + 2}`",
                                                                "true", "true", "false"));
    t->addParamTemplate(std::make_unique<KvParamTemplateString>("sro", "`${s}`", "g", "d", "`${s}`",
                                                                "true", "false", "false"));
    t->addParamTemplate(std::make_unique<KvParamTemplateBool>("b", "B", "g", "d", "false",
                                                              "`${s == \"3\"}`", "true", "false"));
    t->addParamTemplate(std::make_unique<KvParamTemplateRange>(
        "r", "R", "g", "d", "1", "true", "true", "false", "0", "`${10 * 2}`", "0.5"));
    t->addParamTemplate(std::make_unique<KvParamTemplateRange>(
        "r0", "R0", "g", "d", "3", "true", "true", "false", "-1", "1e300", "0"));
    t->addParamTemplate(std::make_unique<KvParamTemplateRange>(
        "rs", "RS", "g", "d", "`${r}`", "true", "`${b}`", "false", "`${r0}`", "`${r}`", "`${s}`"));
    t->addParamTemplate(std::make_unique<KvParamTemplateDoc>("doc", "Doc", "g", "d", "text", "true",
                                                             "false", "`${s}`"));
    t->addParamTemplate(std::make_unique<KvParamTemplateCustom>(
        "c", "C", "g", "d", "x", "true", "true", "false", "tool", "`${b}`",
        std::vector<QString> { "a", "`${s}`" }));
    t->addParamTemplate(std::make_unique<KvParamTemplateChoice>(
        "ch", "Ch", "g", "d", "a", "true", "true", "false", true,
        std::vector<KvParamChoiceEntry> {
            { "a", "Alpha", "true" }, { "b", "`${s}`", "`${b}`" }, { "a", "Again", "false" } }));
    t->addParamTemplate(std::make_unique<KvParamTemplateChoice>(
        "none", "None", "g", "d", "", "true", "true", "false", false,
        std::vector<KvParamChoiceEntry> {}));
    t->addParamTemplate(std::make_unique<KvParamTemplateBlock>(
        "blk", "Blk", "g", "d", "true", "false", "tmr", "`${b}`",
        std::vector<validation::KvConstraintTemplate> {}));
    std::vector<validation::KvConstraintTemplate> constraints;
    std::vector<std::unique_ptr<validation::KvParamConstraintTemplate>> rules;
    rules.push_back(std::make_unique<validation::KvParamConstraintTemplateFixed>(
        "s", std::nullopt, "", "true", "`${s}`"));
    constraints.emplace_back(validation::KvConstraintType::DENY, "tmr\\[.*\\]", "`${b}`",
                             std::move(rules));
    t->addParamTemplate(std::make_unique<KvParamTemplateSignal>("port[0]", "Sig", "g", "d", "true",
                                                                "false", "false", "", "false", true,
                                                                false, std::move(constraints)));
    t->addParamTemplate(std::make_unique<KvParamTemplateMux>(
        "m", "M", "g", std::vector<QString> { "com[0]", "com[1]" },
        std::vector<KvParamMuxArmTemplate> { { "in0", "", "", "true", "false", "false" },
                                             { "`${s}`", "", "", "`${b}`", "false", "true" },
                                             { "in2", "", "", "true", "false", "`${b}`" } },
        "", "`${b}`"));
    return t;
}

// Identifiers name the personality's parameters; their values are texts.
class KvParamsContext : public expressions::IKvExprContext
{
public:
    explicit KvParamsContext(const personalities::KvPersonality &personality)
        : m_personality(personality)
    { }
    std::optional<expressions::KvExprItem> lookupIdentifier(const expressions::KvExprTypeMgr &types,
                                                            const QString &name) override
    {
        const KvParam *param = m_personality.param(name);
        if (!param)
            return std::nullopt;
        return expressions::KvExprItem(types.stringType(), QVariant(param->value()));
    }
    std::optional<expressions::KvExprItem>
    callFunction(const expressions::KvExprTypeMgr &, const QString &,
                 const std::vector<expressions::KvExprItem> &) override
    {
        return std::nullopt;
    }

private:
    const personalities::KvPersonality &m_personality;
};

parameters::KvParamMux &muxOf(const personalities::KvPersonality &p)
{
    auto *mux = qobject_cast<parameters::KvParamMux *>(p.param(QStringLiteral("m")));
    check(mux != nullptr);
    return *mux;
}

std::map<QString, QString> snapshot(const personalities::KvPersonality &p)
{
    std::map<QString, QString> values;
    for (const QString &id : p.paramOrder())
        values[id] = p.param(id)->value();
    for (const auto &arm : muxOf(p).arms())
        values[arm->reference()] = arm->value();
    return values;
}

// One pass as the evaluator runs it: every parameter in order, its value
// problems only after a successful evaluation.
void evaluationPass(const personalities::KvPersonality &p)
{
    KvParamsContext params(p);
    expressions::KvExprContextMath math;
    expressions::KvExprContextChain chain { &params, &math };
    const parameters::KvExprCallback callback = [&chain](const QString &text,
                                                         expressions::KvExprKind kind) {
        return expressions::KvExprEval::evaluateAs(chain, text, kind);
    };
    const auto &arms = muxOf(p).arms();
    for (const QString &id : p.paramOrder()) {
        KvParam *param = p.param(id);
        const KvError evaluated = param->evaluate(callback);
        check(evaluated.code == 0 || evaluated.code == -1);
        if (evaluated.code != 0)
            continue;
        for (const parameters::KvParamValueError &problem : param->valueErrors()) {
            check(problem.error.code == -1 && !problem.error.message().isEmpty());
            if (param->type() == parameters::KvParamType::MUX) {
                bool known = false;
                for (const auto &arm : arms)
                    known = known || problem.reference == arm->reference();
                check(known);
            } else {
                check(problem.reference == id);
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // Parameters leave debug lines about location texts they cannot parse;
    // printed for every input they only slow the search down.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const auto allKinds = everyKind();
    static expressions::KvExprEval evaluator;
    static expressions::KvExprEval::ScopedInstance scoped(evaluator);
    if (size == 0)
        return 0;
    const uint8_t flags = data[0];
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data + 1), int(size - 1));

    personalities::KvPersonality personality(
        *allKinds, fitter::fitlib::KvFitChipLocation::fromString(QStringLiteral("tmr[0].cnt[1]")));
    if (flags & 1)
        personality.setDesignContext(std::make_unique<parameters::KvEmptyDesignContext>());
    if (flags & 2)
        evaluationPass(personality);

    int emitted = 0;
    QObject::connect(&personality, &personalities::KvPersonality::modified,
                     [&emitted] { ++emitted; });
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size() && i < kMaxPairs; ++i) {
        const int equals = lines[i].indexOf(QLatin1Char('='));
        const QString reference = equals < 0 ? lines[i] : lines[i].left(equals);
        const QString value = equals < 0 ? QString() : lines[i].mid(equals + 1);
        const std::map<QString, QString> before = snapshot(personality);
        const int emittedBefore = emitted;
        const KvError result = personality.setParamValue(reference, value);
        if (result.code != 0) {
            check(result.code == -1 && !result.message().isEmpty());
            check(snapshot(personality) == before);
            check(emitted == emittedBefore);
        } else if (reference == QLatin1String("s") || reference == QLatin1String("c")) {
            check(personality.param(reference)->value() == value);
        }
    }
    evaluationPass(personality);

    if (flags & 4) {
        const std::unique_ptr<personalities::KvPersonality> copy = personality.clone();
        check(copy->id() == personality.id());
        check(copy->param(QStringLiteral("s"))->value()
              == personality.param(QStringLiteral("s"))->value());
        check(copy->param(QStringLiteral("c"))->value()
              == personality.param(QStringLiteral("c"))->value());
        evaluationPass(*copy);
    }
    return 0;
}
