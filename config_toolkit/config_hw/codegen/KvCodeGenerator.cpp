/*
 * Implements one device's code generator on top of its evaluator. Previews come from the firmware
 * text helpers and are memoised per personality pointer. Firmware and tool collection build fresh
 * entries on every call, from the evaluator's context chain and the design's aliases. The
 * evaluator's signals, connected in the constructor, empty the cache, and previewCode calls
 * evaluateAll before every lookup.
 */
#include "KvCodeGenerator.h"

#include "KvFirmwareText.h"

#include "config_toolkit/config_hw/eval/IKvPersonalityEvaluator.h"
#include "config_toolkit/personalities/KvPersonality.h"
#include "config_toolkit/personalities/KvPersonalityTemplateData.h"
#include "config_toolkit/projmgmt/KvDesignFileElementPersonalities.h"

namespace orvo {
namespace config_toolkit {
namespace personalities {

namespace {

// Every instance, and every alias of it, gets a public "<name>_ENABLED"
// define of 1U; INST_NAME is resolved per instance and alias when the code
// is written.
KvConditionalFirmware<KvPersonalityFwDefine> codeGeneratorEnableDefine()
{
    KvConditionalFirmware<KvPersonalityFwDefine> define;
    define.item.guard = QString();
    define.item.replicateForAliases = QStringLiteral("true");
    define.item.name = QStringLiteral("`${INST_NAME}`_ENABLED");
    define.item.value = QStringLiteral("1U");
    define.item.public_ = QStringLiteral("true");
    define.item.preventOverride = QStringLiteral("false");
    define.include = QStringLiteral("true");
    return define;
}

} // namespace

KvCodeGenerator::KvCodeGenerator(IKvPersonalityEvaluator *evaluator) : m_evaluator(evaluator)
{
    // personalityModified(P, true) emits personalityChanged before
    // markedDirty: the entry goes first, then the whole cache.
    connect(m_evaluator, &IKvPersonalityEvaluator::personalityChanged, this,
            &IKvCodeGenerator::resetPersonality);
    connect(m_evaluator, &IKvPersonalityEvaluator::markedDirty, this, &IKvCodeGenerator::reset);
}

KvCodeGenerator::~KvCodeGenerator() { m_previewCache.clear(); }

KvResultOrError<QString> KvCodeGenerator::previewCode(const QStringList &aliases,
                                                      const KvPersonality *personality,
                                                      const QString &baseName)
{
    // The notices are not wanted here; the call brings the parameter results
    // that the firmware's expressions read up to date.
    (void)m_evaluator->evaluateAll();
    // The lookup uses the pointer alone. A hit returns a copy of the stored result, whether it
    // holds text or an error.
    const auto cached = m_previewCache.find(personality);
    if (cached != m_previewCache.end())
        return cached->second;
    // The chain is dereferenced without a check, so contextChain must return non-null for any
    // personality previewed here.
    expressions::IKvExprContext *chain = m_evaluator->contextChain(personality, false);
    KvResultOrError<QString> preview = config_hw::codegen::personalityPreviewText(
        personality->personalityTemplate()->firmware(), aliases, *chain, baseName);
    // find has just missed, so emplace always inserts. Returning the inserted element hands back
    // the value now cached, and later calls reuse it until a reset.
    return m_previewCache.emplace(personality, std::move(preview)).first->second;
}

KvPersonalityFirmwareEntry KvCodeGenerator::entryOf(const KvPersonality *personality) const
{
    KvPersonalityFirmwareEntry entry;
    entry.context = m_evaluator->contextChain(personality, false);
    // When the evaluator has no design personalities section, the entry keeps its default, empty
    // aliases.
    if (const projmgmt::KvDesignFileElementPersonalities *section =
            m_evaluator->designPersonalities())
        entry.aliases = section->aliases(personality->location());
    // The firmware is assigned into the entry's own member, so collectFirmware's insertion changes
    // the entry and not the template.
    entry.firmware = personality->personalityTemplate()->firmware();
    return entry;
}

void KvCodeGenerator::collectFirmware(std::vector<KvPersonalityFirmwareEntry> &output,
                                      const std::vector<KvPersonality *> &personalities)
{
    // Reserving the combined size means push_back does not reallocate inside the loop.
    output.reserve(output.size() + personalities.size());
    for (const KvPersonality *personality : personalities) {
        KvPersonalityFirmwareEntry entry = entryOf(personality);
        auto &defines = entry.firmware.defines;
        // Inserted at the front, so the enable define is written before the template's own
        // defines. toolCommands builds entries without this step.
        defines.insert(defines.begin(), codeGeneratorEnableDefine());
        output.push_back(std::move(entry));
    }
}

KvError KvCodeGenerator::toolCommands(std::vector<config_hw::KvToolCommand> &commands,
                                      const std::vector<KvPersonality *> &personalities)
{
    std::vector<KvPersonalityFirmwareEntry> entries;
    entries.reserve(personalities.size());
    // Entries keep the order of the personalities, so commands come out personality by
    // personality.
    for (const KvPersonality *personality : personalities)
        entries.push_back(entryOf(personality));
    return config_hw::codegen::collectToolCommands(entries, commands);
}

void KvCodeGenerator::reset() { m_previewCache.clear(); }

void KvCodeGenerator::resetPersonality(const KvPersonality *personality)
{
    // Erasing an absent key does nothing, so a change signal for a personality that was never
    // previewed is harmless.
    m_previewCache.erase(personality);
}

} // namespace personalities
} // namespace config_toolkit
} // namespace orvo
