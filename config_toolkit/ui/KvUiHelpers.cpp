#include "KvUiHelpers.h"

#include "config_toolkit/KvApplicationInfo.h"
#include "config_toolkit/KvResources.h"

#include <QApplication>
#include <QFont>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>
#include <QWidget>

namespace orvo {
namespace config_toolkit {

void commitFocusedWidget()
{
    if (!isWidgetApplication())
        return;
    if (QWidget *focused = QApplication::focusWidget()) {
        focused->clearFocus();
        focused->setFocus(Qt::OtherFocusReason);
    }
}

void drawTextLines(QPainter &painter, int y, int fontSize, const QStringList &lines, bool bold)
{
    QFont font(QStringLiteral("Times"), fontSize);
    if (bold)
        font.setWeight(QFont::DemiBold);
    painter.setFont(font);
    painter.drawText(QRect(0, y, 9000, lines.size() * fontSize * 20), Qt::AlignRight,
                     lines.join(QLatin1Char('\n')));
}

QIcon noticeTypeIcon(const KvNoticeType &type)
{
    if (!type.hasIcon())
        return QIcon();
    // One icon per name and fallback for the life of the process, as each
    // kind's icon has always been built once.
    static QMutex mutex;
    static QHash<QString, QIcon> icons;
    const QString key = type.iconName + QLatin1Char('\n') + type.iconFallback;
    const QMutexLocker lock(&mutex);
    auto found = icons.constFind(key);
    if (found != icons.constEnd())
        return *found;
    initToolkitResources();
    const QIcon fallback = type.iconFallback.isEmpty() ? QIcon() : QIcon(type.iconFallback);
    const QIcon icon =
        type.iconName.isEmpty() ? fallback : QIcon::fromTheme(type.iconName, fallback);
    icons.insert(key, icon);
    return icon;
}

} // namespace config_toolkit
} // namespace orvo
