#include "KvParamString.h"

#include "KvParamTemplateString.h"

namespace orvo {
namespace config_toolkit {
namespace parameters {

KvParamString::KvParamString(const KvParamTemplateString &paramTemplate, QObject *parent)
    : KvParam(paramTemplate, parent)
{ }

} // namespace parameters
} // namespace config_toolkit
} // namespace orvo
