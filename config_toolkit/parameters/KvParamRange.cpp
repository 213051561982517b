#include "KvParamRange.h"

#include <cmath>

namespace orvo {
namespace config_toolkit {
namespace parameters {

namespace {

QString withHexPrefix(const QString &text)
{
    return text.startsWith(QLatin1Char('#')) ? QLatin1String("0x") + text.mid(1) : text;
}

} // namespace

KvParamRange::KvParamRange(const KvParamTemplateRange &paramTemplate, QObject *parent)
    : KvParam(paramTemplate, parent), m_template(&paramTemplate)
{
    // Front insertions: a pass runs resolution, maximum, minimum before the
    // common texts, so an expression default is snapped to this pass's bounds.
    const auto takeNumber = [this](const QString &text, double *member) {
        if (hasExpressionMark(text)) {
            *member = 0;
            addEvaluation(numberEvaluation(text, member), true);
        } else {
            *member = text.toDouble();
        }
    };
    takeNumber(paramTemplate.min(), &m_minimum);
    takeNumber(paramTemplate.max(), &m_maximum);
    takeNumber(paramTemplate.resolution(), &m_resolution);
}

bool KvParamRange::hasUsableResolution() const
{
    return std::isfinite(m_resolution) && m_resolution > 0;
}

void KvParamRange::assignValue(const QString &text)
{
    const QString given = withHexPrefix(text);
    const KvResultOrError<double> number = parseNumber(given);
    if (number.error().isError() || !hasUsableResolution()) {
        // Without a usable resolution there is nothing to snap to.
        KvParam::assignValue(given);
        return;
    }
    const double steps = std::round(number.value() / m_resolution);
    if (!std::isfinite(steps)) {
        KvParam::assignValue(given);
        return;
    }
    const QString snapped = QString::number(steps * m_resolution, 'f', decimals());
    bool givenIsWhole = false;
    bool snappedIsWhole = false;
    const qlonglong givenWhole = given.toLongLong(&givenIsWhole, 0);
    const qlonglong snappedWhole = snapped.toLongLong(&snappedIsWhole, 0);
    KvParam::assignValue(givenIsWhole && snappedIsWhole && givenWhole == snappedWhole ? given
                                                                                      : snapped);
}

KvResultOrError<double> KvParamRange::parseNumber(const QString &text) const
{
    if (text.isEmpty())
        return KvError(-1, tr("Parameter value must not be empty."));
    const QString number = withHexPrefix(text);
    bool ok = false;
    const qlonglong whole = number.toLongLong(&ok, 0);
    if (ok)
        return static_cast<double>(whole);
    // A leading zero without a point asked for an octal number that is none
    // (08); reading it as a decimal would hide the mistake.
    if (!(number.startsWith(QLatin1Char('0')) && !number.contains(QLatin1Char('.')))) {
        const double value = number.toDouble(&ok);
        if (ok)
            return value;
    }
    return KvError(-1, tr("'%1' is not a valid number.").arg(number));
}

int KvParamRange::decimals() const
{
    if (!hasUsableResolution())
        return 0;
    const QString &text = m_template->resolution();
    if (!hasExpressionMark(text)) {
        const int point = text.lastIndexOf(QLatin1Char('.'));
        return point < 0 ? 0 : text.size() - point - 1;
    }
    if (m_resolution >= 1)
        return 0;
    const double needed = std::ceil(std::log10(1 / m_resolution));
    // A resolution below the smallest normal double has no finite inverse;
    // no double shows more than this many decimals anyway.
    constexpr int mostDecimals = 330;
    return std::isfinite(needed) ? static_cast<int>(std::min<double>(needed, mostDecimals))
                                 : mostDecimals;
}

KvError KvParamRange::checkRange(const QString &text) const
{
    const KvResultOrError<double> number = parseNumber(text);
    if (number.error().isError())
        return number.error();
    const int places = decimals();
    const double tolerance = std::pow(0.1, places + 1);
    const double value = number.value();
    if (m_minimum - tolerance < value && value < m_maximum + tolerance)
        return KvError::success();
    return KvError(-1,
                   tr("'%1' is not within the legal range of [%2-%3] for parameter '%4'")
                       .arg(text, QString::number(m_minimum, 'f', places),
                            QString::number(m_maximum, 'f', places), displayName()));
}

std::vector<KvParamValueError> KvParamRange::valueErrors() const
{
    const KvError error = checkRange(value());
    if (!error.isError())
        return {};
    return { KvParamValueError { error, id(), {} } };
}

} // namespace parameters
} // namespace config_toolkit
} // namespace orvo
