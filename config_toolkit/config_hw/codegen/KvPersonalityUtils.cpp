/*
 * Turns the firmware items of one personality into C text and tool commands. Each public append
 * function runs personalityUtilsWalk, which evaluates every item's include condition and hands
 * included items to a step for that kind. The first failing condition, substitution or replication
 * ends the walk and is returned, and text from earlier items stays appended. A step evaluates the
 * item's fields through PersonalityUtilsFields, builds its lines, adds alias replicas through
 * forEachAliasReplica, wraps the result in the item's guard and appends it to the header, the
 * source or the init body. forEachAliasReplica puts a KvAliasContext in front of the caller's
 * context, so that INST_NAME takes each alias in turn.
 */
#include "KvPersonalityUtils.h"

#include "config_toolkit/KvGeneratorUtils.h"
#include "config_toolkit/expressions/KvExprContextChain.h"
#include "config_toolkit/expressions/KvExprEval.h"
#include "config_toolkit/expressions/KvExprItem.h"
#include "config_toolkit/expressions/KvExprTypeMgr.h"

#include <QCoreApplication>
#include <QDebug>
#include <QRegularExpression>

#include <optional>
#include <utility>

namespace orvo {
namespace config_toolkit {
namespace config_hw {
namespace codegen {
namespace personality_utils {

using expressions::IKvExprContext;
using expressions::KvExprContextChain;
using expressions::KvExprEval;
using expressions::KvExprItem;
using expressions::KvExprTypeMgr;

namespace {

QString trPersonalityUtils(const char *text)
{
    return QCoreApplication::translate("KvPersonalityUtils", text);
}

// The fields of one item are all evaluated before any is looked at, so that
// an item either writes everything or nothing; the first failure in field
// order is the one reported.
class PersonalityUtilsFields
{
public:
    explicit PersonalityUtilsFields(IKvExprContext &context) : m_context(context) { }

    bool condition(const QString &text)
    {
        // On failure the error is kept and false is returned, so the caller must check failed()
        // before trusting any value.
        KvResultOrError<bool> value = KvExprEval::evaluateCondition(m_context, text);
        if (!value.hasValue()) {
            keep(value.error());
            return false;
        }
        return value.value();
    }

    QString text(const QString &raw)
    {
        KvResultOrError<QString> value = KvExprEval::substituteExpressions(m_context, raw);
        if (!value.hasValue()) {
            keep(value.error());
            return QString();
        }
        return std::move(value.value());
    }

    bool failed() const { return m_error.has_value(); }
    // Valid only when failed() is true; reading it otherwise dereferences an empty optional.
    const KvError &error() const { return *m_error; }

private:
    void keep(const KvError &error)
    {
        // Only the first error is kept, so a later failing field of the same item cannot hide the
        // earlier one.
        if (!m_error)
            m_error = error;
    }

