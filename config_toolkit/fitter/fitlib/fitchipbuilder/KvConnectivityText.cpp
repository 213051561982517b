/*
 * Evaluates the texts of an IP connectivity description for one instance. The instance indices are
 * first substituted as plain numbers. The expression marks are then evaluated in the given context
 * chain, and the result is read as text, a 64-bit integer, a condition, a bounded count or a list
 * of bus names. Counts and bus-range expansions are capped at kMaxConnectivityRepeat, so a
 * malformed text cannot make the callers allocate without bound.
 */
#include "KvConnectivityText.h"

#include "KvFitChipBuilderException.h"

#include "config_toolkit/KvResultOrError.h"
#include "config_toolkit/expressions/KvExprEval.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace orvo {
namespace config_toolkit {
namespace fitter {
namespace fitlib {

using expressions::IKvExprContext;
using expressions::KvExprEval;
using expressions::KvExprItem;
using fitchipbuilder::KvFitChipBuilderException;

namespace {

QString trConnectivityText(const char *text)
{
    return QCoreApplication::translate("KvConnectivityText", text);
}

using fitchipbuilder::valueOrThrow;

const QRegularExpression &busRangePattern()
{
    // Matches one whole item name[a:b] with decimal bounds, such as data[7:0]; anything else is
    // kept as a plain name.
    static const QRegularExpression pattern(QStringLiteral("^([_a-zA-Z0-9]+)\\[(\\d+):(\\d+)\\]$"));
    return pattern;
}

} // namespace

QString replaceByNumber(const QString &text, const QString &key, int number)
{
    QString result = text;
    return result.replace(key, QString::number(number), Qt::CaseSensitive);
}

QString substituteInstanceIndices(const QString &text, const KvInstanceIndexList &indices)
{
    QString result = text;
    // The indexed form first, so that $idx{1} is not read as $idx and "{1}";
    // $inst before $idx for the same reason.
    int k = 0;
    for (int index : indices) {
        // For indices {3, 1}, $idx{0} becomes 3 and $idx{1} becomes 1; then $inst becomes 1 and
        // $idx becomes 3.
        result = replaceByNumber(result, QStringLiteral("$idx{%1}").arg(k), index);
        ++k;
    }
    // The list has no indexing, so the second entry is reached by stepping one past the first.
    const int inst = indices.size() >= 2 ? *std::next(indices.begin()) : -1;
    result = replaceByNumber(result, QStringLiteral("$inst"), inst);
    const int idx = indices.empty() ? -1 : indices.front();
    return replaceByNumber(result, QStringLiteral("$idx"), idx);
}

QString evaluateConnectivityText(IKvExprContext &chain, const KvInstanceIndexList &indices,
                                 const QString &text)
{
    const QString t = substituteInstanceIndices(text, indices);
    return valueOrThrow(KvExprEval::substituteExpressions(chain, t));
}

qint64 evaluateConnectivityInt(IKvExprContext &chain, const KvInstanceIndexList &indices,
                               const QString &text)
{
    const QString t = substituteInstanceIndices(text, indices);
    const KvExprItem value = KvExprEval::evaluateAs(chain, t, expressions::INT64);
    // On an error the item's value carries the error text, which becomes the exception's message.
    if (value.isError())
        throw KvFitChipBuilderException(KvError(value.value().toString()));
    return value.value().toLongLong();
}

bool evaluateConnectivityBool(IKvExprContext &chain, const KvInstanceIndexList &indices,
                              const QString &text)
{
    const QString t = substituteInstanceIndices(text, indices);
    return valueOrThrow(KvExprEval::evaluateCondition(chain, t));
}

int evaluateConnectivityCount(IKvExprContext &chain, const KvInstanceIndexList &indices,
                              const QString &text)
{
    const qint64 value = evaluateConnectivityInt(chain, indices, text);
    // Only the upper bound is checked. 70000 throws, while 0 and negative values pass, and
    // anything below the int range is returned as its minimum.
    if (value > kMaxConnectivityRepeat)
        throw KvFitChipBuilderException(KvError(
            trConnectivityText("The count or width '%1' is %2, more than the limit of %3.")
                .arg(text, QString::number(value), QString::number(kMaxConnectivityRepeat))));
    return int(std::max<qint64>(value, std::numeric_limits<int>::min()));
}

std::vector<QString> expandBusNames(IKvExprContext &chain, const KvInstanceIndexList &indices,
                                    const QString &text)
{
    const QString t = evaluateConnectivityText(chain, indices, text);
    std::vector<QString> names;
    // Empty parts are kept, so "a,,b" yields an empty name between a and b, and an empty text
    // yields one empty name.
    for (const QString &rawPart : t.split(QLatin1Char(','), Qt::KeepEmptyParts)) {
        const QString part = rawPart.trimmed();
        const QRegularExpressionMatch match = busRangePattern().match(part);
        if (!match.hasMatch()) {
            names.push_back(part);
            continue;
        }
        const QString name = match.captured(1);
        // Out of the int range a bound reads as 0, as device data has always
        // been read; the loop runs in 64 bits, so a bound at the int maximum
        // ends it all the same.
        const qint64 a = match.capturedRef(2).toInt();
        const qint64 b = match.capturedRef(3).toInt();
        const qint64 low = std::min(a, b);
        const qint64 high = std::max(a, b);
        // The limit counts the names already collected, so all the ranges of one text together
        // stay within it. a[0:65535] alone fits exactly, and any later range then throws.
        if (high - low + 1 > kMaxConnectivityRepeat - qint64(names.size()))
            throw KvFitChipBuilderException(
                KvError(trConnectivityText("The bus range '%1' of '%2' expands to more than %3 names.")
                            .arg(part, text, QString::number(kMaxConnectivityRepeat))));
        for (qint64 i = low; i <= high; ++i)
            names.push_back(QStringLiteral("%1[%2]").arg(name).arg(i));
    }
    return names;
}

} // namespace fitlib
} // namespace fitter
} // namespace config_toolkit
} // namespace orvo
