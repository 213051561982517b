/*
 * Owns the language's types by name. The six built-in types are registered when the manager is
 * constructed, and enum types are added later by name. Every type is held by a shared pointer in a
 * name-keyed table, and raw pointers to the built-ins are cached for direct access. Each type gets
 * a back-pointer to the manager, which it uses to reach other types and to build ERROR items.
 */
#include "KvExprTypeMgr.h"

#include <QObject>

#include <stdexcept>

namespace orvo {
namespace config_toolkit {
namespace expressions {

template<typename T>
T *KvExprTypeMgr::registerBuiltIn(const QString &name)
{
    // The table's shared pointer keeps the type alive, so the cached raw pointer stays valid as
    // long as the entry does.
    auto type = std::shared_ptr<T>(new T(this));
    T *raw = type.get();
    m_types.insert(name, type);
    return raw;
}

KvExprTypeMgr::KvExprTypeMgr()
{
    m_boolType = registerBuiltIn<KvExprTypeBool>(QStringLiteral("bool"));
    // makeError uses this pointer, so it must be set before any conversion can fail.
    m_errorType = registerBuiltIn<KvExprTypeError>(QStringLiteral("error"));
    m_floatType = registerBuiltIn<KvExprTypeFloat>(QStringLiteral("float"));
    m_int64Type = registerBuiltIn<KvExprTypeInt64>(QStringLiteral("int64"));
    m_uint64Type = registerBuiltIn<KvExprTypeUint64>(QStringLiteral("uint64"));
    m_stringType = registerBuiltIn<KvExprTypeString>(QStringLiteral("string"));
}

KvExprTypeMgr::~KvExprTypeMgr() = default;

const KvExprType *KvExprTypeMgr::findType(const QString &name) const
{
    // Lookup is exact and case-sensitive, and unknown names give nullptr.
    const auto found = m_types.constFind(name);
    return found == m_types.constEnd() ? nullptr : found.value().get();
}

void KvExprTypeMgr::addType(const QString &name, const std::map<QString, int> &namesToValues)
{
    // Built-in names count as taken, so adding an enum named "bool" throws as well.
    if (m_types.contains(name))
        throw std::runtime_error(
            QObject::tr("Cannot add duplicate type \"%1\"").arg(name).toStdString());
    m_types.insert(name, std::make_shared<KvExprTypeEnum>(this, name, namesToValues));
}

KvExprItem KvExprTypeMgr::makeError(const QString &message) const
{
    return KvExprItem(m_errorType, message, KvExprItem::Unchecked());
}

} // namespace expressions
} // namespace config_toolkit
} // namespace orvo
