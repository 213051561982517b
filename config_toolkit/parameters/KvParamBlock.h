#pragma once

#include "KvParamChoice.h"
#include "KvParamTemplateBlock.h"

namespace orvo {
namespace config_toolkit {
namespace parameters {

// A parameter that selects a block of the device. Stand-in: it offers no
// blocks and imposes no constraints yet, so its value is checked against an
// empty option set.
class KvParamBlock : public KvParamChoice
{
    Q_OBJECT
public:
    explicit KvParamBlock(const KvParamTemplateBlock &paramTemplate, QObject *parent = nullptr);

    KvParamType type() const override { return KvParamType::BLOCK; }
    std::vector<std::shared_ptr<validation::KvConstraintBase>> constraints() const override;
    const KvParamTemplateBlock &paramTemplate() const override { return *m_template; }
    KvParamOptions options() const override;
    KvParamValueCheck validateValue(const QString &text) const override;

private:
    const KvParamTemplateBlock *m_template;
};

} // namespace parameters
} // namespace config_toolkit
} // namespace orvo
