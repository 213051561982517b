#pragma once

#include "KvExprKind.h"
#include "KvExprType.h"

#include <QString>
#include <QVariant>

#include <new>
#include <ostream>

// The item manages its variant's storage itself (see below), which follows
// Qt 5's QVariant layout; another major version must be looked at again.
static_assert(QT_VERSION_MAJOR == 5, "KvExprItem follows Qt 5's QVariant layout");
#include <utility>

namespace orvo {
namespace config_toolkit {
namespace expressions {

// One expression value: a type (owned by its type manager) and a QVariant
// that the type accepted. The stored Qt type is not fixed, so readers go
// through the conversions (asX) or the operand readers (readX).
//
// Every node of a syntax tree returns an item by value, so items are made,
// copied and dropped several times per evaluation. The variant is therefore
// held in a union and its life managed here: a variant holding a number or a
// text is built, copied and destroyed inline, exactly as Qt does it but
// without a call into QtCore; every other variant goes through QVariant.
class KvExprItem
{
public:
    // Throws KvExprException when the type does not accept the value.
    KvExprItem(const KvExprType *type, const QVariant &value);

    // For values the type accepts by construction (the kind's own Qt type):
    // the conversions and operators build their results this way, skipping
    // the check on the hot path.
    struct Unchecked
    {
    };
    KvExprItem(const KvExprType *type, QVariant value, Unchecked)
        : m_type(type), m_value(std::move(value))
    { }
    // The same for the kinds' own Qt types, stored as QVariant would store
    // them (Bool, LongLong, ULongLong, Double).
    KvExprItem(const KvExprType *type, bool value, Unchecked) : m_type(type)
    {
        initScalar(QMetaType::Bool).b = value;
    }
    KvExprItem(const KvExprType *type, qint64 value, Unchecked) : m_type(type)
    {
        initScalar(QMetaType::LongLong).ll = value;
    }
    KvExprItem(const KvExprType *type, quint64 value, Unchecked) : m_type(type)
    {
        initScalar(QMetaType::ULongLong).ull = value;
    }
    KvExprItem(const KvExprType *type, double value, Unchecked) : m_type(type)
    {
        initScalar(QMetaType::Double).d = value;
    }

    KvExprItem(const KvExprItem &other) : m_type(other.m_type) { copyValue(other.m_value); }
    KvExprItem(KvExprItem &&other) noexcept
        : m_type(other.m_type), m_value(std::move(other.m_value))
    { }
    KvExprItem &operator=(const KvExprItem &other)
    {
        KvExprItem copy(other);
        swap(copy);
        return *this;
    }
    KvExprItem &operator=(KvExprItem &&other) noexcept
    {
        KvExprItem moved(std::move(other));
        swap(moved);
        return *this;
    }
    ~KvExprItem() { destroyValue(); }

    void swap(KvExprItem &other) noexcept
    {
        std::swap(m_type, other.m_type);
        m_value.swap(other.m_value);
    }

    const KvExprType *type() const { return m_type; }
    const QVariant &value() const { return m_value; }
    KvExprKind kind() const { return m_type->kind(); }
    bool isError() const { return kind() == ERROR; }

    // Conversions to the built-in types of the owning manager; never throw.
    KvExprItem asBool() const;
    KvExprItem asFloat() const;
    KvExprItem asInt64() const;
    KvExprItem asUint64() const;
    KvExprItem asString() const;

    // Operand readers of the operators; throw KvExprException.
    bool readBool(const QString &name) const;
    double readFloat(const QString &name) const;
    qint64 readInt64(const QString &name) const;
    quint64 readUint64(const QString &name) const;
    QString readString(const QString &name) const;

    bool isFloatText() const;
    KvExprKind arithmeticKind(const KvExprItem &other) const;
    KvExprKind extremumKind(const KvExprItem &other) const;

private:
    // Variants that Qt keeps in place and copies and destroys without any
    // work: empty, bool, int, uint, qlonglong, qulonglong, double.
    static bool isPlainScalar(const QVariant::Private &d)
    {
        return !d.is_shared && d.type <= QMetaType::Double;
    }
    // A QString kept in place (Qt keeps every QString so).
    static bool isInPlaceText(const QVariant::Private &d)
    {
        return !d.is_shared && d.type == QMetaType::QString;
    }

    QVariant::Private::Data &initScalar(int type)
    {
        new (&m_value) QVariant();
        QVariant::Private &d = m_value.data_ptr();
        d.type = uint(type);
        d.is_null = false;
        return d.data;
    }

    void copyValue(const QVariant &from)
    {
        const QVariant::Private &source = from.data_ptr();
        if (isPlainScalar(source) || isInPlaceText(source)) {
            new (&m_value) QVariant();
            QVariant::Private &d = m_value.data_ptr();
            d = source;
            if (isInPlaceText(source))
                new (&d.data) QString(*reinterpret_cast<const QString *>(&source.data));
        } else {
            new (&m_value) QVariant(from);
        }
    }

    void destroyValue()
    {
        QVariant::Private &d = m_value.data_ptr();
        if (isPlainScalar(d))
            return;
        if (isInPlaceText(d))
            reinterpret_cast<QString *>(&d.data)->~QString();
        else
            m_value.~QVariant();
    }

    const KvExprType *m_type;
    union {
        QVariant m_value;
    };
};

std::ostream &operator<<(std::ostream &os, const KvExprItem &item);

} // namespace expressions
} // namespace config_toolkit
} // namespace orvo
