#include "KvMuxCodeGen.h"

#include "KvMuxGenContext.h"
#include "KvRouteTreeWalk.h"

#include "config_toolkit/expressions/KvExprEval.h"
#include "config_toolkit/fitter/fitlib/KvFitChipMux.h"
#include "config_toolkit/fitter/fitlib/KvFitChipWire.h"

#include <algorithm>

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
    if (m_statements.empty())
        return {};
    return { QStringLiteral("kv_device_headers") };
}

std::vector<QString> KvMuxCodeGen::headerLines() const { return m_headerLines; }

std::vector<QString> KvMuxCodeGen::sourceLines() const { return m_statements; }

void KvMuxCodeGen::addRoutes(const KvDeviceRoutes &routes)
{
    m_headerLines.clear();
    m_statements.clear();
    // Walked first: a broken route fails before anything is evaluated.
    const std::vector<KvRouteTreeWalk> walks = KvRouteTreeWalk::walkAll(routes);
    KvMuxGenContext context(routes);
    for (const KvRouteTreeWalk &walk : walks) {
        const auto &steps = walk.steps();
        for (const KvRouteTreeWalk::Step &step : steps) {
            const auto *mux = dynamic_cast<const KvFitChipMux *>(step.resource);
            if (!mux || step.parent < 0)
                continue;
            const auto *from = dynamic_cast<const KvFitChipWire *>(steps[step.parent].resource);
            if (!from)
                continue;
            const auto settings = m_muxSettings.find(mux);
            if (settings == m_muxSettings.end())
                continue;
            const bool fromInput =
                std::find(mux->inputs().begin(), mux->inputs().end(), from) != mux->inputs().end();
            for (const auto *next : *step.children) {
                const auto *to = dynamic_cast<const KvFitChipWire *>(next);
                if (!to)
                    continue;
                // A two-way multiplexer may be passed from an output to an
                // input; the settings still belong to the wires' own sides.
                const bool toOutput = std::find(mux->outputs().begin(), mux->outputs().end(), to)
                    != mux->outputs().end();
                const KvFitChipWire *input = fromInput && toOutput ? from : to;
                const KvFitChipWire *output = fromInput && toOutput ? to : from;
                const QString statement = selectStatement(settings->second, input, output, context);
                if (!statement.isEmpty())
                    m_statements.push_back(statement);
                const QString define = selectDefine(settings->second, input, output);
                if (!define.isEmpty())
                    m_headerLines.push_back(define);
            }
        }
    }
    std::sort(m_statements.begin(), m_statements.end());
    std::sort(m_headerLines.begin(), m_headerLines.end());
}

QString KvMuxCodeGen::selectStatement(const KvFitChipMuxSettings &settings,
                                      const KvFitChipWire *input, const KvFitChipWire *output,
                                      KvMuxGenContext &context)
{
    const auto value = settings.inputValues.find(input);
    const auto outputRegister = settings.outputRegisters.find(output);
    if (value == settings.inputValues.end() || outputRegister == settings.outputRegisters.end())
        return QString();
    const auto &target = outputRegister->second;
    const KvResultOrError<bool> condition =
        expressions::KvExprEval::evaluateCondition(context, target.generateCode);
    if (!condition.hasValue() || !condition.value() || target.registerName.isEmpty())
        return QString();
    static const QString statement = QStringLiteral("%1 = (%1 & ~%2) | (%3 << %4);");
    return statement.arg(target.registerName, target.mask, value->second, target.shift);
}

QString KvMuxCodeGen::selectDefine(const KvFitChipMuxSettings &settings, const KvFitChipWire *input,
                                   const KvFitChipWire *output)
{
    const auto value = settings.inputValues.find(input);
    const auto outputRegister = settings.outputRegisters.find(output);
    if (value == settings.inputValues.end() || outputRegister == settings.outputRegisters.end()
        || outputRegister->second.define.isEmpty())
        return QString();
    static const QString line = QStringLiteral("#define %1 %2");
    return line.arg(outputRegister->second.define, value->second);
}

} // namespace codegen
} // namespace config_hw
} // namespace config_toolkit
} // namespace orvo
