/*
 * Holds a range template's minimum, maximum and resolution texts and creates its parameter object.
 */
#include "KvParamTemplateRange.h"

#include "KvParamRange.h"

namespace orvo {
namespace config_toolkit {
namespace parameters {

// The bounds are stored as given; this constructor neither parses them as numbers nor compares the
// minimum with the maximum.
KvParamTemplateRange::KvParamTemplateRange(const QString &id, const QString &name,
                                           const QString &group, const QString &desc,
                                           const QString &defaultValue, const QString &visible,
                                           const QString &editable, const QString &inSummary,
                                           const QString &min, const QString &max,
                                           const QString &resolution)
    : KvParamTemplate(id, name, group, desc, defaultValue, visible, editable, inSummary),
      m_min(min), m_max(max), m_resolution(resolution)
{ }

// Each call yields a separate parameter owned by the caller.
std::unique_ptr<KvParam> KvParamTemplateRange::createParam() const
{
    return std::make_unique<KvParamRange>(*this);
}

} // namespace parameters
} // namespace config_toolkit
} // namespace orvo