    IKvExprContext &m_context;
    std::optional<KvError> m_error;
};

// Appends "#define <replica> <name>" for each alias replica of `rawName`,
// seeded with the item's own evaluated name.
KvError personalityUtilsAliasDefines(const QString &rawName, const QString &name,
                                     IKvExprContext &context, const QStringList &aliases,
                                     QString &text)
{
    // Seeding with the evaluated name means that a replica equal to the item's own name is
    // skipped. This avoids a self-referencing line such as "#define UART0_BAUD UART0_BAUD".
    std::set<QString> emitted { name };
    return forEachAliasReplica(
        rawName,
        [&](const QString &replica) {
            // Each replica becomes a macro for the original name. For example, replica
            // "DEBUG_BAUD" and name "UART0_BAUD" give "#define DEBUG_BAUD UART0_BAUD".
            text += QStringLiteral("#define %1 %2\n").arg(replica, name);
        },
        context, aliases, emitted);
}

// The walk shared by the five text kinds: inclusion condition, then the
// kind's step; the first failure ends the walk.
template<typename T, typename Step>
KvError personalityUtilsWalk(const KvFirmwareItems<T> &items, IKvExprContext &context, Step step)
{
    for (const personalities::KvConditionalFirmware<T> &item : items) {
        // The include condition is evaluated in the instance's own context, never with an alias.
        const KvResultOrError<bool> included = KvExprEval::evaluateCondition(context, item.include);
        if (!included.hasValue())
            return included.error();
        if (!included.value())
            continue;
        const KvError result = step(item.item);
        if (result.isError())
            return result;
    }
    return KvError::success();
}

KvError personalityUtilsInclude(const personalities::KvPersonalityFwInclude &item,
                                IKvExprContext &context, QString &header,
                                const QStringList &aliases)
{
    PersonalityUtilsFields fields(context);
    // Fields are evaluated in the order value, guard, replicate, which fixes which failure is
    // reported.
    const QString value = fields.text(item.value);
    const QString guard = fields.text(item.guard);
    const bool replicate = fields.condition(item.replicateForAliases);
    if (fields.failed())
        return fields.error();

    // A line that the header already holds (from an earlier item or block)
    // is not written again.
    QString collected;
    const auto collect = [&](const QString &included) {
        const QString line = QStringLiteral("#include \"%1\"\n").arg(included);
        // The check is a substring search over the whole header text, including the newline, so an
        // identical include line anywhere earlier suppresses this one.
        if (!header.contains(line))
            collected += line;
    };
    collect(value);
    if (replicate) {
        // The seed is needed because the original line is only collected, not yet in the header,
        // so header.contains would not stop a replica identical to it.
        std::set<QString> emitted { value };
        const KvError replicated =
            forEachAliasReplica(item.value, collect, context, aliases, emitted);
        if (replicated.isError())
            return replicated;
    }
    // When every line is already present, nothing is appended, not even an empty guard block.
    if (collected.isEmpty())
        return KvError::success();
    // One guard wraps the original line and all its replicas together.
    wrapConditional(collected, guard);
    header += collected;
    return KvError::success();
}

KvError personalityUtilsDefine(const personalities::KvPersonalityFwDefine &item,
                               IKvExprContext &context, QString &header, QString &source,
                               const QStringList &aliases)
{
    PersonalityUtilsFields fields(context);
    // Field order here is name, value, public, preventOverride, guard, replicate; the first
    // failure in that order is returned.
    const QString name = fields.text(item.name);
    const QString value = fields.text(item.value);
    const bool isPublic = fields.condition(item.public_);
    const bool preventOverride = fields.condition(item.preventOverride);
    const QString guard = fields.text(item.guard);
    const bool replicate = fields.condition(item.replicateForAliases);
    if (fields.failed())
        return fields.error();

    QString text;
    // Only the primary define gets the #ifndef check, indented by a tab. Replica defines come
    // after the #endif and are never protected.
    if (preventOverride)
        text += QStringLiteral("#ifndef %1\n\t").arg(name);
    text += QStringLiteral("#define %1 %2\n").arg(name, value);
    if (preventOverride)
        text += QStringLiteral("#endif\n");
    if (replicate) {
        const KvError replicated =
            personalityUtilsAliasDefines(item.name, name, context, aliases, text);
        if (replicated.isError())
            return replicated;
    }
    // The guard covers the define and its replicas; the whole block goes to the header when public
    // and to the source otherwise.
    wrapConditional(text, guard);
    (isPublic ? header : source) += text;
    return KvError::success();
}

KvError personalityUtilsVariable(const personalities::KvPersonalityFwVariable &item,
                                 IKvExprContext &context, QString &header, QString &source,
                                 const QStringList &aliases)
{
    PersonalityUtilsFields fields(context);
    const bool isConst = fields.condition(item.const_);
    const bool isPublic = fields.condition(item.public_);
    const QString guard = fields.text(item.guard);
    const QString type = fields.text(item.type);
    const QString name = fields.text(item.name);
    const bool isArray = fields.condition(item.isArray);
    const bool replicate = fields.condition(item.replicateForAliases);
    if (fields.failed())
        return fields.error();
    // Without members there is no initialiser to give the array its
    // elements: the header would declare "name[]" and the source define a
    // plain variable, which no C compiler takes together.
    if (isArray && item.members.empty())
        return KvError(trPersonalityUtils("The array '%1' of type '%2' has no members: an array "
                                          "needs at least one Member element.")
                           .arg(name, type));

    // The same "const " prefix is used by the extern declaration and by the definition, so the two
    // always agree.
    const QString constText = isConst ? QStringLiteral("const ") : QString();
    QString declaration;
    if (isPublic) {
        // For example, const type "uint8_t", name "buf" and an array give "extern const uint8_t
        // buf[];".
        declaration = QStringLiteral("extern %1%2 %3%4;\n")
                          .arg(constText, type, name, isArray ? QStringLiteral("[]") : QString());
        // For a public variable the replicas follow the extern declaration in the header. For a
        // private one they follow the definition in the source instead.
        if (replicate) {
            const KvError replicated =
                personalityUtilsAliasDefines(item.name, name, context, aliases, declaration);
            if (replicated.isError())
                return replicated;
        }
        // When the variable is not public, the declaration stays empty, and appending it to the
        // header adds nothing.
        wrapConditional(declaration, guard);
    }

    QString definition;
    if (!isPublic)
        definition += QStringLiteral("static ");
    // For example, a private non-const "int" named "count" starts as "static int count".
    definition += constText + type + QLatin1Char(' ') + name;
    if (item.members.empty()) {
        // With no members, the value is an optional initialiser. An empty raw value leaves the
        // variable without one, and a failing substitution returns before anything is appended.
        if (!item.value.isEmpty()) {
            const KvResultOrError<QString> value =
                KvExprEval::substituteExpressions(context, item.value);
            if (!value.hasValue())
                return value.error();
            definition += QStringLiteral(" = ") + value.value();
        }
    } else {
        // Arrays take index designators and other types take field designators. Member "0" with
        // value "5" gives "\t[0] = 5,\n", while member "rate" gives "\t.rate = 5,\n".
        if (isArray)
            definition += QStringLiteral("[]");
        definition += QStringLiteral(" = \n{\n");
        for (const personalities::KvPersonalityFwMember &member : item.members) {
            // A member whose include condition is false is left out. A failing member ends the
            // item with nothing of it appended.
            const KvResultOrError<bool> included =
                KvExprEval::evaluateCondition(context, member.include);
            if (!included.hasValue())
                return included.error();
            if (!included.value())
                continue;
            const KvResultOrError<QString> memberName =
                KvExprEval::substituteExpressions(context, member.name);
            if (!memberName.hasValue())
                return memberName.error();
            const KvResultOrError<QString> memberValue =
                KvExprEval::substituteExpressions(context, member.value);
            if (!memberValue.hasValue())
                return memberValue.error();
            // Every member line ends with a comma, the last one included.
            const QString line =
                isArray ? QStringLiteral("\t[%1] = %2,\n") : QStringLiteral("\t.%1 = %2,\n");
            definition += line.arg(memberName.value(), memberValue.value());
        }
        // With the ";\n" added next, the initialiser closes as "};".
        definition += QLatin1Char('}');
    }
    definition += QStringLiteral(";\n");
    // Replicas of private variables go to the source after the definition, so they stay visible
    // only there.
    if (replicate && !isPublic) {
        const KvError replicated =
            personalityUtilsAliasDefines(item.name, name, context, aliases, definition);
        if (replicated.isError())
            return replicated;
    }
    wrapConditional(definition, guard);
    // Both parts are appended only after every evaluation succeeded, so a failing variable leaves
    // header and source untouched.
    header += declaration;
    source += definition;
    return KvError::success();
}

// Qt's placeholders as QString::arg finds them: "%" with an optional "L"
// and a decimal number.
bool personalityUtilsHasPlaceholder(const QString &text)
{
    // Compiled once. "%1" and "%L1" match, and "%10" matches as well, since only the first digit
    // is looked at.
    static const QRegularExpression placeholder(QStringLiteral("%L?[0-9]"));
    return text.contains(placeholder);
}

// The "#define" lines of a function's alias replicas; a function without a
// name has nothing to replicate.
KvError personalityUtilsFunctionReplicas(const personalities::KvPersonalityFwFunction &item,
                                         IKvExprContext &context, const QStringList &aliases,
                                         QString &text)
{
    if (item.name.isEmpty()) {
        // A missing name is only logged and counts as success, so the function is still emitted,
        // just without replicas.
        qDebug().noquote() << QStringLiteral("Cannot use replicateForAliases for ConfigFunction "
                                             "unless the name attribute is set as well: ")
                + item.signature;
        return KvError::success();
    }
    const KvResultOrError<QString> name = KvExprEval::substituteExpressions(context, item.name);
    if (!name.hasValue())
        return name.error();
    // The raw name is passed so that its INST_NAME marks are evaluated again for each alias, while
    // the evaluated name is what each replica define points to.
    return personalityUtilsAliasDefines(item.name, name.value(), context, aliases, text);
}

KvError personalityUtilsFunction(const personalities::KvPersonalityFwFunction &item,
                                 IKvExprContext &context, QString &header, QString &source,
                                 const QStringList &aliases)
{
    // The name fills the signature before its marks are substituted, so a
    // name holding marks is evaluated as part of the signature.
    const QString rawSignature =
        !item.name.isEmpty() && personalityUtilsHasPlaceholder(item.signature)
        ? item.signature.arg(item.name)
        : item.signature;
    // For example, signature "void %1(void)" with name "`${INST_NAME}`_init" is substituted as
    // "void `${INST_NAME}`_init(void)". A signature without a placeholder is used unchanged.
    PersonalityUtilsFields fields(context);
    const QString signature = fields.text(rawSignature);
    const QString body = fields.text(item.body);
    const bool isPublic = fields.condition(item.public_);
    const QString guard = fields.text(item.guard);
    const bool replicate = fields.condition(item.replicateForAliases);
    if (fields.failed())
        return fields.error();

    // A public function gets its prototype, followed by any replica defines, in the header. The
    // definition always goes to the source.
    if (isPublic) {
        QString prototype = signature + QStringLiteral(";\n");
        if (replicate) {
            const KvError replicated =
                personalityUtilsFunctionReplicas(item, context, aliases, prototype);
            if (replicated.isError())
                return replicated;
        }
        wrapConditional(prototype, guard);
        header += prototype;
    }
    // Signature, opening brace, body and closing brace each stand on their own line.
    QString definition = QStringLiteral("%1\n{\n%2\n}\n").arg(signature, body);
    // Replicas of a private function follow its definition in the source.
    if (replicate && !isPublic) {
        const KvError replicated =
            personalityUtilsFunctionReplicas(item, context, aliases, definition);
        if (replicated.isError())
            return replicated;
    }
    wrapConditional(definition, guard);
    source += definition;
    return KvError::success();
}

KvError personalityUtilsInstruction(const personalities::KvPersonalityFwInstruction &item,
                                    IKvExprContext &context, QString &body,
                                    const QStringList &aliases)
{
    PersonalityUtilsFields fields(context);
    const QString value = fields.text(item.value);
    const QString guard = fields.text(item.guard);
    const bool replicate = fields.condition(item.replicateForAliases);
    if (fields.failed())
        return fields.error();

    // A guarded statement is indented by the guard's wrapping.
    const QString prefix = guard.isEmpty() ? QStringLiteral("\t") : QString();
    // For example, the unguarded statement "uart_init();" becomes "\tuart_init();\n".
    QString text = prefix + value + QLatin1Char('\n');
    if (replicate) {
        // The seed stops a replica identical to the statement from repeating it. This happens when
        // the value holds no INST_NAME.
        std::set<QString> emitted { value };
        const KvError replicated = forEachAliasReplica(
            item.value,
            [&](const QString &replica) { text += prefix + replica + QLatin1Char('\n'); }, context,
            aliases, emitted);
        if (replicated.isError())
            return replicated;
    }
    // The guard wraps the statement and all its replicas as one block.
    wrapConditional(text, guard);
    body += text;
    return KvError::success();
}

} // namespace

KvAliasContext::~KvAliasContext() = default;

std::optional<KvExprItem> KvAliasContext::lookupIdentifier(const KvExprTypeMgr &typeMgr,
                                                           const QString &name)
{
    // Only INST_NAME is answered, as a string holding the current alias. Every other name gets no
    // value here.
    if (name == QLatin1String("INST_NAME"))
        return KvExprItem(typeMgr.stringType(), QVariant(m_alias), KvExprItem::Unchecked());
    return std::nullopt;
}

std::optional<KvExprItem> KvAliasContext::callFunction(const KvExprTypeMgr &, const QString &,
                                                       const std::vector<KvExprItem> &)
{
    // Function calls are never answered by this context.
    return std::nullopt;
}

KvError forEachAliasReplica(const QString &rawText, std::function<void(const QString &)> replica,
                            IKvExprContext &context, const QStringList &aliases,
                            std::set<QString> &emitted)
{
    // This evaluates to the instance's own name in the caller's context; an alias that maps to it
    // would only repeat the original.
    static const QString instanceNameMark = QStringLiteral("`${INST_NAME}`");
    const KvResultOrError<QString> instanceName =
        KvExprEval::substituteExpressions(context, instanceNameMark);
    if (!instanceName.hasValue())
        return instanceName.error();

    KvAliasContext aliasContext;
    // The alias context comes first so that its INST_NAME shadows the instance's. The chain holds
    // pointers to locals and must not outlive this call.
    KvExprContextChain chain { &aliasContext, &context };
    for (const QString &alias : aliases) {
        // Aliases are design text: each replica names its alias the way the
        // instance name is made, so that it stays one C identifier inside
        // macro names and statements. An alias with nothing of an
        // identifier in it has no replica.
        const QString identifier = toCIdentifier(alias);
        if (identifier.isEmpty() || identifier == instanceName.value())
            continue;
        // One alias context serves every alias; only its value changes between substitutions.
        aliasContext.setAlias(identifier);
        const KvResultOrError<QString> text = KvExprEval::substituteExpressions(chain, rawText);
        if (!text.hasValue())
            return text.error();
        // The insert succeeds only for new text, so two aliases yielding the same text add one
        // replica. Text that never uses INST_NAME equals the seeded original and adds none.
        if (emitted.insert(text.value()).second)
            replica(text.value());
    }
    return KvError::success();
}

QString initFunctionName(const QString &name)
{
    // For example, a name that toCIdentifier turns into "uart0" gives "init_uart0".
    return QStringLiteral("init_") + toCIdentifier(name);
}

KvError appendIncludes(const KvFirmwareItems<personalities::KvPersonalityFwInclude> &items,
                       IKvExprContext &context, QString &header, QString &source,
                       const QStringList &aliases)
{
    Q_UNUSED(source);
    return personalityUtilsWalk(items, context, [&](const auto &item) {
        return personalityUtilsInclude(item, context, header, aliases);
    });
}

KvError appendDefines(const KvFirmwareItems<personalities::KvPersonalityFwDefine> &items,
                      IKvExprContext &context, QString &header, QString &source,
                      const QStringList &aliases)
{
    return personalityUtilsWalk(items, context, [&](const auto &item) {
        return personalityUtilsDefine(item, context, header, source, aliases);
    });
}

KvError appendVariables(const KvFirmwareItems<personalities::KvPersonalityFwVariable> &items,
                        IKvExprContext &context, QString &header, QString &source,
                        const QStringList &aliases)
{
    return personalityUtilsWalk(items, context, [&](const auto &item) {
        return personalityUtilsVariable(item, context, header, source, aliases);
    });
}

KvError appendFunctions(const KvFirmwareItems<personalities::KvPersonalityFwFunction> &items,
                        IKvExprContext &context, QString &header, QString &source,
                        const QStringList &aliases)
{
    return personalityUtilsWalk(items, context, [&](const auto &item) {
        return personalityUtilsFunction(item, context, header, source, aliases);
    });
}

KvError appendInstructions(const KvFirmwareItems<personalities::KvPersonalityFwInstruction> &items,
                           IKvExprContext &context, QString &header, QString &body,
                           const QStringList &aliases)
{
    Q_UNUSED(header);
    // The statements of successive blocks are kept apart by an empty line.
    if (!body.isEmpty() && !items.empty())
        body += QLatin1Char('\n');
    // The blank separator is added before the walk, so a block whose items are all excluded still
    // leaves an empty line.
    return personalityUtilsWalk(items, context, [&](const auto &item) {
        return personalityUtilsInstruction(item, context, body, aliases);
    });
}

KvError appendTools(const KvFirmwareItems<personalities::KvPersonalityFwTool> &items,
                    IKvExprContext &context, std::vector<KvToolCommand> &commands)
{
    // Tools have no guard and are not replicated: each included tool becomes exactly one command.
    return personalityUtilsWalk(items, context,
                                [&](const personalities::KvPersonalityFwTool &tool) -> KvError {
                                    // An item appends nothing unless its command and every argument
                                    // substitute.
                                    KvToolCommand command;
                                    const KvResultOrError<QString> program =
                                        KvExprEval::substituteExpressions(context, tool.value);
                                    if (!program.hasValue())
                                        return program.error();
                                    // toStdString converts to UTF-8, which the byte-wise ordering
                                    // of KvToolCommand compares.
                                    command.program = program.value().toStdString();
                                    command.arguments.reserve(std::size_t(tool.args.size()));
                                    for (const QString &arg : tool.args) {
                                        const KvResultOrError<QString> argument =
                                            KvExprEval::substituteExpressions(context, arg);
                                        if (!argument.hasValue())
                                            return argument.error();
                                        command.arguments.push_back(argument.value().toStdString());
                                    }
                                    // The command is appended only after its program and every
                                    // argument have substituted.
                                    commands.push_back(std::move(command));
                                    return KvError::success();
                                });
}

} // namespace personality_utils
} // namespace codegen
} // namespace config_hw
} // namespace config_toolkit
} // namespace orvo
