#pragma once

#include "KvConnectionHelper.h"
#include "KvParamChoice.h"
#include "KvParamTemplateBlock.h"

#include <memory>
#include <vector>

namespace orvo {
namespace config_toolkit {
namespace parameters {

// A parameter that names another personality of the design: one placed on
// a block whose location matches the template's block type, on any device.
// Its options are collected from the design at most once between two
// evaluation passes (every pass starts by dropping them), its constraints
// are made for the personality it names, and the targets of those
// constraints decide which options are shown.
class KvParamBlock : public KvParamChoice
{
    Q_OBJECT
public:
    explicit KvParamBlock(const KvParamTemplateBlock &paramTemplate, QObject *parent = nullptr);
    ~KvParamBlock() override;

    KvParamType type() const override { return KvParamType::BLOCK; }
    // Empty until an evaluation pass has made constraints.
    std::vector<std::shared_ptr<validation::KvConstraintBase>> constraints() const override;
    const KvParamTemplateBlock &paramTemplate() const override { return *m_blockTemplate; }
    KvParamOptions options() const override;
    // An empty value passes when the block may be left empty; anything else
    // is checked as a choice against the collected options.
    KvParamValueCheck validateValue(const QString &text) const override;

    bool canBeEmpty() const { return m_canBeEmpty; }

private:
    void collectOptions() const;
    bool excludedByTargets(const QString &location) const;
    KvError refreshConstraints(const KvExprCallback &callback);

    const KvParamTemplateBlock *m_blockTemplate;
    bool m_canBeEmpty = false;
    // Collected lazily by a reading operation, hence mutable.
    mutable KvParamOptions m_optionTable;
    mutable bool m_optionsDirty = true;
    const std::vector<validation::KvConstraintTemplate> *m_constraintTemplates;
    std::vector<std::shared_ptr<validation::KvConstraintBase>> m_blockConstraints;
    std::vector<KvTargetPattern> m_targetPatterns;
};

} // namespace parameters
} // namespace config_toolkit
} // namespace orvo
