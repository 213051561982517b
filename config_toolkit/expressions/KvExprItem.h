#pragma once

#include "KvExprKind.h"
#include "KvExprType.h"

#include <QString>
#include <QVariant>

#include <ostream>
#include <utility>

namespace orvo {
namespace config_toolkit {
namespace expressions {

// One expression value: a type (owned by its type manager) and a QVariant
// that the type accepted. The stored Qt type is not fixed, so readers go
// through the conversions (asX) or the operand readers (readX).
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
    const KvExprType *m_type;
    QVariant m_value;
};

std::ostream &operator<<(std::ostream &os, const KvExprItem &item);

} // namespace expressions
} // namespace config_toolkit
} // namespace orvo
