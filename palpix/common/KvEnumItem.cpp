/*
 * Constructors of one enumeration choice; each only copies its arguments into the public value,
 * code and text fields.
 */
#include "KvEnumItem.h"

namespace orvo {
namespace palpix {
namespace common {

KvEnumItem::KvEnumItem() = default;

KvEnumItem::KvEnumItem(const QVariant &value)
    : value(value), code(value.toString()), text(value.toString())
{ }

KvEnumItem::KvEnumItem(const QVariant &value, const QString &code, const QString &text)
    : value(value), code(code), text(text)
{ }

} // namespace common
} // namespace palpix
} // namespace orvo
