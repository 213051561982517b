/*
 * Builds a block parameter's template on top of the choice template and makes its parameter
 * object.
 */
#include "KvParamTemplateBlock.h"

#include "KvParamBlock.h"

namespace orvo {
namespace config_toolkit {
namespace parameters {

// Fixes the common texts a block never varies: an empty default, an editable condition of "true",
// single selection and no entries.
KvParamTemplateBlock::KvParamTemplateBlock(
    const QString &id, const QString &name, const QString &group, const QString &desc,
    const QString &visible, const QString &inSummary, const QString &blockType,
    const QString &canBeEmpty, std::vector<validation::KvConstraintTemplate> &&constraints)
    : KvParamTemplateChoice(id, name, group, desc, QString(), visible, QStringLiteral("true"),
                            inSummary, false, {}),
      m_blockType(blockType), m_canBeEmpty(canBeEmpty), m_constraints(std::move(constraints))
{ }

std::unique_ptr<KvParam> KvParamTemplateBlock::createParam() const
{
    return std::make_unique<KvParamBlock>(*this);
}

} // namespace parameters
} // namespace config_toolkit
} // namespace orvo
