#pragma once

#include "KvLocation.h"
#include "KvNoticeFixup.h"

#include <QIcon>
#include <QMetaType>
#include <QString>

#include <memory>
#include <vector>

namespace orvo {
namespace config_toolkit {

// The kind of a notice. Two kinds are the same when order and singular name
// are equal; icon and plural name take no part.
class KvNoticeType
{
public:
    KvNoticeType() = default;
    KvNoticeType(int order, const QString &name, const QString &pluralName, const QIcon &icon)
        : order(order), name(name), pluralName(pluralName), icon(icon)
    {
    }

    bool sameKind(const KvNoticeType &other) const
    {
        return order == other.order && name == other.name;
    }

    int order = 0;
    QString name;
    QString pluralName;
    QIcon icon;
};

// One problem or hint reported to the user.
class KvNotice
{
public:
    KvNotice() = default;
    KvNotice(KvNoticeType type, std::shared_ptr<KvLocation> location, QString message,
             std::vector<std::shared_ptr<KvNoticeFixup>> fixups = {})
        : type(std::move(type)),
          location(std::move(location)),
          fixups(std::move(fixups)),
          message(std::move(message))
    {
    }

    KvNoticeType type;
    std::shared_ptr<KvLocation> location;
    std::vector<std::shared_ptr<KvNoticeFixup>> fixups;
    QString message;
};

// The process-wide error kind (order 10). Built on first use; it carries an
// icon only when a graphical application existed at that moment.
const KvNoticeType &errorNoticeType();

} // namespace config_toolkit
} // namespace orvo

Q_DECLARE_METATYPE(orvo::config_toolkit::KvNoticeType)
Q_DECLARE_METATYPE(orvo::config_toolkit::KvNotice)
