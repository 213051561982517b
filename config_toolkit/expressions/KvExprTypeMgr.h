#pragma once

#include "KvExprType.h"

#include <QHash>
#include <QString>

#include <boost/noncopyable.hpp>

#include <map>
#include <memory>

namespace orvo {
namespace config_toolkit {
namespace expressions {

// Creates and owns the value types; every item, conversion and context call
// reaches the built-in types through it.
class KvExprTypeMgr : private boost::noncopyable
{
public:
    KvExprTypeMgr();
    virtual ~KvExprTypeMgr();

    const KvExprTypeBool *boolType() const { return m_boolType; }
    const KvExprTypeError *errorType() const { return m_errorType; }
    const KvExprTypeFloat *floatType() const { return m_floatType; }
    const KvExprTypeInt64 *int64Type() const { return m_int64Type; }
    const KvExprTypeUint64 *uint64Type() const { return m_uint64Type; }
    const KvExprTypeString *stringType() const { return m_stringType; }

    // The type registered under exactly this name, or null.
    const KvExprType *findType(const QString &name) const;
    // Registers an enumeration type; throws std::runtime_error for a taken name.
    void addType(const QString &name, const std::map<QString, int> &namesToValues);

    // An ERROR item of this manager carrying the message.
    KvExprItem makeError(const QString &message) const;

private:
    template<typename T>
    T *registerBuiltIn(const QString &name);

    KvExprTypeBool *m_boolType = nullptr;
    KvExprTypeError *m_errorType = nullptr;
    KvExprTypeFloat *m_floatType = nullptr;
    KvExprTypeInt64 *m_int64Type = nullptr;
    KvExprTypeUint64 *m_uint64Type = nullptr;
    KvExprTypeString *m_stringType = nullptr;
    QHash<QString, std::shared_ptr<KvExprType>> m_types;
};

} // namespace expressions
} // namespace config_toolkit
} // namespace orvo
