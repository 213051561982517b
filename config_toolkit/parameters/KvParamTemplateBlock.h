#pragma once

#include "KvConstraintTemplate.h"
#include "KvParamTemplateChoice.h"

#include <vector>

namespace orvo {
namespace config_toolkit {
namespace parameters {

// The template of a block parameter: which kind of block it selects, whether
// none may be selected, and the constraints it puts on the selected block.
// It has no entries and no default and is always editable.
class KvParamTemplateBlock : public KvParamTemplateChoice
{
public:
    KvParamTemplateBlock(const QString &id, const QString &name, const QString &group,
                         const QString &desc, const QString &visible, const QString &inSummary,
                         const QString &blockType, const QString &canBeEmpty,
                         std::vector<validation::KvConstraintTemplate> &&constraints);
    std::unique_ptr<KvParam> createParam() const override;

    const QString &blockType() const { return m_blockType; }
    const QString &canBeEmpty() const { return m_canBeEmpty; }
    const std::vector<validation::KvConstraintTemplate> &constraints() const
    {
        return m_constraints;
    }

private:
    QString m_blockType;
    QString m_canBeEmpty;
    std::vector<validation::KvConstraintTemplate> m_constraints;
};

} // namespace parameters
} // namespace config_toolkit
} // namespace orvo
