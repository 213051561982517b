#include "KvParamBool.h"

namespace orvo {
namespace config_toolkit {
namespace parameters {

KvParamBool::KvParamBool(const KvParamTemplateBool &paramTemplate, QObject *parent)
    : KvParam(paramTemplate, parent), m_template(&paramTemplate)
{ }

} // namespace parameters
} // namespace config_toolkit
} // namespace orvo
