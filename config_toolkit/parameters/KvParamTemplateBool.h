/*
 * A boolean parameter's template: it takes the base's eight common texts unchanged and only
 * supplies its own parameter kind.
 */
#pragma once

#include "KvParamTemplate.h"

namespace orvo {
namespace config_toolkit {
namespace parameters {

class KvParamTemplateBool : public KvParamTemplate
{
public:
    using KvParamTemplate::KvParamTemplate;
    std::unique_ptr<KvParam> createParam() const override;
};

} // namespace parameters
} // namespace config_toolkit
} // namespace orvo
