#pragma once

#include "KvParam.h"
#include "KvParamTemplateRange.h"

#include "config_toolkit/KvResultOrError.h"

namespace orvo {
namespace config_toolkit {
namespace parameters {

// A number within [minimum, maximum], stored as text snapped to the
// resolution. Values out of range or no number at all are stored as given
// and reported by valueErrors.
class KvParamRange : public KvParam
{
    Q_OBJECT
public:
    explicit KvParamRange(const KvParamTemplateRange &paramTemplate, QObject *parent = nullptr);
    KvParamType type() const override { return KvParamType::RANGE; }
    std::vector<KvParamValueError> valueErrors() const override;
    const KvParamTemplateRange &paramTemplate() const override { return *m_template; }
    // Snaps a number to the resolution; keeps the caller's spelling (0x10)
    // when the snapped value is the same whole number.
    void assignValue(const QString &text) override;

    // A whole number in C notation ("#" standing for "0x"), else a decimal.
    KvResultOrError<double> parseNumber(const QString &text) const;
    KvError checkRange(const QString &text) const;
    // The decimals values are shown with: those of a literal resolution,
    // else enough for the evaluated one.
    int decimals() const;

    double minimum() const { return m_minimum; }
    double maximum() const { return m_maximum; }
    double resolution() const { return m_resolution; }

private:
    bool hasUsableResolution() const;

    const KvParamTemplateRange *m_template;
    double m_minimum = 0;
    double m_maximum = 0;
    double m_resolution = 0;
};

} // namespace parameters
} // namespace config_toolkit
} // namespace orvo
