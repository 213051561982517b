#include "KvParamMux.h"
#include "KvParamTemplateMux.h"

namespace orvo {
namespace config_toolkit {
namespace parameters {

KvParamMux::KvParamMux(const KvParamTemplateMux &paramTemplate, QObject *parent)
    : KvParam(paramTemplate, parent)
{ }

} // namespace parameters
} // namespace config_toolkit
} // namespace orvo
