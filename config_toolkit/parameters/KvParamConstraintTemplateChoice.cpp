#include "KvParamConstraintTemplateChoice.h"

namespace orvo {
namespace config_toolkit {
namespace validation {

KvParamConstraintTemplateChoice::KvParamConstraintTemplateChoice(const QString &paramId,
                                                                 std::optional<int> severity,
                                                                 const QString &reason,
                                                                 const QString &valid,
                                                                 std::vector<QString> options)
    : KvParamConstraintTemplate(paramId, severity, reason, valid), m_options(std::move(options))
{ }

KvParamConstraintTemplateChoice::~KvParamConstraintTemplateChoice() = default;

} // namespace validation
} // namespace config_toolkit
} // namespace orvo
