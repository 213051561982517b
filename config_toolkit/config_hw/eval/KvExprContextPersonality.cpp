#include "KvExprContextPersonality.h"

#include "config_toolkit/expressions/KvExprTypeMgr.h"

#include <utility>

namespace orvo {
namespace config_toolkit {
namespace config_hw {
namespace eval {

using expressions::KvExprItem;

KvExprContextPersonality::KvExprContextPersonality(
    const fitter::fitlib::KvFitChipLocation &location,
    const personalities::KvPersonality::ParamTable &parameters, InstanceName instanceName,
    ParameterResult parameterResult)
    : m_location(location), m_parameters(&parameters), m_instanceName(std::move(instanceName)),
      m_parameterResult(std::move(parameterResult))
{ }

KvExprContextPersonality::~KvExprContextPersonality() = default;

std::optional<KvExprItem>
KvExprContextPersonality::lookupIdentifier(const expressions::KvExprTypeMgr &typeMgr,
                                           const QString &name)
{
    if (name != QLatin1String("INST_NAME"))
        return std::nullopt;
    const QString instanceName = m_instanceName ? m_instanceName() : QString();
    return KvExprItem(typeMgr.stringType(), QVariant(instanceName), KvExprItem::Unchecked());
}

std::optional<KvExprItem> KvExprContextPersonality::callFunction(const expressions::KvExprTypeMgr &,
                                                                 const QString &,
                                                                 const std::vector<KvExprItem> &)
{
    return std::nullopt;
}

} // namespace eval
} // namespace config_hw
} // namespace config_toolkit
} // namespace orvo
