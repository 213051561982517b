/*
 * Defines the language's value types and the conversions between them. convert dispatches on the
 * source item's kind to one of the target type's six fromX methods. A conversion the target cannot
 * do directly is chained through an intermediate type with via, for example a numeric text
 * reaching bool through int64 or float. Text values are classified again on each use, with a fast
 * path for short plain decimal integers. Failures become ERROR items made by the type manager, and
 * ERROR items pass through later steps unchanged. Float-to-integer narrowing goes through
 * range-checked helpers.
 */
#include "KvExprType.h"

#include "KvExprInline.h"
#include "KvExprTypeMgr.h"

#include <QObject>

#include <cmath>
#include <cstdio>
#include <limits>

namespace orvo {
namespace config_toolkit {
namespace expressions {

namespace {

// Both bounds are exact powers of two, so they are exactly representable as doubles and can serve
// as half-open cast limits.
constexpr double kTwoPow63 = 9223372036854775808.0;
constexpr double kTwoPow64 = 18446744073709551616.0;

// QString::trimmed, without its call for the usual text that has no blank at
// either end (texts are trimmed on every conversion).
QString trimmedText(const QString &text)
{
    // An empty text or one with no space at either end is returned as is.
    if (text.isEmpty() || (!text.front().isSpace() && !text.back().isSpace()))
        return text;
    return text.trimmed();
}

// Drops one trailing U or u (the unsigned suffix of integer texts).
QString withoutUnsignedSuffix(const QString &t)
{
    // Only one character is removed, so "12uu" becomes "12u", which still fails to parse as an
    // integer.
    if (t.endsWith(QLatin1Char('u')) || t.endsWith(QLatin1Char('U')))
        return t.left(t.size() - 1);
    return t;
}

} // namespace

namespace {

// Parameter values reach expressions as texts, so texts are classified on
// every use. A short plain decimal integer ("0", "-42", no leading zero, at
// most 18 digits) is an Integer for Qt's parsers too; it is recognised here
// without them.
bool isPlainDecimal(const QString &t)
{
    const int size = t.size();
    // Only a leading minus is taken; "+5" is rejected here and left to Qt's parsers.
    int i = size > 0 && t.at(0) == QLatin1Char('-') ? 1 : 0;
    const int digits = size - i;
    // Leading zeros are rejected because the base-0 parsers used later read "017" as octal 15;
    // "-0" passes, as a single digit, with value 0.
    if (digits < 1 || digits > 18 || (digits > 1 && t.at(i) == QLatin1Char('0')))
        return false;
    for (; i < size; ++i) {
        const ushort c = t.at(i).unicode();
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

// The value of a text that isPlainDecimal accepted.
qint64 plainDecimalValue(const QString &t)
{
    const bool negative = t.at(0) == QLatin1Char('-');
    quint64 v = 0;
    for (int i = negative ? 1 : 0; i < t.size(); ++i)
        v = v * 10 + (t.at(i).unicode() - '0');
    return negative ? -static_cast<qint64>(v) : static_cast<qint64>(v);
}

} // namespace

bool readPlainDecimal(const QString &text, qint64 *value) { return inl::plainDecimal(text, value); }

// The order decides ties. Plain decimals come first, then case-insensitive true/false, then an
// integer parse that beats a float parse. Examples: "0x1F" and "10u" are Integer, "1e3" and "2.5"
// are Float, and "" or "abc" are Other.
KvExprTextClass classifyText(const QString &text)
{
    const QString t = trimmedText(text);
    if (isPlainDecimal(t))
        return KvExprTextClass::Integer;
    if (inl::equalsIgnoreCase(t, "true") || inl::equalsIgnoreCase(t, "false"))
        return KvExprTextClass::BoolWord;
    bool isFloat = false;
    t.toDouble(&isFloat);
    const QString digits = withoutUnsignedSuffix(t);
    bool isInteger = false;
    digits.toLongLong(&isInteger, 0);
    if (!isInteger)
        digits.toULongLong(&isInteger, 0);
    if (isInteger)
        return KvExprTextClass::Integer;
    return isFloat ? KvExprTextClass::Float : KvExprTextClass::Other;
}

// Truncates toward zero inside [-2^63, 2^63); anything else, NaN included, yields the minimum. For
// example, -2.7 gives -2 and 1e19 gives -9223372036854775808.
qint64 floatToInt64(double value)
{
    // NaN fails both tests.
    if (value >= -kTwoPow63 && value < kTwoPow63)
        return static_cast<qint64>(value);
    return std::numeric_limits<qint64>::min();
}

// [2^63, 2^64) casts directly, and the signed range goes through qint64 and wraps. For example,
// 1e19 gives 10000000000000000000, -1.0 gives 18446744073709551615, and NaN or 1e30 give 2^63.
quint64 floatToUint64(double value)
{
    if (value >= kTwoPow63 && value < kTwoPow64)
        return static_cast<quint64>(value);
    if (value >= -kTwoPow63 && value < kTwoPow63)
        return static_cast<quint64>(static_cast<qint64>(value));
    return quint64(1) << 63;
}

// ---------------------------------------------------------------- base

KvExprType::KvExprType(const KvExprTypeMgr *typeMgr, const QString &name, KvExprKind kind)
    : m_typeMgr(typeMgr), m_name(name), m_kind(kind)
{ }

KvExprType::~KvExprType() = default;

// The switch picks the method by the source item's kind, and the called method belongs to the
// target type.
KvExprItem KvExprType::convert(const KvExprItem &item) const
{
    switch (item.type()->kind()) {
    case BOOL:
        return fromBool(item);
    case ENUM:
        return fromEnum(item);
    case ERROR:
        return item;
    case FLOAT:
        return fromFloat(item);
    case INT64:
        return fromInt64(item);
    case UINT64:
        return fromUint64(item);
    case STRING:
        return fromString(item);
    }
    // Reached only for a kind value that matches none of the cases above.
    return conversionError(item.value());
}

KvExprItem KvExprType::conversionError(const QVariant &value) const
{
    // The message shows the value's string form and this type's name, and becomes the value of an
    // ERROR item.
    return m_typeMgr->makeError(
        QObject::tr("Unable to convert \"%1\" to %2.").arg(value.toString(), m_name));
}

KvExprItem KvExprType::make(const QVariant &value) const
{
    return KvExprItem(this, value, KvExprItem::Unchecked());
}

KvExprItem KvExprType::make(bool value) const
{
    return KvExprItem(this, value, KvExprItem::Unchecked());
}

KvExprItem KvExprType::make(qint64 value) const
{
    return KvExprItem(this, value, KvExprItem::Unchecked());
}

KvExprItem KvExprType::make(quint64 value) const
{
    return KvExprItem(this, value, KvExprItem::Unchecked());
}

KvExprItem KvExprType::make(double value) const
{
    return KvExprItem(this, value, KvExprItem::Unchecked());
}

KvExprItem KvExprType::via(const KvExprType *via, const KvExprItem &item) const
{
    // If the first step yields an ERROR item, the second step's convert returns it unchanged, so
    // the first error is kept.
    return convert(via->convert(item));
}

std::ostream &operator<<(std::ostream &os, const KvExprType &type)
{
    return os << type.name().toStdString();
}

// ---------------------------------------------------------------- bool

KvExprTypeBool::KvExprTypeBool(const KvExprTypeMgr *typeMgr)
    : KvExprType(typeMgr, QStringLiteral("bool"), BOOL)
{ }

bool KvExprTypeBool::accepts(const QVariant &value) const
{
    return value.canConvert(QMetaType::Bool);
}

KvExprItem KvExprTypeBool::fromBool(const KvExprItem &item) const { return item; }

KvExprItem KvExprTypeBool::fromEnum(const KvExprItem &item) const
{
    bool ok = false;
    // Enum items hold an int; any nonzero value reads as true.
    const int v = item.value().toInt(&ok);
    if (!ok)
        return conversionError(item.value());
    return make(v != 0);
}

KvExprItem KvExprTypeBool::fromFloat(const KvExprItem &item) const
{
    bool ok = false;
    const double v = item.value().toDouble(&ok);
    if (!ok)
        return conversionError(item.value());
    // Magnitudes up to 1e-8 read as false: 5e-9 is false and 0.001 is true. NaN fails the
    // comparison and is false.
    return make(std::fabs(v) > 1e-8);
}

KvExprItem KvExprTypeBool::fromInt64(const KvExprItem &item) const
{
    bool ok = false;
    const qint64 v = item.value().toLongLong(&ok);
    if (!ok)
        return conversionError(item.value());
    return make(v != 0);
}

KvExprItem KvExprTypeBool::fromUint64(const KvExprItem &item) const
{
    bool ok = false;
    const quint64 v = item.value().toULongLong(&ok);
    if (!ok)
        return conversionError(item.value());
    return make(v != 0);
}

// True/false words are matched case-insensitively. Numeric texts go through float or int64, so "0"
// and "0x0" are false and "2.5" is true. Other texts are true when not empty. That test uses the
// untrimmed text, so a text of blanks is true.
KvExprItem KvExprTypeBool::fromString(const KvExprItem &item) const
{
    const QString text = item.value().toString();
    const QString t = trimmedText(text);
    switch (classifyText(t)) {
    case KvExprTextClass::BoolWord:
        return make(inl::equalsIgnoreCase(t, "true"));
    case KvExprTextClass::Float:
        return via(typeMgr()->floatType(), item);
    case KvExprTextClass::Integer:
        return via(typeMgr()->int64Type(), item);
    case KvExprTextClass::Other:
        break;
    }
    return make(!text.isEmpty());
}

// ---------------------------------------------------------------- enum

KvExprTypeEnum::KvExprTypeEnum(const KvExprTypeMgr *typeMgr, const QString &name,
                               const std::map<QString, int> &namesToValues)
    : KvExprType(typeMgr, name, ENUM), m_namesToValues(namesToValues)
{
    // Ascending name order: of two names sharing a number the last one wins.
    for (const auto &entry : m_namesToValues)
        m_valuesToNames[entry.second] = entry.first;
}

bool KvExprTypeEnum::accepts(const QVariant &value) const
{
    return value.canConvert(QMetaType::Int);
}

KvExprItem KvExprTypeEnum::fromBool(const KvExprItem &item) const
{
    return via(typeMgr()->int64Type(), item);
}

KvExprItem KvExprTypeEnum::fromEnum(const KvExprItem &item) const
{
    if (item.type() == this)
        return item;
    // An item of another enum type crosses through int64, so its number carries over, not its
    // name.
    return via(typeMgr()->int64Type(), item);
}

KvExprItem KvExprTypeEnum::fromFloat(const KvExprItem &item) const
{
    return via(typeMgr()->int64Type(), item);
}

// Any int is stored, whether or not an enumerator has that value; valueName then shows the number.
KvExprItem KvExprTypeEnum::fromInt64(const KvExprItem &item) const
{
    bool ok = false;
    const int v = item.value().toInt(&ok);
    if (!ok)
        return conversionError(item.value());
    return make(QVariant(v)); // enumerators are stored as int
}

KvExprItem KvExprTypeEnum::fromUint64(const KvExprItem &item) const
{
    return via(typeMgr()->int64Type(), item);
}

// Enumerator names are matched first, exactly and case-sensitively, on the trimmed text. Then
// "true" becomes 1 through bool and int64, and "2.7" becomes 2 through float and int64, which
// truncates.
KvExprItem KvExprTypeEnum::fromString(const KvExprItem &item) const
{
    const QString t = trimmedText(item.value().toString());
    const auto found = m_namesToValues.find(t);
    if (found != m_namesToValues.end())
        return make(QVariant(found->second));
    switch (classifyText(t)) {
    case KvExprTextClass::BoolWord:
        return via(typeMgr()->int64Type(), typeMgr()->boolType()->convert(item));
    case KvExprTextClass::Float:
        return via(typeMgr()->floatType(), item);
    case KvExprTextClass::Integer:
        return via(typeMgr()->int64Type(), item);
    case KvExprTextClass::Other:
        break;
    }
    return conversionError(item.value());
}

// Only items of this enum are looked up; foreign items and numbers without a name fall back to the
// value's text. When two names share a number, the name kept is the one the constructor stored
// last.
QString KvExprTypeEnum::valueName(const KvExprItem &item) const
{
    if (item.type() == this) {
        bool ok = false;
        const int v = item.value().toInt(&ok);
        if (ok) {
            const auto found = m_valuesToNames.find(v);
            if (found != m_valuesToNames.end())
                return found->second;
        }
    }
    return item.value().toString();
}

// ---------------------------------------------------------------- error

KvExprTypeError::KvExprTypeError(const KvExprTypeMgr *typeMgr)
    : KvExprType(typeMgr, QStringLiteral("error"), ERROR)
{ }

bool KvExprTypeError::accepts(const QVariant &value) const
{
    return value.canConvert(QMetaType::QString);
}

// Every non-string value becomes an error by first turning into its text, so int64 42 becomes an
// error with the message "42".
KvExprItem KvExprTypeError::fromBool(const KvExprItem &item) const
{
    return via(typeMgr()->stringType(), item);
}

KvExprItem KvExprTypeError::fromEnum(const KvExprItem &item) const
{
    return via(typeMgr()->stringType(), item);
}

KvExprItem KvExprTypeError::fromFloat(const KvExprItem &item) const
{
    return via(typeMgr()->stringType(), item);
}

KvExprItem KvExprTypeError::fromInt64(const KvExprItem &item) const
{
    return via(typeMgr()->stringType(), item);
}

KvExprItem KvExprTypeError::fromUint64(const KvExprItem &item) const
{
    return via(typeMgr()->stringType(), item);
}

KvExprItem KvExprTypeError::fromString(const KvExprItem &item) const
{
    // The text itself becomes the error message.
    return make(item.value().toString());
}

// ---------------------------------------------------------------- float

KvExprTypeFloat::KvExprTypeFloat(const KvExprTypeMgr *typeMgr)
    : KvExprType(typeMgr, QStringLiteral("float"), FLOAT)
{ }

bool KvExprTypeFloat::accepts(const QVariant &value) const
{
    return value.canConvert(QMetaType::Double);
}

KvExprItem KvExprTypeFloat::fromBool(const KvExprItem &item) const
{
    return make(item.value().toBool() ? 1.0 : 0.0);
}

KvExprItem KvExprTypeFloat::fromEnum(const KvExprItem &item) const
{
    bool ok = false;
    const int v = item.value().toInt(&ok);
    if (!ok)
        return conversionError(item.value());
    return make(double(v));
}

KvExprItem KvExprTypeFloat::fromFloat(const KvExprItem &item) const { return item; }

// qint64 values above 2^53 may round to the nearest double.
KvExprItem KvExprTypeFloat::fromInt64(const KvExprItem &item) const
{
    bool ok = false;
    const qint64 v = item.value().toLongLong(&ok);
    if (!ok)
        return conversionError(item.value());
    return make(double(v));
}

KvExprItem KvExprTypeFloat::fromUint64(const KvExprItem &item) const
{
    bool ok = false;
    const quint64 v = item.value().toULongLong(&ok);
    if (!ok)
        return conversionError(item.value());
    // Values above 2^53 may round, for example 2^53+1 becomes 9007199254740992.0.
    return make(double(v));
}

// Boolean words give 1.0 or 0.0 through bool, and integer texts go through int64.
KvExprItem KvExprTypeFloat::fromString(const KvExprItem &item) const
{
    const QString t = trimmedText(item.value().toString());
    switch (classifyText(t)) {
    case KvExprTextClass::BoolWord:
        return via(typeMgr()->boolType(), item);
    case KvExprTextClass::Float: {
        bool ok = false;
        const double v = t.toDouble(&ok);
        if (!ok)
            return conversionError(item.value());
        return make(v);
    }
    case KvExprTextClass::Integer:
        return via(typeMgr()->int64Type(), item);
    case KvExprTextClass::Other:
        break;
    }
    return conversionError(item.value());
}

// ---------------------------------------------------------------- int64

KvExprTypeInt64::KvExprTypeInt64(const KvExprTypeMgr *typeMgr)
    : KvExprType(typeMgr, QStringLiteral("int64"), INT64)
{ }

bool KvExprTypeInt64::accepts(const QVariant &value) const
{
    return value.canConvert(QMetaType::LongLong);
}

KvExprItem KvExprTypeInt64::fromBool(const KvExprItem &item) const
{
    return make(qint64(item.value().toBool() ? 1 : 0));
}

KvExprItem KvExprTypeInt64::fromEnum(const KvExprItem &item) const
{
    bool ok = false;
    const int v = item.value().toInt(&ok);
    if (!ok)
        return conversionError(item.value());
    return make(qint64(v));
}

// Narrowing goes through floatToInt64: 3.9 gives 3 and 1e30 gives the minimum qint64.
KvExprItem KvExprTypeInt64::fromFloat(const KvExprItem &item) const
{
    bool ok = false;
    const double v = item.value().toDouble(&ok);
    if (!ok)
        return conversionError(item.value());
    return make(floatToInt64(v));
}

KvExprItem KvExprTypeInt64::fromInt64(const KvExprItem &item) const { return item; }

KvExprItem KvExprTypeInt64::fromUint64(const KvExprItem &item) const
{
    bool ok = false;
    const quint64 v = item.value().toULongLong(&ok);
    if (!ok)
        return conversionError(item.value());
    // Values above the signed range wrap: 18446744073709551615 gives -1.
    return make(static_cast<qint64>(v));
}

// Plain decimals skip classification. Other integer texts try a signed base-0 parse first, so
// "0x1F" gives 31 and "017" gives 15. Texts with a u suffix, or above the signed range, then take
// the unsigned parse without the suffix, so "10u" gives 10. Float texts are truncated through
// float.
KvExprItem KvExprTypeInt64::fromString(const KvExprItem &item) const
{
    const QString t = trimmedText(item.value().toString());
    if (isPlainDecimal(t))
        return make(plainDecimalValue(t));
    switch (classifyText(t)) {
    case KvExprTextClass::BoolWord:
        return via(typeMgr()->boolType(), item);
    case KvExprTextClass::Float:
        return via(typeMgr()->floatType(), item);
    case KvExprTextClass::Integer: {
        bool ok = false;
        const qint64 v = t.toLongLong(&ok, 0);
        if (ok)
            return make(v);
        const quint64 u = withoutUnsignedSuffix(t).toULongLong(&ok, 0);
        if (ok)
            return make(static_cast<qint64>(u));
        break;
    }
    case KvExprTextClass::Other:
        break;
    }
    return conversionError(item.value());
}

// ---------------------------------------------------------------- uint64

KvExprTypeUint64::KvExprTypeUint64(const KvExprTypeMgr *typeMgr)
    : KvExprType(typeMgr, QStringLiteral("uint64"), UINT64)
{ }

bool KvExprTypeUint64::accepts(const QVariant &value) const
{
    return value.canConvert(QMetaType::ULongLong);
}

KvExprItem KvExprTypeUint64::fromBool(const KvExprItem &item) const
{
    return make(quint64(item.value().toBool() ? 1 : 0));
}

KvExprItem KvExprTypeUint64::fromEnum(const KvExprItem &item) const
{
    bool ok = false;
    const int v = item.value().toInt(&ok);
    if (!ok)
        return conversionError(item.value());
    // The int widens through qint64, so -1 gives 18446744073709551615.
    return make(static_cast<quint64>(static_cast<qint64>(v)));
}

KvExprItem KvExprTypeUint64::fromFloat(const KvExprItem &item) const
{
    bool ok = false;
    const double v = item.value().toDouble(&ok);
    if (!ok)
        return conversionError(item.value());
    return make(floatToUint64(v));
}

KvExprItem KvExprTypeUint64::fromInt64(const KvExprItem &item) const
{
    bool ok = false;
    const qint64 v = item.value().toLongLong(&ok);
    if (!ok)
        return conversionError(item.value());
    // Negative values wrap, for example -42 gives 2^64-42.
    return make(static_cast<quint64>(v));
}

KvExprItem KvExprTypeUint64::fromUint64(const KvExprItem &item) const { return item; }

KvExprItem KvExprTypeUint64::fromString(const KvExprItem &item) const
{
    const QString t = trimmedText(item.value().toString());
    // A negative plain decimal wraps: "-1" gives 18446744073709551615.
    if (isPlainDecimal(t))
        return make(static_cast<quint64>(plainDecimalValue(t)));
    switch (classifyText(t)) {
    case KvExprTextClass::BoolWord:
        return via(typeMgr()->boolType(), item);
    case KvExprTextClass::Float:
        return via(typeMgr()->floatType(), item);
    case KvExprTextClass::Integer: {
        const QString digits = withoutUnsignedSuffix(t);
        bool ok = false;
        // The unsigned parse comes first, so "0xFFFFFFFFFFFFFFFF" keeps its full value. The signed
        // parse is tried only if it fails, and its result is reinterpreted.
        const quint64 u = digits.toULongLong(&ok, 0);
        if (ok)
            return make(u);
        const qint64 v = digits.toLongLong(&ok, 0);
        if (ok)
            return make(static_cast<quint64>(v));
        break;
    }
    case KvExprTextClass::Other:
        break;
    }
    return conversionError(item.value());
}

// ---------------------------------------------------------------- string

KvExprTypeString::KvExprTypeString(const KvExprTypeMgr *typeMgr)
    : KvExprType(typeMgr, QStringLiteral("string"), STRING)
{ }

bool KvExprTypeString::accepts(const QVariant &value) const
{
    return value.canConvert(QMetaType::QString);
}

KvExprItem KvExprTypeString::fromBool(const KvExprItem &item) const
{
    return make(item.value().toBool() ? QStringLiteral("true") : QStringLiteral("false"));
}

KvExprItem KvExprTypeString::fromEnum(const KvExprItem &item) const
{
    // Enum items show their enumerator name; other items show their value's text.
    if (const auto *e = dynamic_cast<const KvExprTypeEnum *>(item.type()))
        return make(e->valueName(item));
    return make(item.value().toString());
}

KvExprItem KvExprTypeString::fromFloat(const KvExprItem &item) const
{
    bool ok = false;
    const double v = item.value().toDouble(&ok);
    // A value that does not read as a double keeps its text.
    if (!ok)
        return make(item.value().toString());
    // "%.12f" of the largest double needs 309 digits plus sign, point and 12.
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.12f", v);
    QString text = QString::fromLatin1(buffer);
    // Trailing zeros and a bare point are removed. For example, 2.5 gives "2.500000000000", then
    // "2.5"; 3.0 gives "3"; 1e-13 gives "0.000000000000", then "0.", then "0".
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return make(text);
}

KvExprItem KvExprTypeString::fromInt64(const KvExprItem &item) const
{
    return make(item.value().toString());
}

KvExprItem KvExprTypeString::fromUint64(const KvExprItem &item) const
{
    return make(item.value().toString());
}

KvExprItem KvExprTypeString::fromString(const KvExprItem &item) const { return item; }

} // namespace expressions
} // namespace config_toolkit
} // namespace orvo
