/*
 * Turns personality firmware into C text by running the personality_utils item writers one kind at
 * a time: includes, defines, variables, functions, then instructions, which become an init
 * function body. writePersonalitySources runs each kind over all blocks before moving to the next
 * kind. It separates non-empty sections with blank lines, then wraps the header in extern C,
 * includes, the version macros, an include guard and license headers. personalityPreviewText does
 * the same for one firmware in a single text. collectToolCommands turns tool items into commands.
 */
#include "KvFirmwareText.h"

#include "KvNoticesHeader.h"
#include "KvPersonalityUtils.h"

#include "config_toolkit/expressions/IKvExprContext.h"
#include "config_toolkit/expressions/KvExprContextChain.h"

#include <QCoreApplication>

#include <algorithm>
#include <utility>

namespace orvo {
namespace config_toolkit {
namespace config_hw {
namespace codegen {

using expressions::IKvExprContext;
using personalities::KvPersonalityFirmware;
using personalities::KvPersonalityFirmwareEntry;
using personality_utils::KvFirmwareItems;

namespace {

// These pointer types let one template serve every text kind. The selector picks a firmware's item
// list, and the writer appends to a header-side text and then a source-side text, in the order the
// callers below pass them.
template<typename T>
using FirmwareTextSelector = const KvFirmwareItems<T> &(*)(const KvPersonalityFirmware &);
template<typename T>
using FirmwareTextWriter = KvError (*)(const KvFirmwareItems<T> &, IKvExprContext &, QString &,
                                       QString &, const QStringList &);

const KvFirmwareItems<personalities::KvPersonalityFwInclude> &
firmwareTextIncludes(const KvPersonalityFirmware &firmware)
{
    return firmware.includes;
}
const KvFirmwareItems<personalities::KvPersonalityFwDefine> &
firmwareTextDefines(const KvPersonalityFirmware &firmware)
{
    return firmware.defines;
}
const KvFirmwareItems<personalities::KvPersonalityFwVariable> &
firmwareTextVariables(const KvPersonalityFirmware &firmware)
{
    return firmware.variables;
}
const KvFirmwareItems<personalities::KvPersonalityFwFunction> &
firmwareTextFunctions(const KvPersonalityFirmware &firmware)
{
    return firmware.functions;
}
const KvFirmwareItems<personalities::KvPersonalityFwInstruction> &
firmwareTextInstructions(const KvPersonalityFirmware &firmware)
{
    return firmware.instructions;
}

// Runs one kind's item writer over the blocks in order, each in its own
// context and with its own aliases; the first failure ends the visit.
template<typename T>
KvError emitBlockItems(const std::vector<KvPersonalityFirmwareEntry> &blocks, QString &first,
                       QString &second, FirmwareTextSelector<T> select, FirmwareTextWriter<T> write)
{
    // Callers invoke this once per kind, so every block's items of one kind come before any items
    // of the next kind, in block order.
    for (const KvPersonalityFirmwareEntry &block : blocks) {
        const KvError result =
            write(select(block.firmware), *block.context, first, second, block.aliases);
        if (result.isError())
            return result;
    }
    return KvError::success();
}

// The tool kind writes commands, not text, and is never replicated.
KvError emitBlockItems(const std::vector<KvPersonalityFirmwareEntry> &blocks,
                       std::vector<KvToolCommand> &commands)
{
    for (const KvPersonalityFirmwareEntry &block : blocks) {
        const KvError result =
            personality_utils::appendTools(block.firmware.tools, *block.context, commands);
        if (result.isError())
            return result;
    }
    return KvError::success();
}

// Ends a non-empty section with a blank line; returns the new length, where
// the next section starts.
int appendSectionBreak(QString &text, int lengthBefore)
{
    // Example: with lengthBefore 10 and a text of length 25, a newline is added and 26 is
    // returned. With a text of length 10, nothing is added and 10 is returned, so an empty section
    // leaves no blank line.
    if (text.length() > lengthBefore)
        text += QLatin1Char('\n');
    return text.length();
}

void appendInitFunction(QString &source, const QString &baseName, const QString &body)
{
    // Callers also skip the registration and the prototype when the body is empty, so no
    // instructions means no init function at all.
    if (body.isEmpty())
        return;
    // One fill for both: a "%1" inside the body is C text, not a placeholder.
    source += QStringLiteral("\nvoid %1(void)\n{\n%2}\n")
                  .arg(personality_utils::initFunctionName(baseName), body);
}

void finishPersonalitySources(const QString &baseName, const QString &description,
                              const QString &macros, QString &header, QString &source,
                              QString &headerIncludes, QString &sourceIncludes,
                              const KvGeneratorInfo &info)
{
    // extern C wraps the body before the includes are prepended, so the includes stay outside it.
    // Each prepend lands above the last one, giving macros, notices include, includes, then the
    // body, all inside the guard.
    wrapExternC(header);
    appendSectionBreak(headerIncludes, 0);
    // sourceIncludes always holds at least the pair's own header include, so the source always
    // gets this blank line.
    appendSectionBreak(sourceIncludes, 0);
    header.prepend(headerIncludes);
    source.prepend(sourceIncludes);
    prependNoticesInclude(header);
    header.prepend(macros);
    wrapIncludeGuard(header, baseName);
    // The source gets no guard, extern C or macros. Both license headers share the description and
    // info and differ only in the file name.
    licenseHeader(source, baseName + QStringLiteral(".c"), description, info);
    licenseHeader(header, baseName + QStringLiteral(".h"), description, info);
}

personalities::KvConditionalFirmware<personalities::KvPersonalityFwDefine>
firmwareTextVersionDefine(const QString &prefix, const char *pattern, int value)
{
    // Version defines carry no guard, are never replicated for aliases, and are wrapped with the
    // include condition "true" by the brace initialisation below.
    personalities::KvPersonalityFwDefine define;
    define.replicateForAliases = QStringLiteral("false");
    // Example: prefix MY_LIB with the pattern "%1_REQUIRED_MAJOR" gives MY_LIB_REQUIRED_MAJOR.
    define.name = QString::fromLatin1(pattern).arg(prefix);
    define.value = QString::number(value);
    define.public_ = QStringLiteral("true");
    define.preventOverride = QStringLiteral("false");
    return { define, QStringLiteral("true") };
}

} // namespace

KvResultOrError<QString> requiredVersionMacros(const KvLibraryRequirements &requirements)
{
    // The macro prefix is the upper-cased id made a C identifier, so that
    // "my-lib" defines MY_LIB_REQUIRED_MAJOR rather than a macro MY. Ids that
    // meet on one prefix (my-lib, my.lib, MY_LIB) would define the same
    // macros twice: they merge like one id, the highest version winning, in
    // the place of the first of them in key order.
    std::vector<std::pair<QString, KvVersion>> libraries;
    // Example: "MY_LIB" 2.0 and "my-lib" 1.2 both give the prefix MY_LIB. "MY_LIB" sorts first and
    // takes the slot; 1.2 is not greater than 2.0, so the slot stays at 2.0.
    for (const auto &requirement : requirements) {
        const QString prefix = toCIdentifier(requirement.first.toUpper());
        auto known = std::find_if(libraries.begin(), libraries.end(),
                                  [&](const auto &library) { return library.first == prefix; });
        if (known == libraries.end())
            libraries.emplace_back(prefix, requirement.second);
        else if (known->second < requirement.second)
            known->second = requirement.second;
    }

    KvFirmwareItems<personalities::KvPersonalityFwDefine> defines;
    for (const auto &library : libraries) {
        const KvVersion &version = library.second;
        defines.push_back(
            firmwareTextVersionDefine(library.first, "%1_REQUIRED_MAJOR", version.major));
        // The major part is written even when it is 0. Version 3.0.2 gives MAJOR 3 and PATCH 2,
        // with no MINOR or BUILD line.
        if (version.minor > 0)
            defines.push_back(
                firmwareTextVersionDefine(library.first, "%1_REQUIRED_MINOR", version.minor));
        if (version.patch > 0)
            defines.push_back(
                firmwareTextVersionDefine(library.first, "%1_REQUIRED_PATCH", version.patch));
        if (version.build > 0)
            defines.push_back(
                firmwareTextVersionDefine(library.first, "%1_REQUIRED_BUILD", version.build));
    }
    QString text;
    // Names and values here are literal text, so they are written against an empty context chain
    // and with no aliases.
    expressions::KvExprContextChain noContext(std::vector<IKvExprContext *> {});
    // One string is passed as both the header and the source text, so every define lands in it
    // whichever side appendDefines picks.
    const KvError written = personality_utils::appendDefines(defines, noContext, text, text, {});
    if (written.isError())
        return written;
    return text;
}

KvError writePersonalitySources(const std::vector<KvPersonalityFirmwareEntry> &blocks,
                                const KvLibraryRequirements &requirements, const QString &baseName,
                                const QString &description,
                                const KvInitFunctionRegistration &registerInitFunction,
                                QString &header, QString &source, const KvGeneratorInfo &info)
{
    // The macros are built first, so a failure there returns before any text exists. They are
    // placed into the header only when it is finished.
    const KvResultOrError<QString> macros = requiredVersionMacros(requirements);
    if (!macros.hasValue())
        return macros.error();

    QString headerIncludes;
    QString sourceIncludes;
    // Includes go to their own buffers so they can be placed above the extern C body once that
    // body is complete.
    KvError result = emitBlockItems(blocks, headerIncludes, sourceIncludes, &firmwareTextIncludes,
                                    &personality_utils::appendIncludes);
    if (result.isError())
        return result;
    // Example: the base name kvcfg_gpio adds #include "kvcfg_gpio.h" after the source includes of
    // every block.
    sourceIncludes += QStringLiteral("#include \"%1%2\"\n").arg(baseName, QStringLiteral(".h"));

    result = emitBlockItems(blocks, header, source, &firmwareTextDefines,
                            &personality_utils::appendDefines);
    if (result.isError())
        return result;
    // The first break uses base 0, so a blank line follows the defines only if the text is
    // non-empty. Later breaks compare against the length after the previous break, so an empty
    // variables section adds nothing.
    int headerLength = appendSectionBreak(header, 0);
    int sourceLength = appendSectionBreak(source, 0);

    result = emitBlockItems(blocks, header, source, &firmwareTextVariables,
                            &personality_utils::appendVariables);
    if (result.isError())
        return result;
    headerLength = appendSectionBreak(header, headerLength);
    sourceLength = appendSectionBreak(source, sourceLength);

    result = emitBlockItems(blocks, header, source, &firmwareTextFunctions,
                            &personality_utils::appendFunctions);
    if (result.isError())
        return result;
    appendSectionBreak(header, headerLength);
    appendSectionBreak(source, sourceLength);

    // The init function is written and registered from what the
    // instructions gave before any failure of theirs is returned.
    QString unused;
    QString body;
    const KvError instructions = emitBlockItems(blocks, unused, body, &firmwareTextInstructions,
                                                &personality_utils::appendInstructions);
    appendInitFunction(source, baseName, body);
    if (!body.isEmpty()) {
        const QString name = personality_utils::initFunctionName(baseName);
        // An empty registration function is allowed. The prototype is added either way, and
        // because it is added before finishPersonalitySources runs, it ends up inside the extern C
        // block.
        if (registerInitFunction)
            registerInitFunction(name);
        header += QStringLiteral("void %1(void);\n").arg(name);
    }
    if (instructions.isError())
        return instructions;

    finishPersonalitySources(baseName, description, macros.value(), header, source, headerIncludes,
                             sourceIncludes, info);
    return KvError::success();
}

KvResultOrError<QString> personalityPreviewText(const KvPersonalityFirmware &firmware,
                                                const QStringList &aliases, IKvExprContext &context,
                                                const QString &baseName)
{
    // What only the header would hold (prototypes, declarations) goes to a
    // scratch text that is dropped.
    QString scratch;
    QString preview = QCoreApplication::translate(
        "KvFirmwareText",
        "/* NOTE: This is a preview only. It combines elements of the .c and .h files. */\n\n");
    // Header-side includes go to the preview. Source-side includes go to scratch and are not
    // shown.
    KvError result =
        personality_utils::appendIncludes(firmware.includes, context, preview, scratch, aliases);
    if (result.isError())
        return result;
    // This newline is added whether or not there are includes, unlike the conditional section
    // breaks, so with no includes it adds one more blank line below the note.
    preview += QLatin1Char('\n');
    int length = preview.length();

    // Passing the preview as both texts shows the defines of either side.
    result = personality_utils::appendDefines(firmware.defines, context, preview, preview, aliases);
    if (result.isError())
        return result;
    length = appendSectionBreak(preview, length);

    result =
        personality_utils::appendVariables(firmware.variables, context, scratch, preview, aliases);
    if (result.isError())
        return result;
    appendSectionBreak(preview, length);

    result =
        personality_utils::appendFunctions(firmware.functions, context, scratch, preview, aliases);
    if (result.isError())
        return result;

    QString body;
    // Only the second text, the body, is used; the first goes to scratch.
    result = personality_utils::appendInstructions(firmware.instructions, context, scratch, body,
                                                   aliases);
    // A partial body is written before an instruction failure is returned, but the failure
    // replaces the whole preview as the result.
    appendInitFunction(preview, baseName, body);
    if (result.isError())
        return result;
    return preview;
}

KvError collectToolCommands(const std::vector<KvPersonalityFirmwareEntry> &blocks,
                            std::vector<KvToolCommand> &commands)
{
    // Blocks are visited in the order given, so commands follow the order of the personalities.
    return emitBlockItems(blocks, commands);
}

} // namespace codegen
} // namespace config_hw
} // namespace config_toolkit
} // namespace orvo
