#include "KvFirmwareText.h"

#include "config_toolkit/expressions/IKvExprContext.h"
#include "config_toolkit/expressions/KvExprEval.h"
#include "config_toolkit/expressions/KvExprItem.h"

#include <QCoreApplication>

namespace orvo {
namespace config_toolkit {
namespace config_hw {
namespace codegen {

namespace {

using expressions::IKvExprContext;
using expressions::KvExprEval;
using expressions::KvExprItem;

// The include condition of one item: true, false or the evaluation's failure.
KvResultOrError<bool> firmwareTextIncluded(IKvExprContext &context, const QString &condition)
{
    const KvExprItem value = KvExprEval::evaluateAs(context, condition, expressions::BOOL);
    if (value.isError())
        return KvError(value.value().toString());
    return value.value().toBool();
}

template<typename T>
KvError
firmwareTextCheckConditions(const std::vector<personalities::KvConditionalFirmware<T>> &items,
                            IKvExprContext &context)
{
    for (const auto &item : items) {
        const KvResultOrError<bool> included = firmwareTextIncluded(context, item.include);
        if (!included.hasValue())
            return included.error();
    }
    return KvError::success();
}

// One text with its expression marks substituted, or the failure.
KvResultOrError<std::string> firmwareTextSubstituted(IKvExprContext &context, const QString &text)
{
    const KvExprItem value = KvExprEval::evaluateAs(context, text, expressions::STRING);
    if (value.isError())
        return KvError(value.value().toString());
    return value.value().toString().toStdString();
}

} // namespace

KvResultOrError<QString>
personalityPreviewText(const personalities::KvPersonalityFirmware &firmware,
                       const QStringList &aliases, IKvExprContext &context, const QString &baseName)
{
    // Aliases and base name shape the item texts, which the stand-in does
    // not write yet.
    Q_UNUSED(aliases);
    Q_UNUSED(baseName);
    const KvError failure = [&] {
        KvError error = firmwareTextCheckConditions(firmware.includes, context);
        if (!error.isError())
            error = firmwareTextCheckConditions(firmware.defines, context);
        if (!error.isError())
            error = firmwareTextCheckConditions(firmware.variables, context);
        if (!error.isError())
            error = firmwareTextCheckConditions(firmware.functions, context);
        if (!error.isError())
            error = firmwareTextCheckConditions(firmware.instructions, context);
        return error;
    }();
    if (failure.isError())
        return failure;
    return QCoreApplication::translate(
        "KvFirmwareText",
        "/* NOTE: This is a preview only. It combines elements of the .c and .h files. */\n\n");
}

KvError collectToolCommands(const std::vector<personalities::KvPersonalityFirmwareEntry> &entries,
                            std::vector<KvToolCommand> &commands)
{
    for (const personalities::KvPersonalityFirmwareEntry &entry : entries) {
        IKvExprContext &context = *entry.context;
        for (const auto &tool : entry.firmware.tools) {
            const KvResultOrError<bool> included = firmwareTextIncluded(context, tool.include);
            if (!included.hasValue())
                return included.error();
            if (!included.value())
                continue;
            // An item appends nothing unless its command and every argument
            // substitute.
            KvToolCommand command;
            KvResultOrError<std::string> program =
                firmwareTextSubstituted(context, tool.item.value);
            if (!program.hasValue())
                return program.error();
            command.program = std::move(program.value());
            command.arguments.reserve(std::size_t(tool.item.args.size()));
            for (const QString &arg : tool.item.args) {
                KvResultOrError<std::string> argument = firmwareTextSubstituted(context, arg);
                if (!argument.hasValue())
                    return argument.error();
                command.arguments.push_back(std::move(argument.value()));
            }
            commands.push_back(std::move(command));
        }
    }
    return KvError::success();
}

} // namespace codegen
} // namespace config_hw
} // namespace config_toolkit
} // namespace orvo
