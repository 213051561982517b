#include "KvNotice.h"

#include "KvApplicationInfo.h"

#include <QCoreApplication>

namespace orvo {
namespace config_toolkit {

namespace {

// Whether a kind carries an icon is decided once, when it is first built: a
// console program never shows one, so its kinds have none.
KvNoticeType noticeKindWithIcon(int order, const char *name, const char *pluralName,
                                const QString &iconName, const QString &iconFallback,
                                bool fadedIcon = false)
{
    // The titles keep the translation context they have always had.
    KvNoticeType type(order, QCoreApplication::translate("QApplication", name),
                      QCoreApplication::translate("QApplication", pluralName));
    if (isWidgetApplication()) {
        type.iconName = iconName;
        type.iconFallback = iconFallback;
        type.fadedIcon = fadedIcon;
    }
    return type;
}

} // namespace

const KvNoticeType &errorNoticeType()
{
    static const KvNoticeType type = noticeKindWithIcon(
        10, QT_TRANSLATE_NOOP("QApplication", "Error"), QT_TRANSLATE_NOOP("QApplication", "Errors"),
        QStringLiteral("dialog-error"), QStringLiteral(":/images/error"));
    return type;
}

const KvNoticeType &warningNoticeType()
{
    static const KvNoticeType type =
        noticeKindWithIcon(20, QT_TRANSLATE_NOOP("QApplication", "Warning"),
                           QT_TRANSLATE_NOOP("QApplication", "Warnings"),
                           QStringLiteral("dialog-warning"), QStringLiteral(":/images/warning"));
    return type;
}

const KvNoticeType &taskNoticeType()
{
    static const KvNoticeType type = noticeKindWithIcon(
        30, QT_TRANSLATE_NOOP("QApplication", "Task"), QT_TRANSLATE_NOOP("QApplication", "Tasks"),
        QString(), QStringLiteral(":/images/task"));
    return type;
}

const KvNoticeType &infoNoticeType()
{
    static const KvNoticeType type = noticeKindWithIcon(
        40, QT_TRANSLATE_NOOP("QApplication", "Info"), QT_TRANSLATE_NOOP("QApplication", "Infos"),
        QStringLiteral("dialog-information"), QStringLiteral(":/images/info"));
    return type;
}

const KvNoticeType &sideEffectNoticeType()
{
    // The warning icon at half opacity: a consequence of another finding
    // reads as weaker than the finding itself.
    static const KvNoticeType type = noticeKindWithIcon(
        50, QT_TRANSLATE_NOOP("QApplication", "Side Effect"),
        QT_TRANSLATE_NOOP("QApplication", "Side Effects"), QStringLiteral("dialog-warning"),
        QStringLiteral(":/images/warning"), true);
    return type;
}

} // namespace config_toolkit
} // namespace orvo
