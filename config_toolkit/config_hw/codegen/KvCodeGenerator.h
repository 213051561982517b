#pragma once

#include "IKvCodeGenerator.h"

#include <unordered_map>

namespace orvo {
namespace config_toolkit {
namespace personalities {

class IKvPersonalityEvaluator;

// The code generator of one device, over that device's evaluator (borrowed;
// the device design destroys the generator first). It evaluates nothing
// itself: it takes the contexts from the evaluator and hands firmware to the
// code-generation helpers.
//
// Previews are built at most once per personality between two resets: the
// evaluator's personalityChanged drops one entry, its markedDirty all of
// them. A failed preview is cached like a successful one.
class KvCodeGenerator : public IKvCodeGenerator
{
public:
    explicit KvCodeGenerator(IKvPersonalityEvaluator *evaluator);
    ~KvCodeGenerator() override;

    // Brings the evaluation up to date on every call, then answers from the
    // cache when it can: the aliases and base name of a cached preview are
    // not compared with this call's.
    KvResultOrError<QString> previewCode(const QStringList &aliases,
                                         const KvPersonality *personality,
                                         const QString &baseName) override;
    // Each entry's firmware starts with the instance's enable define.
    void collectFirmware(std::vector<KvPersonalityFirmwareEntry> &output,
                         const std::vector<KvPersonality *> &personalities) override;
    KvError toolCommands(std::vector<config_hw::KvToolCommand> &commands,
                         const std::vector<KvPersonality *> &personalities) override;
    void reset() override;
    void resetPersonality(const KvPersonality *personality) override;

private:
    // The template's firmware unchanged, the design-wide chain and the
    // location's aliases.
    KvPersonalityFirmwareEntry entryOf(const KvPersonality *personality) const;

    IKvPersonalityEvaluator *m_evaluator;
    std::unordered_map<const KvPersonality *, KvResultOrError<QString>> m_previewCache;
};

} // namespace personalities
} // namespace config_toolkit
} // namespace orvo
