#pragma once

#include "KvParamEvaluationResultObj.h"

#include "config_toolkit/expressions/IKvExprContext.h"
#include "config_toolkit/fitter/fitlib/KvFitChipLocation.h"
#include "config_toolkit/personalities/KvPersonality.h"

#include <QSet>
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
// personality itself: its instance name (INST_NAME), its parameters by id,
// the option values of its choice parameters as bare words, and functions
// over its location levels, mux arms, signals and connections.
class KvExprContextPersonality : public expressions::IKvExprContext
{
public:
    using InstanceName = std::function<QString()>;
    using ParameterResult = std::function<KvParamEvaluationResultObj(const parameters::KvParam *)>;

    // The parameter table belongs to the personality and must outlive the
    // context. The option values are read here, once: a context lives as
    // long as its chain, and the evaluator builds a new chain when the
    // personality changes.
    KvExprContextPersonality(const fitter::fitlib::KvFitChipLocation &location,
                             const personalities::KvPersonality::ParamTable &parameters,
                             InstanceName instanceName, ParameterResult parameterResult);
    ~KvExprContextPersonality() override;

    std::optional<expressions::KvExprItem>
    lookupIdentifier(const expressions::KvExprTypeMgr &typeMgr, const QString &name) override;
    // Throws KvExprException for a wrong argument count or an argument that
    // does not convert; every other failure is an ERROR value.
    std::optional<expressions::KvExprItem>
    callFunction(const expressions::KvExprTypeMgr &typeMgr, const QString &name,
                 const std::vector<expressions::KvExprItem> &args) override;

private:
    const parameters::KvParam *findParameter(const QString &id) const;
    expressions::KvExprItem parameterValue(const expressions::KvExprTypeMgr &typeMgr,
                                           const parameters::KvParam &parameter) const;
    expressions::KvExprItem paramValueById(const expressions::KvExprTypeMgr &typeMgr,
                                           const QString &id) const;
    expressions::KvExprItem displayName(const expressions::KvExprTypeMgr &typeMgr,
                                        const QString &id) const;
    expressions::KvExprItem instNumber(const expressions::KvExprTypeMgr &typeMgr,
                                       const QString &levelName) const;
    expressions::KvExprItem blockType(const expressions::KvExprTypeMgr &typeMgr,
                                      qint64 level) const;
    expressions::KvExprItem muxArmSignal(const expressions::KvExprTypeMgr &typeMgr,
                                         const QString &muxId, qint64 arm) const;
    static expressions::KvExprItem blockFromSignalValue(const expressions::KvExprTypeMgr &typeMgr,
                                                        const QString &signalList);
    expressions::KvExprItem hasVisibleOption(const expressions::KvExprTypeMgr &typeMgr,
                                             const QString &id) const;
    expressions::KvExprItem hasConnection(const expressions::KvExprTypeMgr &typeMgr,
                                          const QString &signal, qint64 index) const;

    fitter::fitlib::KvFitChipLocation m_location;
    const personalities::KvPersonality::ParamTable *m_parameters;
    QSet<QString> m_optionValues;
    InstanceName m_instanceName;
    ParameterResult m_parameterResult;
};

} // namespace eval
} // namespace config_hw
} // namespace config_toolkit
} // namespace orvo
