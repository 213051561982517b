#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>

namespace orvo {
namespace palpix {
namespace common {

// One choice of an enumeration: its persistent key text (`value`), the code
// that follows the table's prefix in the C macro name, and its display text.
// Choice lists travel through QVariant as whole items.
class KvEnumItem
{
public:
    // The empty item: invalid value, empty code and text.
    KvEnumItem();
    // An item whose code and text are the value's string form, for choices
    // that are plain numbers.
    explicit KvEnumItem(const QVariant &value);
    KvEnumItem(const QVariant &value, const QString &code, const QString &text);

    QVariant value;
    QString code;
    QString text;
};

} // namespace common
} // namespace palpix
} // namespace orvo

Q_DECLARE_METATYPE(orvo::palpix::common::KvEnumItem)
