#pragma once

#include "KvConnectionHelper.h"
#include "KvParam.h"
#include "KvParamMuxArm.h"
#include "KvParamTemplateMux.h"

#include "config_toolkit/fitter/fitlib/KvFitChipLocation.h"

#include <memory>
#include <unordered_set>
#include <vector>

namespace orvo {
namespace config_toolkit {
namespace parameters {

using KvFitChipLocationSet =
    std::unordered_set<fitter::fitlib::KvFitChipLocation, fitter::fitlib::KvFitChipLocationHash>;

// A multiplexer of a personality's block: common ports that belong to the
// block and arms, each connectable to device ports. The mux has no value of
// its own; the arms hold the connections (KvParamMuxArm) and share one
// option table: the ports that every common port can reach.
class KvParamMux : public KvParam
{
    Q_OBJECT
public:
    explicit KvParamMux(const KvParamTemplateMux &paramTemplate, QObject *parent = nullptr);
    ~KvParamMux() override;

    KvParamType type() const override { return KvParamType::MUX; }
    // Always empty: the arms hold the values.
    QString value() const override;
    std::vector<std::shared_ptr<validation::KvConstraintBase>> constraints() const override;
    // Refused: values are set per arm.
    KvError setValue(const QString &text) override;
    KvError setValueChecked(const QString &text) override;
    // The problems of every arm, in arm order, each under the arm's reference.
    std::vector<KvParamValueError> valueErrors() const override;
    const KvParamTemplateMux &paramTemplate() const override;

    // Arm i is at position i; the arms stay owned by the mux.
    const std::vector<std::unique_ptr<KvParamMuxArm>> &arms() const { return m_arms; }
    // The options shared by all arms: the candidates the common ports share,
    // the unsupported ones hidden, and every connected port that is no
    // candidate added hidden.
    KvParamOptions armOptions(bool withUsage) const;
    // The common ports that resolve, keyed by location text.
    KvFitChipLocationSet possibleConnections() const;

    bool requirePreferred() const { return m_requirePreferred; }

public slots:
    void armModified();

private:
    const KvParamTemplateMux *m_template;
    std::vector<std::unique_ptr<KvParamMuxArm>> m_arms;
    bool m_requirePreferred = false;
    std::unique_ptr<KvConnectionHelper> m_connections;
};

// Sets the first arm that must be connected and has exactly one option
// available to that option, whatever it is connected to now; true when that
// succeeded, false when no such arm exists.
bool applySingleMuxArmChoice(KvParamMux &mux);

} // namespace parameters
} // namespace config_toolkit
} // namespace orvo
