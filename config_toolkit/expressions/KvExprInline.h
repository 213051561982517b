#pragma once

// Inline readers shared by the sources of the expression library (not part
// of its interface). A cached evaluation is a tree walk over a handful of
// items, so reading a QVariant or comparing a short name through an
// out-of-line Qt call is a visible share of it; these give the same answers
// without the calls, for the forms values have almost every time.

#include <QString>
#include <QVariant>

#include <cstddef>

namespace orvo {
namespace config_toolkit {
namespace expressions {
namespace inl {

// The Qt type stored in a variant (QVariant::userType).
inline int storedType(const QVariant &value) { return int(value.data_ptr().type); }

// The stored object of a variant (QVariant::constData).
inline const void *storedData(const QVariant &value)
{
    const QVariant::Private &d = value.data_ptr();
    return d.is_shared ? d.data.shared->ptr : static_cast<const void *>(&d.data.c);
}

// The text of a variant that stores a QString, without copying it.
inline const QString *storedText(const QVariant &value)
{
    return storedType(value) == QMetaType::QString ? static_cast<const QString *>(storedData(value))
                                                   : nullptr;
}

// Exact, case-sensitive equality with an ASCII literal (QString ==
// QLatin1String).
template<std::size_t N>
inline bool equalsAscii(const QString &text, const char (&ascii)[N])
{
    if (text.size() != int(N - 1))
        return false;
    const QChar *p = text.constData();
    for (std::size_t i = 0; i + 1 < N; ++i) {
        if (p[i].unicode() != ushort(ascii[i]))
            return false;
    }
    return true;
}

// Whether every character of the text is ASCII.
inline bool isAscii(const QString &text)
{
    const QChar *p = text.constData();
    for (int i = 0, n = text.size(); i < n; ++i) {
        if (p[i].unicode() >= 0x80)
            return false;
    }
    return true;
}

// Case-insensitive equality of an ASCII text with a lower-case ASCII literal.
// Only for texts that isAscii accepted: Qt folds a few other characters onto
// ASCII letters.
template<std::size_t N>
inline bool asciiEqualsIgnoreCase(const QString &text, const char (&lower)[N])
{
    if (text.size() != int(N - 1))
        return false;
    const QChar *p = text.constData();
    for (std::size_t i = 0; i + 1 < N; ++i) {
        ushort c = p[i].unicode();
        if (c >= 'A' && c <= 'Z')
            c = ushort(c + ('a' - 'A'));
        if (c != ushort(lower[i]))
            return false;
    }
    return true;
}

// QString::compare(QLatin1String(lower), Qt::CaseInsensitive) == 0 for a
// lower-case ASCII literal.
template<std::size_t N>
inline bool equalsIgnoreCase(const QString &text, const char (&lower)[N])
{
    // Case folding maps one UTF-16 unit to one, so the sizes must agree.
    if (text.size() != int(N - 1))
        return false;
    if (isAscii(text))
        return asciiEqualsIgnoreCase(text, lower);
    return text.compare(QLatin1String(lower, int(N - 1)), Qt::CaseInsensitive) == 0;
}

// readPlainDecimal (KvExprType.h) in one pass over the text, without the
// trimmed copy: blanks (QChar::isSpace) at either end are skipped, then an
// optional minus and 1 to 18 digits without a leading zero must remain.
inline bool plainDecimal(const QString &text, qint64 *value)
{
    const QChar *p = text.constData();
    int begin = 0;
    int end = text.size();
    while (begin < end && p[begin].isSpace())
        ++begin;
    while (end > begin && p[end - 1].isSpace())
        --end;
    const bool negative = begin < end && p[begin].unicode() == '-';
    int i = begin + (negative ? 1 : 0);
    const int digits = end - i;
    if (digits < 1 || digits > 18 || (digits > 1 && p[i].unicode() == '0'))
        return false;
    quint64 v = 0;
    for (; i < end; ++i) {
        const ushort c = p[i].unicode();
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    *value = negative ? -static_cast<qint64>(v) : static_cast<qint64>(v);
    return true;
}

// QVariant::toBool, without the call for the stored types that items hold.
// A text reads false when it is empty, 0 or false in any letter case.
inline bool truth(const QVariant &value)
{
    switch (storedType(value)) {
    case QMetaType::Bool:
        return *static_cast<const bool *>(storedData(value));
    case QMetaType::LongLong:
        return *static_cast<const qlonglong *>(storedData(value)) != 0;
    case QMetaType::ULongLong:
        return *static_cast<const qulonglong *>(storedData(value)) != 0;
    case QMetaType::QString: {
        const QString &text = *static_cast<const QString *>(storedData(value));
        // Qt lower-cases the whole text first, which for other characters
        // is more than ASCII letters.
        if (!isAscii(text))
            break;
        return !(text.isEmpty() || equalsAscii(text, "0") || asciiEqualsIgnoreCase(text, "false"));
    }
    default:
        break;
    }
    return value.toBool();
}

} // namespace inl
} // namespace expressions
} // namespace config_toolkit
} // namespace orvo
