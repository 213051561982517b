/*
 * Turns the multiplexer hops of walked routes into register-select statements and define lines for
 * the connectivity files. Each call to addRoutes replaces both lists. For every wire step whose
 * parent step is a multiplexer that was entered from a wire, it looks up that multiplexer's
 * settings, decides which wire is the input and which the output, and builds a masked assignment
 * and a define from the input's value and the output's register entry. Both lists are then sorted,
 * so the texts do not depend on walk order. selectStatement and selectDefine give the same texts
 * for one given input and output pair.
 */
#include "KvMuxCodeGen.h"

#include "KvMuxGenContext.h"

#include "config_toolkit/expressions/KvExprEval.h"
#include "config_toolkit/fitter/fitlib/KvFitChipMux.h"
#include "config_toolkit/fitter/fitlib/KvFitChipWire.h"

#include <algorithm>
#include <utility>

namespace orvo {
namespace config_toolkit {
namespace config_hw {
namespace codegen {

using fitter::fitlib::KvFitChipMux;
using fitter::fitlib::KvFitChipMuxSettings;
using fitter::fitlib::KvFitChipWire;

KvMuxCodeGen::KvMuxCodeGen(const KvMuxSettingsTable &muxSettings) : m_muxSettings(muxSettings) { }

KvMuxCodeGen::~KvMuxCodeGen() = default;

std::vector<QString> KvMuxCodeGen::includes() const
{
    // Defines alone need no device headers; only register statements ask for them.
    if (m_statements.empty())
        return {};
    return { QStringLiteral("kv_device_headers") };
}

std::vector<QString> KvMuxCodeGen::headerLines() const { return m_headerLines; }

std::vector<QString> KvMuxCodeGen::sourceLines() const { return m_statements; }

namespace {

// The statement selecting a value at an output register; empty under the
// same conditions as selectStatement.
QString muxStatementFor(const fitter::fitlib::KvFitChipMuxOutputRegister &target,
                        const QString &value, KvMuxGenContext &context)
{
    // A condition that fails to evaluate counts as false. It governs the statement only; the
    // define is built without it.
    const KvResultOrError<bool> condition =
        expressions::KvExprEval::evaluateCondition(context, target.generateCode);
    if (!condition.hasValue() || !condition.value() || target.registerName.isEmpty())
        return QString();
    // QString::arg fills every %1, so register REG, mask M, value 2 and shift 4 give "REG = (REG &
    // ~M) | (2 << 4);".
    static const QString statement = QStringLiteral("%1 = (%1 & ~%2) | (%3 << %4);");
    return statement.arg(target.registerName, target.mask, value, target.shift);
}

// The define naming a value at an output; empty where the output has no
// define name.
QString muxDefineFor(const fitter::fitlib::KvFitChipMuxOutputRegister &target, const QString &value)
{
    if (target.define.isEmpty())
        return QString();
    static const QString line = QStringLiteral("#define %1 %2");
    return line.arg(target.define, value);
}

} // namespace

void KvMuxCodeGen::addRoutes(const KvRouteTreeWalks &walks)
{
    // Cleared so that repeated runs do not pile up texts from earlier routes.
    m_headerLines.clear();
    m_statements.clear();
    KvMuxGenContext context(walks);
    for (const KvRouteTreeWalk &walk : walks) {
        const auto &steps = walk.steps();
        // The multiplexer step last looked at, so that one with several
        // wires behind it is looked up once.
        int muxIndex = -1;
        const KvFitChipMuxSettings *settings = nullptr;
        const KvFitChipWire *from = nullptr;
        bool fromInput = false;
        // Each wire behind a multiplexer entered from a wire is one
        // selection; the texts are sorted below, so the order met is free.
        for (const KvRouteTreeWalk::Step &step : steps) {
            const KvFitChipWire *to = step.wire();
            // The root step and steps that are not wires have no multiplexer in front of them.
            if (!to || step.parent < 0)
                continue;
            const KvRouteTreeWalk::Step &muxStep = steps[std::size_t(step.parent)];
            const KvFitChipMux *mux = muxStep.mux();
            // The multiplexer step must itself have a parent, whose wire is the side it was
            // entered from.
            if (!mux || muxStep.parent < 0)
                continue;
            if (step.parent != muxIndex) {
                muxIndex = step.parent;
                from = steps[std::size_t(muxStep.parent)].wire();
                // With no entering wire or no settings for this multiplexer, settings stays null
                // and every wire behind it is skipped.
                const auto found = from ? m_muxSettings.find(mux) : m_muxSettings.end();
                settings = found == m_muxSettings.end() ? nullptr : &found->second;
                // True when the entering wire is one of the multiplexer's inputs.
                fromInput = settings
                    && std::find(mux->inputs().begin(), mux->inputs().end(), from)
                        != mux->inputs().end();
            }
            if (!settings)
                continue;
            // A two-way multiplexer may be passed from an output to an
            // input; the settings still belong to the wires' own sides.
            const bool toOutput =
                std::find(mux->outputs().begin(), mux->outputs().end(), to) != mux->outputs().end();
            const KvFitChipWire *input = fromInput && toOutput ? from : to;
            const KvFitChipWire *output = fromInput && toOutput ? to : from;
            // A wire with no input value or no output register entry is skipped without an error.
            const auto value = settings->inputValues.find(input);
            if (value == settings->inputValues.end())
                continue;
            const auto target = settings->outputRegisters.find(output);
            if (target == settings->outputRegisters.end())
                continue;
            QString statement = muxStatementFor(target->second, value->second, context);
            if (!statement.isEmpty())
                m_statements.push_back(std::move(statement));
            QString define = muxDefineFor(target->second, value->second);
            if (!define.isEmpty())
                m_headerLines.push_back(std::move(define));
        }
    }
    // Plain string order; duplicate texts are kept.
    std::sort(m_statements.begin(), m_statements.end());
    std::sort(m_headerLines.begin(), m_headerLines.end());
}

// Looks both wires up directly, with no direction swap; if either lookup misses, the text is
// empty.
QString KvMuxCodeGen::selectStatement(const KvFitChipMuxSettings &settings,
                                      const KvFitChipWire *input, const KvFitChipWire *output,
                                      KvMuxGenContext &context)
{
    const auto value = settings.inputValues.find(input);
    const auto outputRegister = settings.outputRegisters.find(output);
    if (value == settings.inputValues.end() || outputRegister == settings.outputRegisters.end())
        return QString();
    return muxStatementFor(outputRegister->second, value->second, context);
}

QString KvMuxCodeGen::selectDefine(const KvFitChipMuxSettings &settings, const KvFitChipWire *input,
                                   const KvFitChipWire *output)
{
    const auto value = settings.inputValues.find(input);
    const auto outputRegister = settings.outputRegisters.find(output);
    if (value == settings.inputValues.end() || outputRegister == settings.outputRegisters.end())
        return QString();
    return muxDefineFor(outputRegister->second, value->second);
}

} // namespace codegen
} // namespace config_hw
} // namespace config_toolkit
} // namespace orvo
