#pragma once

#include "KvConnectionHelper.h"
#include "KvParamChoice.h"
#include "KvParamTemplateSignal.h"

#include "config_toolkit/KvResultOrError.h"
#include "config_toolkit/fitter/fitlib/KvFitChipLocation.h"

#include <memory>
#include <utility>
#include <vector>

namespace orvo {
namespace config_toolkit {
namespace parameters {

// A signal of a personality's block: a choice among the device ports its
// port can be connected to. The value is never stored here: it is the
// design's connectivity of the port, read and written through the design
// context, joined by ";".
class KvParamSignal : public KvParamChoice
{
    Q_OBJECT
public:
    explicit KvParamSignal(const KvParamTemplateSignal &paramTemplate, QObject *parent = nullptr);
    ~KvParamSignal() override;

    KvParamType type() const override { return KvParamType::SIGNAL; }
    QString value() const override;
    std::vector<std::shared_ptr<validation::KvConstraintBase>> constraints() const override;
    // Accepts any list (its problems show in valueErrors); the same ports in
    // the same order are no change.
    KvError setValue(const QString &text) override;
    // Drops the items that are no longer offered, then setValue.
    KvError setValueChecked(const QString &text) override;
    const KvParamTemplateSignal &paramTemplate() const override;
    KvParamOptions options() const override;
    // Only when both the template and the port allow several connections.
    bool isMultiSelect() const override;
    KvParamValueCheck validateValue(const QString &text) const override;
    KvError noValidValueError() const override;

    // The signal's port, resolved by the design context.
    KvResultOrError<fitter::fitlib::KvFitChipLocation> signalLocation() const;
    // Connects an unconnected signal that must be connected when exactly one
    // port is offered; true when it did.
    bool autoConnectSingleOption();
    // The (port, display name) pairs of the offered ports in the value.
    std::vector<std::pair<QString, QString>> connectedOptionDetails(const QString &value) const;

    bool canBeEmpty() const { return m_canBeEmpty; }
    bool requirePreferred() const { return m_requirePreferred; }

private:
    QStringList currentConnections() const;
    const KvConnectionOptions &connectionOptions() const;

    const KvParamTemplateSignal *m_template;
    std::unique_ptr<KvConnectionHelper> m_connections;
    bool m_requirePreferred = false;
    bool m_canBeEmpty = false;
};

} // namespace parameters
} // namespace config_toolkit
} // namespace orvo
