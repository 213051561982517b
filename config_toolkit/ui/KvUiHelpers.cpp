#include "KvUiHelpers.h"

#include "config_toolkit/KvApplicationInfo.h"
#include "config_toolkit/KvResources.h"

#include <QApplication>
#include <QFont>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>
#include <QPixmap>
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
    const QString key = type.iconName + QLatin1Char('\n') + type.iconFallback
        + (type.fadedIcon ? QStringLiteral("\nfaded") : QString());
    const QMutexLocker lock(&mutex);
    auto found = icons.constFind(key);
    if (found != icons.constEnd())
        return *found;
    initToolkitResources();
    const QIcon fallback = type.iconFallback.isEmpty() ? QIcon() : QIcon(type.iconFallback);
    QIcon icon = type.iconName.isEmpty() ? fallback : QIcon::fromTheme(type.iconName, fallback);
    if (type.fadedIcon)
        icon = makeFadedIcon(icon, QSize(16, 16));
    icons.insert(key, icon);
    return icon;
}

static QHash<QString, QIcon> &sharedIcons()
{
    static QHash<QString, QIcon> icons;
    return icons;
}

QIcon sharedThemeIcon(const QString &themeName, const QIcon &fallback)
{
    QHash<QString, QIcon> &icons = sharedIcons();
    const auto found = icons.constFind(themeName);
    if (found != icons.constEnd())
        return *found;
    const QIcon icon = QIcon::fromTheme(themeName, fallback);
    icons.insert(themeName, icon);
    return icon;
}

QIcon sharedThemeIcon(const QString &themeName, const QString &fallbackResource)
{
    // Image paths begin with ":/", so they never meet a theme name.
    const QString key = themeName.isEmpty() ? fallbackResource : themeName;
    QHash<QString, QIcon> &icons = sharedIcons();
    const auto found = icons.constFind(key);
    if (found != icons.constEnd())
        return *found;
    // The fallback images are embedded in the toolkit's resources.
    initToolkitResources();
    const QIcon fallback = fallbackResource.isEmpty() ? QIcon() : QIcon(fallbackResource);
    const QIcon icon = themeName.isEmpty() ? fallback : QIcon::fromTheme(themeName, fallback);
    icons.insert(key, icon);
    return icon;
}

QIcon makeFadedIcon(const QIcon &icon, const QSize &size)
{
    const QPixmap source = icon.pixmap(size, QIcon::Normal, QIcon::Off);
    // Nothing to fade; a painter on an empty pixmap would only complain.
    if (source.isNull())
        return QIcon();
    QPixmap faded(source.size());
    faded.fill(Qt::transparent);
    QPainter painter(&faded);
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.setBackground(QBrush(Qt::transparent, Qt::SolidPattern));
    painter.eraseRect(faded.rect());
    painter.setOpacity(0.5);
    painter.drawPixmap(0, 0, source);
    painter.end();
    // The only pixmap of the icon, so it is drawn in every mode and state.
    QIcon result;
    result.addPixmap(faded, QIcon::Disabled, QIcon::On);
    return result;
}

} // namespace config_toolkit
} // namespace orvo
