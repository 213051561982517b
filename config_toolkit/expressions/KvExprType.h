#pragma once

#include "KvExprKind.h"

#include <QString>
#include <QVariant>

#include <boost/noncopyable.hpp>

#include <map>
#include <ostream>

namespace orvo {
namespace config_toolkit {
namespace expressions {

class KvExprItem;
class KvExprTypeMgr;

// How a text reads: a boolean word, a float, an integer, or anything else.
enum class KvExprTextClass : qint32 { BoolWord = 0, Float = 1, Integer = 2, Other = 3 };

KvExprTextClass classifyText(const QString &text);

// Whether a text, once trimmed, is a short plain decimal integer ("0", "-42":
// no sign but minus, no leading zero, at most 18 digits), which every reading
// of the language takes as that integer; its value in *value. Parameter
// values are texts of this form most of the time.
bool readPlainDecimal(const QString &text, qint64 *value);

// A value type of the language. Conversions never throw: a value that does not
// convert becomes an ERROR item, and an ERROR item passes through unchanged.
class KvExprType : private boost::noncopyable
{
public:
    KvExprType(const KvExprTypeMgr *typeMgr, const QString &name, KvExprKind kind);
    virtual ~KvExprType();

    const KvExprTypeMgr *typeMgr() const { return m_typeMgr; }
    const QString &name() const { return m_name; }
    KvExprKind kind() const { return m_kind; }

    virtual bool accepts(const QVariant &value) const = 0;
    virtual KvExprItem fromBool(const KvExprItem &item) const = 0;
    virtual KvExprItem fromEnum(const KvExprItem &item) const = 0;
    virtual KvExprItem fromFloat(const KvExprItem &item) const = 0;
    virtual KvExprItem fromInt64(const KvExprItem &item) const = 0;
    virtual KvExprItem fromUint64(const KvExprItem &item) const = 0;
    virtual KvExprItem fromString(const KvExprItem &item) const = 0;

    KvExprItem convert(const KvExprItem &item) const;
    KvExprItem conversionError(const QVariant &value) const;

protected:
    // Converts to the manager's type `via`, then to this type.
    KvExprItem via(const KvExprType *via, const KvExprItem &item) const;
    // An item of this type around a value of the kind's own Qt type.
    KvExprItem make(const QVariant &value) const;
    KvExprItem make(bool value) const;
    KvExprItem make(qint64 value) const;
    KvExprItem make(quint64 value) const;
    KvExprItem make(double value) const;

private:
    const KvExprTypeMgr *m_typeMgr;
    QString m_name;
    KvExprKind m_kind;
};

std::ostream &operator<<(std::ostream &os, const KvExprType &type);

class KvExprTypeBool : public KvExprType
{
public:
    explicit KvExprTypeBool(const KvExprTypeMgr *typeMgr);
    bool accepts(const QVariant &value) const override;
    KvExprItem fromBool(const KvExprItem &item) const override;
    KvExprItem fromEnum(const KvExprItem &item) const override;
    KvExprItem fromFloat(const KvExprItem &item) const override;
    KvExprItem fromInt64(const KvExprItem &item) const override;
    KvExprItem fromUint64(const KvExprItem &item) const override;
    KvExprItem fromString(const KvExprItem &item) const override;
};

class KvExprTypeEnum : public KvExprType
{
public:
    KvExprTypeEnum(const KvExprTypeMgr *typeMgr, const QString &name,
                   const std::map<QString, int> &namesToValues);
    bool accepts(const QVariant &value) const override;
    KvExprItem fromBool(const KvExprItem &item) const override;
    KvExprItem fromEnum(const KvExprItem &item) const override;
    KvExprItem fromFloat(const KvExprItem &item) const override;
    KvExprItem fromInt64(const KvExprItem &item) const override;
    KvExprItem fromUint64(const KvExprItem &item) const override;
    KvExprItem fromString(const KvExprItem &item) const override;

    QString valueName(const KvExprItem &item) const;

private:
    std::map<QString, int> m_namesToValues;
    std::map<int, QString> m_valuesToNames;
};

class KvExprTypeError : public KvExprType
{
public:
    explicit KvExprTypeError(const KvExprTypeMgr *typeMgr);
    bool accepts(const QVariant &value) const override;
    KvExprItem fromBool(const KvExprItem &item) const override;
    KvExprItem fromEnum(const KvExprItem &item) const override;
    KvExprItem fromFloat(const KvExprItem &item) const override;
    KvExprItem fromInt64(const KvExprItem &item) const override;
    KvExprItem fromUint64(const KvExprItem &item) const override;
    KvExprItem fromString(const KvExprItem &item) const override;
};

class KvExprTypeFloat : public KvExprType
{
public:
    explicit KvExprTypeFloat(const KvExprTypeMgr *typeMgr);
    bool accepts(const QVariant &value) const override;
    KvExprItem fromBool(const KvExprItem &item) const override;
    KvExprItem fromEnum(const KvExprItem &item) const override;
    KvExprItem fromFloat(const KvExprItem &item) const override;
    KvExprItem fromInt64(const KvExprItem &item) const override;
    KvExprItem fromUint64(const KvExprItem &item) const override;
    KvExprItem fromString(const KvExprItem &item) const override;
};

class KvExprTypeInt64 : public KvExprType
{
public:
    explicit KvExprTypeInt64(const KvExprTypeMgr *typeMgr);
    bool accepts(const QVariant &value) const override;
    KvExprItem fromBool(const KvExprItem &item) const override;
    KvExprItem fromEnum(const KvExprItem &item) const override;
    KvExprItem fromFloat(const KvExprItem &item) const override;
    KvExprItem fromInt64(const KvExprItem &item) const override;
    KvExprItem fromUint64(const KvExprItem &item) const override;
    KvExprItem fromString(const KvExprItem &item) const override;
};

class KvExprTypeUint64 : public KvExprType
{
public:
    explicit KvExprTypeUint64(const KvExprTypeMgr *typeMgr);
    bool accepts(const QVariant &value) const override;
    KvExprItem fromBool(const KvExprItem &item) const override;
    KvExprItem fromEnum(const KvExprItem &item) const override;
    KvExprItem fromFloat(const KvExprItem &item) const override;
    KvExprItem fromInt64(const KvExprItem &item) const override;
    KvExprItem fromUint64(const KvExprItem &item) const override;
    KvExprItem fromString(const KvExprItem &item) const override;
};

class KvExprTypeString : public KvExprType
{
public:
    explicit KvExprTypeString(const KvExprTypeMgr *typeMgr);
    bool accepts(const QVariant &value) const override;
    KvExprItem fromBool(const KvExprItem &item) const override;
    KvExprItem fromEnum(const KvExprItem &item) const override;
    KvExprItem fromFloat(const KvExprItem &item) const override;
    KvExprItem fromInt64(const KvExprItem &item) const override;
    KvExprItem fromUint64(const KvExprItem &item) const override;
    KvExprItem fromString(const KvExprItem &item) const override;
};

// Double to integer conversions of the language, free of undefined behaviour
// for NaN and out-of-range values.
qint64 floatToInt64(double value);
quint64 floatToUint64(double value);

} // namespace expressions
} // namespace config_toolkit
} // namespace orvo

// KvExprItem needs the complete KvExprType for its inline kind().
#include "KvExprItem.h"
