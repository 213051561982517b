#include "KvExprItem.h"

#include "KvExprException.h"
#include "KvExprType.h"
#include "KvExprTypeMgr.h"

#include <QObject>

namespace orvo {
namespace config_toolkit {
namespace expressions {

KvExprItem::KvExprItem(const KvExprType *type, const QVariant &value) : m_type(type), m_value(value)
{
    if (!m_type->accepts(m_value)) {
        const char *typeName = m_value.typeName();
        throw KvExprException(
            QObject::tr("%1 does not match type %2")
                .arg(typeName ? QString::fromUtf8(typeName) : QStringLiteral("UnknownType"),
                     m_type->name()));
    }
}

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
    if (source.isError())
        throw KvExprException(source.value().toString());
    if (converted.isError())
        throw KvExprException(QObject::tr(pattern).arg(name, converted.value().toString()));
    return converted;
}

} // namespace

bool KvExprItem::readBool(const QString &name) const
{
    // Fast path: an item of the kind already holding the kind's own Qt type
    // converts to itself, so the conversion can be skipped.
    if (kind() == BOOL && m_value.userType() == QMetaType::Bool)
        return *static_cast<const bool *>(m_value.constData());
    if (isError())
        throw KvExprException(m_value.toString());
    const KvExprItem c = asBool();
    return checked(c, *this, QT_TR_NOOP("bool expected for operator %1: %2"), name)
        .value()
        .toBool();
}

double KvExprItem::readFloat(const QString &name) const
{
    if (kind() == FLOAT && m_value.userType() == QMetaType::Double)
        return *static_cast<const double *>(m_value.constData());
    qint64 plain = 0;
    if (kind() == STRING && m_value.userType() == QMetaType::QString
        && readPlainDecimal(m_value.toString(), &plain))
        return double(plain);
    if (isError())
        throw KvExprException(m_value.toString());
    const KvExprItem c = asFloat();
    checked(c, *this, QT_TR_NOOP("float expected for operator %1: %2"), name);
    bool ok = false;
    const double v = c.value().toDouble(&ok);
    if (!ok)
        throw KvExprException(QObject::tr("Expected double from variant"));
    return v;
}

qint64 KvExprItem::readInt64(const QString &name) const
{
    if (kind() == INT64 && m_value.userType() == QMetaType::LongLong)
        return *static_cast<const qlonglong *>(m_value.constData());
    qint64 plain = 0;
    if (kind() == STRING && m_value.userType() == QMetaType::QString
        && readPlainDecimal(m_value.toString(), &plain))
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
    if (kind() == UINT64 && m_value.userType() == QMetaType::ULongLong)
        return *static_cast<const qulonglong *>(m_value.constData());
    qint64 plain = 0;
    if (kind() == STRING && m_value.userType() == QMetaType::QString
        && readPlainDecimal(m_value.toString(), &plain))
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
    if (kind() == STRING && m_value.userType() == QMetaType::QString)
        return *static_cast<const QString *>(m_value.constData());
    if (isError())
        throw KvExprException(m_value.toString());
    const KvExprItem c = asString();
    return checked(c, *this, QT_TR_NOOP("string expected for operator %1: %2"), name)
        .value()
        .toString();
}

bool KvExprItem::isFloatText() const
{
    return kind() == STRING && classifyText(m_value.toString()) == KvExprTextClass::Float;
}

KvExprKind KvExprItem::arithmeticKind(const KvExprItem &other) const
{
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
    if (kind() == INT64 || other.kind() == INT64)
        return INT64;
    return UINT64;
}

std::ostream &operator<<(std::ostream &os, const KvExprItem &item)
{
    return os << '(' << item.type()->name().toStdString() << ") "
              << item.value().toString().toStdString();
}

} // namespace expressions
} // namespace config_toolkit
} // namespace orvo
