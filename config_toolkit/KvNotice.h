#pragma once

#include "KvLocation.h"
#include "KvNoticeFixup.h"

#include <QMetaType>
#include <QString>

#include <memory>
#include <vector>

namespace orvo {
namespace config_toolkit {

// The kind of a notice. Two kinds are the same when order and singular name
// are equal; icon and plural name take no part.
//
// The icon is kept by name, so that the core needs no Gui: the theme name
// and the embedded fallback image; both empty stand for no icon. The editor
// makes the QIcon from them (noticeTypeIcon in config_toolkit/ui); a faded
// type shows that icon at half opacity, so consequences of a finding look
// weaker than the finding itself.
class KvNoticeType
{
public:
    KvNoticeType() = default;
    KvNoticeType(int order, const QString &name, const QString &pluralName,
                 const QString &iconName = QString(), const QString &iconFallback = QString())
        : order(order), name(name), pluralName(pluralName), iconName(iconName),
          iconFallback(iconFallback)
    {
    }

    bool hasIcon() const { return !iconName.isEmpty() || !iconFallback.isEmpty(); }

    bool sameKind(const KvNoticeType &other) const
    {
        return order == other.order && name == other.name;
    }

    int order = 0;
    QString name;
    QString pluralName;
    QString iconName;
    QString iconFallback;
    bool fadedIcon = false;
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
// icon ("dialog-error", fallback ":/images/error") only when a widget
// application existed at that moment.
const KvNoticeType &errorNoticeType();

// The design side's kinds, built the same way: Warning (order 20,
// "dialog-warning" with ":/images/warning"), Task (30, ":/images/task" only),
// Info (40, "dialog-information" with ":/images/info") and Side Effect (50,
// the warning icon faded).
const KvNoticeType &warningNoticeType();
const KvNoticeType &taskNoticeType();
const KvNoticeType &infoNoticeType();
const KvNoticeType &sideEffectNoticeType();

} // namespace config_toolkit
} // namespace orvo

Q_DECLARE_METATYPE(orvo::config_toolkit::KvNoticeType)
Q_DECLARE_METATYPE(orvo::config_toolkit::KvNotice)
