#include "KvParamSignal.h"
#include "KvParamTemplateSignal.h"

namespace orvo {
namespace config_toolkit {
namespace parameters {

KvParamSignal::KvParamSignal(const KvParamTemplateSignal &paramTemplate, QObject *parent)
    : KvParam(paramTemplate, parent)
{ }

} // namespace parameters
} // namespace config_toolkit
} // namespace orvo
