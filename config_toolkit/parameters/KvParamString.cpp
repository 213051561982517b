#include "KvParamString.h"

namespace orvo {
namespace config_toolkit {
namespace parameters {

KvParamString::KvParamString(const KvParamTemplateString &paramTemplate, QObject *parent)
    : KvParam(paramTemplate, parent), m_template(&paramTemplate)
{ }

} // namespace parameters
} // namespace config_toolkit
} // namespace orvo
