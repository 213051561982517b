/*
 * Builds and reads expression items. The checked constructor rejects values the type does not
 * accept. The as* methods convert through the type manager's target type. The read* methods give
 * an operand's native value for operators, throwing KvExprException on an ERROR item or a failed
 * conversion. arithmeticKind and extremumKind choose the kind in which two operands are combined.
 */
#include "KvExprItem.h"

#include "KvExprException.h"
#include "KvExprInline.h"
#include "KvExprType.h"
#include "KvExprTypeMgr.h"

#include <QObject>

namespace orvo {
namespace config_toolkit {
namespace expressions {

KvExprItem::KvExprItem(const KvExprType *type, const QVariant &value) : m_type(type)
{
    // Checked before copying, so a rejected value yields no item; the message names the variant's
    // type, or UnknownType when it has no name.
    if (!m_type->accepts(value)) {
        const char *typeName = value.typeName();
        throw KvExprException(
            QObject::tr("%1 does not match type %2")
                .arg(typeName ? QString::fromUtf8(typeName) : QStringLiteral("UnknownType"),
                     m_type->name()));
    }
    copyValue(value);
}

// Each as* method uses the manager of the item's own type, so the result's type comes from the
// same manager.
KvExprItem KvExprItem::asBool() const { return m_type->typeMgr()->boolType()->convert(*this); }

KvExprItem KvExprItem::asFloat() const { return m_type->typeMgr()->floatType()->convert(*this); }

KvExprItem KvExprItem::asInt64() const { return m_type->typeMgr()->int64Type()->convert(*this); }

KvExprItem KvExprItem::asUint64() const { return m_type->typeMgr()->uint64Type()->convert(*this); }

KvExprItem KvExprItem::asString() const { return m_type->typeMgr()->stringType()->convert(*this); }

namespace {

// Step 1 and 2 of every operand reader: an ERROR operand throws its own
// message, a failed conversion throws the reader's message.
const KvExprItem &checked(const KvExprItem &converted, const KvExprItem &source,
                          const char *pattern, const QString &name)
{
    // The source's own error comes first, so its message passes through unchanged; only a failed
    // conversion gets the operator's pattern.
    if (source.isError())
        throw KvExprException(source.value().toString());
    if (converted.isError())
        throw KvExprException(QObject::tr(pattern).arg(name, converted.value().toString()));
    return converted;
}

} // namespace

// The fast paths below read an item that already holds its kind's own Qt
// type, or a STRING item holding a short plain decimal text (parameter values
// mostly are), directly; they give what the conversion would give.

bool KvExprItem::readBool(const QString &name) const
{
    const int stored = inl::storedType(m_value);
    if (kind() == BOOL && stored == QMetaType::Bool)
        return *static_cast<const bool *>(inl::storedData(m_value));
    // Plain decimal text is true when nonzero, so " 5 " is true and "0" is false. Then "true" or
    // "false" in any letter case. Any other text falls through to the conversion.
    if (kind() == STRING && stored == QMetaType::QString) {
        const QString &text = *static_cast<const QString *>(inl::storedData(m_value));
        qint64 plain = 0;
        if (inl::plainDecimal(text, &plain))
            return plain != 0;
        if (inl::equalsIgnoreCase(text, "true"))
            return true;
        if (inl::equalsIgnoreCase(text, "false"))
            return false;
    }
    // An ERROR item throws its own message before any conversion is tried.
    if (isError())
        throw KvExprException(m_value.toString());
    const KvExprItem c = asBool();
    return checked(c, *this, QT_TR_NOOP("bool expected for operator %1: %2"), name)
        .value()
        .toBool();
}

// A STRING item's plain decimal text, read as readPlainDecimal does.
static bool plainText(const KvExprItem &item, qint64 *plain)
{
    // A STRING item whose variant holds something other than a QString yields null here, so it
    // takes the conversion path.
    const QString *text = item.kind() == STRING ? inl::storedText(item.value()) : nullptr;
    return text && inl::plainDecimal(*text, plain);
}

double KvExprItem::readFloat(const QString &name) const
{
    if (kind() == FLOAT && inl::storedType(m_value) == QMetaType::Double)
        return *static_cast<const double *>(inl::storedData(m_value));
    qint64 plain = 0;
    // Example: the text "-42" reads as -42.0 without conversion, while "4.5" is not plain decimal
    // and goes through asFloat.
    if (plainText(*this, &plain))
        return double(plain);
    if (isError())
        throw KvExprException(m_value.toString());
    const KvExprItem c = asFloat();
    checked(c, *this, QT_TR_NOOP("float expected for operator %1: %2"), name);
    bool ok = false;
    const double v = c.value().toDouble(&ok);
    // Even after a conversion that succeeded, a variant that will not read as double gets its own
    // message.
    if (!ok)
        throw KvExprException(QObject::tr("Expected double from variant"));
    return v;
}

qint64 KvExprItem::readInt64(const QString &name) const
{
    if (kind() == INT64 && inl::storedType(m_value) == QMetaType::LongLong)
        return *static_cast<const qlonglong *>(inl::storedData(m_value));
    qint64 plain = 0;
    if (plainText(*this, &plain))
        return plain;
    if (isError())
        throw KvExprException(m_value.toString());
    const KvExprItem c = asInt64();
    checked(c, *this, QT_TR_NOOP("int expected for operator %1: %2"), name);
    bool ok = false;
    const qint64 v = c.value().toLongLong(&ok);
    if (!ok)
        throw KvExprException(QObject::tr("Expected qlonglong from variant"));
    return v;
}

quint64 KvExprItem::readUint64(const QString &name) const
{
    if (kind() == UINT64 && inl::storedType(m_value) == QMetaType::ULongLong)
        return *static_cast<const qulonglong *>(inl::storedData(m_value));
    qint64 plain = 0;
    // A negative plain text such as "-3" is cast, giving 2^64 - 3 without an error.
    if (plainText(*this, &plain))
        return static_cast<quint64>(plain);
    if (isError())
        throw KvExprException(m_value.toString());
    const KvExprItem c = asUint64();
    checked(c, *this, QT_TR_NOOP("uint expected for operator %1: %2"), name);
    bool ok = false;
    const quint64 v = c.value().toULongLong(&ok);
    if (!ok)
        throw KvExprException(QObject::tr("Expected qulonglong from variant"));
    return v;
}

QString KvExprItem::readString(const QString &name) const
{
    // There is no plain-decimal path here: a STRING item's text is returned as stored.
    if (kind() == STRING && inl::storedType(m_value) == QMetaType::QString)
        return *static_cast<const QString *>(inl::storedData(m_value));
    if (isError())
        throw KvExprException(m_value.toString());
    const KvExprItem c = asString();
    return checked(c, *this, QT_TR_NOOP("string expected for operator %1: %2"), name)
        .value()
        .toString();
}

bool KvExprItem::isFloatText() const
{
    if (kind() != STRING)
        return false;
    // Reads the stored QString in place when there is one, and otherwise classifies the toString
    // copy.
    if (const QString *text = inl::storedText(m_value))
        return classifyText(*text) == KvExprTextClass::Float;
    return classifyText(m_value.toString()) == KvExprTextClass::Float;
}

KvExprKind KvExprItem::arithmeticKind(const KvExprItem &other) const
{
    // Any FLOAT operand or float-looking text gives FLOAT, so INT64 with "1.5" is FLOAT. Two
    // UINT64 operands give UINT64. A UINT64 operand with an INT64, or with the plain text "7",
    // gives INT64.
    if (kind() == FLOAT || isFloatText() || other.kind() == FLOAT || other.isFloatText())
        return FLOAT;
    if (kind() == UINT64 && other.kind() == UINT64)
        return UINT64;
    return INT64;
}

KvExprKind KvExprItem::extremumKind(const KvExprItem &other) const
{
    if (kind() == FLOAT || isFloatText() || other.kind() == FLOAT || other.isFloatText())
        return FLOAT;
    // Unlike arithmeticKind, UINT64 is the default here: only an INT64 operand gives INT64, so
    // UINT64 with the plain text "7" stays UINT64.
    if (kind() == INT64 || other.kind() == INT64)
        return INT64;
    return UINT64;
}

std::ostream &operator<<(std::ostream &os, const KvExprItem &item)
{
    // Writes "(type name) value", with the value as QVariant::toString gives it.
    return os << '(' << item.type()->name().toStdString() << ") "
              << item.value().toString().toStdString();
}

} // namespace expressions
} // namespace config_toolkit
} // namespace orvo
