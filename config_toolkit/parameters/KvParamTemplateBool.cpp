#include "KvParamTemplateBool.h"

#include "KvParamBool.h"

namespace orvo {
namespace config_toolkit {
namespace parameters {

std::unique_ptr<KvParam> KvParamTemplateBool::createParam() const
{
    return std::make_unique<KvParamBool>(*this);
}

} // namespace parameters
} // namespace config_toolkit
} // namespace orvo
