#pragma once

#include "KvParamConstraintTemplate.h"

#include <QString>

#include <vector>

namespace orvo {
namespace config_toolkit {
namespace validation {

// The parameter must take one of a list of values ("Choice"); an option may
// be an expression, evaluated when the constraint is made.
class KvParamConstraintTemplateChoice : public KvParamConstraintTemplate
{
public:
    KvParamConstraintTemplateChoice(const QString &paramId, std::optional<int> severity,
                                    const QString &reason, const QString &valid,
                                    std::vector<QString> options);
    ~KvParamConstraintTemplateChoice() override;

    // Every option is tried; when any fails, the last failure is the result.
    KvResultOrError<std::unique_ptr<KvConstraintBase>>
    instantiate(const QString &deviceId, const QString &targetLocation,
                const parameters::KvExprCallback &eval) const override;

    const std::vector<QString> &options() const { return m_options; }

private:
    std::vector<QString> m_options;
};

} // namespace validation
} // namespace config_toolkit
} // namespace orvo
