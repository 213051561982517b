#pragma once

#include "KvParamEvaluationResultObj.h"

#include "config_toolkit/expressions/IKvExprContext.h"
#include "config_toolkit/fitter/fitlib/KvFitChipLocation.h"
#include "config_toolkit/personalities/KvPersonality.h"

#include <QString>

#include <functional>

namespace orvo {
namespace config_toolkit {
namespace parameters {
class KvParam;
}
namespace config_hw {
namespace eval {

// The context through which a personality's expressions refer to the
// personality itself. For now it answers the identifier INST_NAME (the
// personality's identifier name) and nothing else; the personality's
// parameters, options and locations join it with the template files.
class KvExprContextPersonality : public expressions::IKvExprContext
{
public:
    using InstanceName = std::function<QString()>;
    using ParameterResult = std::function<KvParamEvaluationResultObj(const parameters::KvParam *)>;

    // The parameter table belongs to the personality and must outlive the
    // context.
    KvExprContextPersonality(const fitter::fitlib::KvFitChipLocation &location,
                             const personalities::KvPersonality::ParamTable &parameters,
                             InstanceName instanceName, ParameterResult parameterResult);
    ~KvExprContextPersonality() override;

    std::optional<expressions::KvExprItem>
    lookupIdentifier(const expressions::KvExprTypeMgr &typeMgr, const QString &name) override;
    std::optional<expressions::KvExprItem>
    callFunction(const expressions::KvExprTypeMgr &typeMgr, const QString &name,
                 const std::vector<expressions::KvExprItem> &args) override;

private:
    fitter::fitlib::KvFitChipLocation m_location;
    [[maybe_unused]] const personalities::KvPersonality::ParamTable *m_parameters;
    InstanceName m_instanceName;
    ParameterResult m_parameterResult;
};

} // namespace eval
} // namespace config_hw
} // namespace config_toolkit
} // namespace orvo
