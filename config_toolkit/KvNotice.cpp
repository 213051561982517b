#include "KvNotice.h"

#include "KvResources.h"

#include <QApplication>

namespace orvo {
namespace config_toolkit {

static QIcon errorIcon()
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return QIcon();
    static const QIcon icon = [] {
        initToolkitResources();
        return QIcon::fromTheme(QStringLiteral("dialog-error"),
                                QIcon(QStringLiteral(":/images/error")));
    }();
    return icon;
}

const KvNoticeType &errorNoticeType()
{
    static const KvNoticeType type(10, QApplication::tr("Error"), QApplication::tr("Errors"),
                                   errorIcon());
    return type;
}

} // namespace config_toolkit
} // namespace orvo
