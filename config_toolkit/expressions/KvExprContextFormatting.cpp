#include "KvExprContextFormatting.h"

#include "KvExprException.h"
#include "KvExprInline.h"
#include "KvExprOperators.h"
#include "KvExprType.h"
#include "KvExprTypeMgr.h"

#include <QObject>

#include <cmath>

namespace orvo {
namespace config_toolkit {
namespace expressions {

namespace {

// The low 32 bits of a value read as a 64-bit integer.
int low32(qint64 v)
{
    return static_cast<qint32>(static_cast<quint32>(static_cast<quint64>(v) & 0xffffffffu));
}

// Double to int for counts derived from logarithms: non-finite values (a
// frequency or tolerance of 0 or less) and values past the int range are
// clamped instead of converted, which would be undefined.
int clampedInt(double v, int fallback)
{
    if (!std::isfinite(v))
        return fallback;
    if (v > 1e6)
        return 1000000;
    if (v < -1e6)
        return -1000000;
    return static_cast<int>(v);
}

// More decimals than a double can carry only pad with zeros; the cap keeps a
// hostile digit count from allocating without bound.
constexpr int kMaxDecimals = 350;

} // namespace

QString formatSignificant(double value, int digits)
{
    const double limit = std::pow(10.0, double(digits) - 1.0);
    QString text;
    if (value > limit) {
        text = QString::number(floatToInt64(std::trunc(value)));
    } else {
        int decimals = std::abs(clampedInt(std::trunc(std::log10(value) - digits + 1e-8), 0));
        if (decimals > kMaxDecimals)
            decimals = kMaxDecimals;
        text = QString::number(value, 'f', decimals);
    }
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return text;
}

std::optional<KvExprItem> KvExprContextFormatting::lookupIdentifier(const KvExprTypeMgr &,
                                                                    const QString &)
{
    return std::nullopt;
}

std::optional<KvExprItem> KvExprContextFormatting::callFunction(const KvExprTypeMgr &typeMgr,
                                                                const QString &name,
                                                                const std::vector<KvExprItem> &args)
{
    // Names compared inline: the chain asks this context for every function
    // name that the contexts before it do not own.
    if (inl::equalsAscii(name, "toLower")) {
        checkArgumentCount(name, args, 1);
        return KvExprItem(
            typeMgr.stringType(),
            convertArgument(args[0], typeMgr.stringType()).value().toString().toLower());
    }
    if (inl::equalsAscii(name, "toUpper")) {
        checkArgumentCount(name, args, 1);
        return KvExprItem(
            typeMgr.stringType(),
            convertArgument(args[0], typeMgr.stringType()).value().toString().toUpper());
    }
    if (inl::equalsAscii(name, "padLeft"))
        return pad(typeMgr, name, true, args);
    if (inl::equalsAscii(name, "padRight"))
        return pad(typeMgr, name, false, args);
    if (inl::equalsAscii(name, "formatFrequency"))
        return formatFrequency(typeMgr, name, args);
    return std::nullopt;
}

KvExprItem KvExprContextFormatting::pad(const KvExprTypeMgr &typeMgr, const QString &name,
                                        bool atFront, const std::vector<KvExprItem> &args)
{
    if (args.size() != 3)
        throw KvExprException(QObject::tr("Function \"%1\" requires 3 arguments").arg(name));
    QString text = args[0].readString(name);
    const int width = low32(args[1].readInt64(name));
    const QString padText = args[2].readString(name);
    // A width from an expression must not allocate without bound.
    if (width > kMaxPadWidth)
        return typeMgr.makeError(QObject::tr("Function \"%1\": width %2 exceeds the limit of %3")
                                     .arg(name)
                                     .arg(width)
                                     .arg(kMaxPadWidth));
    // No pad character in an empty pad text: the text stays as it is.
    if (padText.isEmpty() || text.size() >= width)
        return KvExprItem(typeMgr.stringType(), text);
    const QString fill(width - text.size(), padText.at(0));
    return KvExprItem(typeMgr.stringType(), atFront ? fill + text : text + fill);
}

KvExprItem KvExprContextFormatting::formatFrequency(const KvExprTypeMgr &typeMgr,
                                                    const QString &name,
                                                    const std::vector<KvExprItem> &args)
{
    if (args.size() < 2 || args.size() > 4)
        throw KvExprException(QObject::tr("Function \"%1\" requires 2-4 arguments").arg(name));
    double frequency = args[0].readFloat(name);
    const double tolerance = args[1].readFloat(name);
    const int frequencyDigits = args.size() > 2
        ? low32(args[2].readInt64(name))
        : clampedInt(std::trunc(std::ceil(std::log10(100.0 / tolerance) - 1e-8) + 2), 2);
    const int toleranceDigits = args.size() > 3 ? low32(args[3].readInt64(name)) : 2;
    QString unit;
    if (frequency >= 1000000) {
        frequency /= 1000000;
        unit = QStringLiteral("MHz");
    } else if (frequency >= 1000) {
        frequency /= 1000;
        unit = QStringLiteral("kHz");
    } else {
        unit = QStringLiteral("Hz");
    }
    return KvExprItem(typeMgr.stringType(),
                      QString::fromUtf8("%1 %2 \xc2\xb1 %3%")
                          .arg(formatSignificant(frequency, frequencyDigits), unit,
                               formatSignificant(tolerance, toleranceDigits)));
}

} // namespace expressions
} // namespace config_toolkit
} // namespace orvo
