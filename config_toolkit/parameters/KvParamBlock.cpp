#include "KvParamBlock.h"

#include "KvConstraintBase.h"

namespace orvo {
namespace config_toolkit {
namespace parameters {

KvParamBlock::KvParamBlock(const KvParamTemplateBlock &paramTemplate, QObject *parent)
    : KvParamChoice(paramTemplate, parent), m_template(&paramTemplate)
{ }

std::vector<std::shared_ptr<validation::KvConstraintBase>> KvParamBlock::constraints() const
{
    return {};
}

KvParamOptions KvParamBlock::options() const { return KvParamOptions(); }

KvParamValueCheck KvParamBlock::validateValue(const QString &text) const
{
    return KvParamChoice::validateValue(text);
}

} // namespace parameters
} // namespace config_toolkit
} // namespace orvo
