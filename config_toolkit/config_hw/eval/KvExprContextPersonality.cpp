/*
 * Answers identifiers and functions for one personality's expressions from its chip location and
 * parameter table. The constructor collects every choice parameter's option values so that
 * lookupIdentifier can answer them as bare strings. Other names resolve to INST_NAME or to a
 * parameter's evaluated value, taken from the result provider. callFunction maps a name to a
 * query, converts the arguments with convertArguments and dispatches. Every parameter lookup goes
 * through findParameter on the table, which is held by pointer and must outlive the context.
 */
#include "KvExprContextPersonality.h"

#include "config_toolkit/expressions/KvExprEval.h"
#include "config_toolkit/expressions/KvExprOperators.h"
#include "config_toolkit/expressions/KvExprTypeMgr.h"
#include "config_toolkit/parameters/KvParam.h"
#include "config_toolkit/parameters/KvParamChoice.h"
#include "config_toolkit/parameters/KvParamMux.h"
#include "config_toolkit/parameters/KvParamMuxArm.h"

#include <QCoreApplication>
#include <QHash>
#include <QStringList>

#include <utility>

namespace orvo {
namespace config_toolkit {
namespace config_hw {
namespace eval {

using expressions::KvExprItem;
using expressions::KvExprTypeMgr;

namespace {

// Used only to pick a case in callFunction's switch.
enum PersonalityContextFunction {
    GET_DISPLAY_NAME = 0,
    GET_PARAM_VALUE = 1,
    GET_INST_NUMBER = 2,
    GET_BLOCK_TYPE = 3,
    GET_MUX_ARM_SIGNAL = 4,
    GET_BLOCK_FROM_SIGNAL = 5,
    GET_BLOCK_FROM_SIGNAL_VALUE = 6,
    HAS_VISIBLE_OPTION = 7,
    HAS_CONNECTION = 8,
};

QString trPersonalityContext(const char *text)
{
    return QCoreApplication::translate("KvExprContextPersonality", text);
}

KvExprItem personalityContextString(const KvExprTypeMgr &typeMgr, const QString &text)
{
    return KvExprItem(typeMgr.stringType(), QVariant(text), KvExprItem::Unchecked());
}

KvExprItem personalityContextBool(const KvExprTypeMgr &typeMgr, bool value)
{
    return KvExprItem(typeMgr.boolType(), value, KvExprItem::Unchecked());
}

// Built once per process; a call costs one look-up of its name.
const QHash<QString, int> &personalityContextFunctions()
{
    static const QHash<QString, int> table {
        { QStringLiteral("getDisplayName"), GET_DISPLAY_NAME },
        { QStringLiteral("getParamValue"), GET_PARAM_VALUE },
        { QStringLiteral("getInstNumber"), GET_INST_NUMBER },
        { QStringLiteral("getBlockType"), GET_BLOCK_TYPE },
        { QStringLiteral("getMuxArmSignal"), GET_MUX_ARM_SIGNAL },
        { QStringLiteral("getBlockFromSignal"), GET_BLOCK_FROM_SIGNAL },
        { QStringLiteral("getBlockFromSignalValue"), GET_BLOCK_FROM_SIGNAL_VALUE },
        { QStringLiteral("hasVisibleOption"), HAS_VISIBLE_OPTION },
        { QStringLiteral("hasConnection"), HAS_CONNECTION },
    };
    return table;
}

// The block of one signal: its text before the last ".".
KvExprItem personalityContextSignalBlock(const KvExprTypeMgr &typeMgr, const QString &signal)
{
    // The last dot, so "a.b.sig" gives block "a.b"; a signal without a dot is an error.
    const int dot = signal.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return typeMgr.makeError(
            trPersonalityContext("'%1' is not in a format to process as a signal.").arg(signal));
    return personalityContextString(typeMgr, signal.left(dot));
}

} // namespace

KvExprContextPersonality::KvExprContextPersonality(
    const fitter::fitlib::KvFitChipLocation &location,
    const personalities::KvPersonality::ParamTable &parameters, InstanceName instanceName,
    ParameterResult parameterResult)
    : m_location(location), m_parameters(&parameters), m_instanceName(std::move(instanceName)),
      m_parameterResult(std::move(parameterResult))
{
    // Only choice parameters add values; a value shared by several choices is kept once.
    for (const auto &entry : parameters) {
        const auto *choice = dynamic_cast<const parameters::KvParamChoice *>(entry.second.get());
        if (!choice)
            continue;
        for (const QString &value : choice->options().order)
            m_optionValues.insert(value);
    }
}

KvExprContextPersonality::~KvExprContextPersonality() = default;

std::optional<KvExprItem> KvExprContextPersonality::lookupIdentifier(const KvExprTypeMgr &typeMgr,
                                                                     const QString &name)
{
    // Checked first, so no option value or parameter can shadow INST_NAME; without a name provider
    // it reads as the empty string.
    if (name == QLatin1String("INST_NAME"))
        return personalityContextString(typeMgr, m_instanceName ? m_instanceName() : QString());
    // Option values are bare words, so that a parameter compares with FAST
    // without quotes; they win over a parameter of the same id.
    if (m_optionValues.contains(name))
        return personalityContextString(typeMgr, name);
    // Then parameter ids; a name that is none of these returns no value rather than an error.
    if (const parameters::KvParam *parameter = findParameter(name))
        return parameterValue(typeMgr, *parameter);
    return std::nullopt;
}

std::optional<KvExprItem>
KvExprContextPersonality::callFunction(const KvExprTypeMgr &typeMgr, const QString &name,
                                       const std::vector<KvExprItem> &args)
{
    const QHash<QString, int> &functions = personalityContextFunctions();
    const auto found = functions.constFind(name);
    // A name not in the table returns no value, leaving it to another context.
    if (found == functions.constEnd())
        return std::nullopt;
    // Expected types per argument position, handed to convertArguments with the call's arguments.
    const auto *text = typeMgr.stringType();
    const auto *number = typeMgr.int64Type();
    switch (found.value()) {
    case GET_DISPLAY_NAME: {
        const auto converted = expressions::convertArguments(name, args, { text });
        return displayName(typeMgr, converted[0].value().toString());
    }
    case GET_PARAM_VALUE: {
        const auto converted = expressions::convertArguments(name, args, { text });
        return paramValueById(typeMgr, converted[0].value().toString());
    }
    case GET_INST_NUMBER: {
        const auto converted = expressions::convertArguments(name, args, { text });
        return instNumber(typeMgr, converted[0].value().toString());
    }
    case GET_BLOCK_TYPE: {
        const auto converted = expressions::convertArguments(name, args, { number });
        // Read whole: a 32-bit read would turn 2^32 into level 0.
        return blockType(typeMgr, converted[0].value().toLongLong());
    }
    case GET_MUX_ARM_SIGNAL: {
        const auto converted = expressions::convertArguments(name, args, { text, number });
        return muxArmSignal(typeMgr, converted[0].value().toString(),
                            converted[1].value().toLongLong());
    }
    case GET_BLOCK_FROM_SIGNAL: {
        const auto converted = expressions::convertArguments(name, args, { text });
        // The named parameter's evaluated value is read as a signal list; an error from the lookup
        // is returned before any block is derived.
        const KvExprItem value = paramValueById(typeMgr, converted[0].value().toString());
        if (value.isError())
            return value;
        return blockFromSignalValue(typeMgr, value.value().toString());
    }
    case GET_BLOCK_FROM_SIGNAL_VALUE: {
        const auto converted = expressions::convertArguments(name, args, { text });
        return blockFromSignalValue(typeMgr, converted[0].value().toString());
    }
    case HAS_VISIBLE_OPTION: {
        const auto converted = expressions::convertArguments(name, args, { text });
        return hasVisibleOption(typeMgr, converted[0].value().toString());
    }
    case HAS_CONNECTION: {
        const auto converted = expressions::convertArguments(name, args, { text, number });
        return hasConnection(typeMgr, converted[0].value().toString(),
                             converted[1].value().toLongLong());
    }
    default:
        return std::nullopt;
    }
}

const parameters::KvParam *KvExprContextPersonality::findParameter(const QString &id) const
{
    // Looked up in place in the table; missing ids give null, which each caller turns into its own
    // message.
    const auto found = m_parameters->find(id);
    return found == m_parameters->end() ? nullptr : found->second.get();
}

KvExprItem KvExprContextPersonality::parameterValue(const KvExprTypeMgr &typeMgr,
                                                    const parameters::KvParam &parameter) const
{
    // Without a provider no result is known: the parameter reads as not
    // evaluated yet.
    const KvParamEvaluationResultObj result =
        m_parameterResult ? m_parameterResult(&parameter) : KvParamEvaluationResultObj();
    // Builds the expression item from the evaluation result, with the display name used to name
    // the parameter.
    return expressions::KvExprEval::parameterItem(typeMgr, result.exprEvaluation(), parameter,
                                                  parameter.displayName());
}

KvExprItem KvExprContextPersonality::paramValueById(const KvExprTypeMgr &typeMgr,
                                                    const QString &id) const
{
    const parameters::KvParam *parameter = findParameter(id);
    if (!parameter)
        return typeMgr.makeError(trPersonalityContext("Parameter with id '%1' not found.").arg(id));
    return parameterValue(typeMgr, *parameter);
}

KvExprItem KvExprContextPersonality::displayName(const KvExprTypeMgr &typeMgr,
                                                 const QString &id) const
{
    const parameters::KvParam *parameter = findParameter(id);
    if (!parameter)
        return typeMgr.makeError(trPersonalityContext("Parameter with id '%1' not found.").arg(id));
    return personalityContextString(typeMgr, parameter->displayName());
}

KvExprItem KvExprContextPersonality::instNumber(const KvExprTypeMgr &typeMgr,
                                                const QString &levelName) const
{
    // The first level whose name matches gives the index at the same position. For example, names
    // [die, bank, pin] with indices [0, 2, 7] give getInstNumber("bank") = 2.
    const std::vector<QString> &names = m_location.names();
    for (std::size_t level = 0; level < names.size(); ++level) {
        if (names[level] == levelName)
            return KvExprItem(typeMgr.int64Type(), qint64(m_location.indices()[level]),
                              KvExprItem::Unchecked());
    }
    return typeMgr.makeError(
        trPersonalityContext("Resource hierarchy '%1' not found.").arg(levelName));
}

KvExprItem KvExprContextPersonality::blockType(const KvExprTypeMgr &typeMgr, qint64 level) const
{
    const qint64 levels = qint64(m_location.names().size());
    // Levels count from 0; with three names 0 to 2 are valid, and 3 or -1 is an error that states
    // the count.
    if (level < 0 || level >= levels)
        return typeMgr.makeError(
            trPersonalityContext("Unable to get block at level %1. Only %2 levels exist")
                .arg(QString::number(level), QString::number(levels)));
    return personalityContextString(typeMgr, m_location.names()[std::size_t(level)]);
}

KvExprItem KvExprContextPersonality::muxArmSignal(const KvExprTypeMgr &typeMgr,
                                                  const QString &muxId, qint64 arm) const
{
    const parameters::KvParam *parameter = findParameter(muxId);
    if (!parameter)
        return typeMgr.makeError(
            trPersonalityContext("Unable to find mux parameter: %1").arg(muxId));
    // The parameter must exist and be a mux; the two cases have different messages.
    const auto *mux = dynamic_cast<const parameters::KvParamMux *>(parameter);
    if (!mux)
        return typeMgr.makeError(
            trPersonalityContext("Mux eval function called for non mux parameter"));
    const qint64 arms = qint64(mux->arms().size());
    // Arms count from 0, e.g. a mux with 4 arms accepts 0 to 3.
    if (arm < 0 || arm >= arms)
        return typeMgr.makeError(
            trPersonalityContext("Requested arm '%1' is not valid for a mux with %2 arms.")
                .arg(QString::number(arm), QString::number(arms)));
    // The arm's value is returned, as text.
    return personalityContextString(typeMgr, mux->arms()[std::size_t(arm)]->value());
}

KvExprItem KvExprContextPersonality::blockFromSignalValue(const KvExprTypeMgr &typeMgr,
                                                          const QString &signalList)
{
    // An empty list gives the empty string, not an error.
    if (signalList.isEmpty())
        return personalityContextString(typeMgr, QString());
    // Signals are separated by ";", and the result is their common block. For example, "u1.a;u1.b"
    // gives "u1" and "u1.a;u2.b" gives "", which stays "" for later parts. Any part without a dot
    // makes the whole call an error.
    const QStringList parts = signalList.split(QLatin1Char(';'));
    KvExprItem result = personalityContextSignalBlock(typeMgr, parts.first());
    for (int i = 1; i < parts.size() && !result.isError(); ++i) {
        KvExprItem block = personalityContextSignalBlock(typeMgr, parts.at(i));
        if (block.isError())
            result = std::move(block);
        else if (block.value().toString() != result.value().toString())
            result = personalityContextString(typeMgr, QString());
    }
    return result;
}

KvExprItem KvExprContextPersonality::hasVisibleOption(const KvExprTypeMgr &typeMgr,
                                                      const QString &id) const
{
    const parameters::KvParam *parameter = findParameter(id);
    if (!parameter)
        return typeMgr.makeError(
            trPersonalityContext("Unable to find choice based parameter: %1").arg(id));
    const auto *choice = dynamic_cast<const parameters::KvParamChoice *>(parameter);
    if (!choice)
        return typeMgr.makeError(
            trPersonalityContext("Parameter %1 is not a choice based param.").arg(id));
    // Each listed value is looked up in the options again; a value with no option entry is passed
    // over.
    const parameters::KvParamOptions options = choice->options();
    for (const QString &value : options.order) {
        // An option counts only when it is found, visible and has a non-empty value; the first
        // such option answers true.
        const parameters::KvParamOption *option = options.find(value);
        if (option && option->visible && !option->value.isEmpty())
            return personalityContextBool(typeMgr, true);
    }
    return personalityContextBool(typeMgr, false);
}

KvExprItem KvExprContextPersonality::hasConnection(const KvExprTypeMgr &typeMgr,
                                                   const QString &signal, qint64 index) const
{
    // The whole index: a 32-bit read would look up the wrong parameter.
    const QString id = QStringLiteral("%1[%2]").arg(signal, QString::number(index));
    // For example, signal "clk" with index 2 looks up the parameter id "clk[2]". A missing
    // parameter is an error, not false; an existing one is connected when its value is not empty.
    const parameters::KvParam *parameter = findParameter(id);
    if (!parameter)
        return typeMgr.makeError(trPersonalityContext("Unable to find connection for %1").arg(id));
    return personalityContextBool(typeMgr, !parameter->value().isEmpty());
}

} // namespace eval
} // namespace config_hw
} // namespace config_toolkit
} // namespace orvo
