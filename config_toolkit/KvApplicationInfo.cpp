/*
 * Keeps the tool's display name in a function-local static and tells the kind of running Qt
 * application apart by class name, so the core needs no Gui link. generatorName and printMessage
 * branch on these checks: graphical runs take Qt's display name, and only widget runs send
 * messages to Qt's info log.
 */
#include "KvApplicationInfo.h"

#include "KvVersion.h"
#include "config_toolkit/KvBranding.h"

#include <QCoreApplication>
#include <QDebug>
#include <QVariant>

#include <iostream>

namespace orvo {
namespace config_toolkit {

QString &toolDisplayName()
{
    static QString name;
    return name;
}

void setToolDisplayName(const QString &text)
{
    toolDisplayName() = text;
}

void initApplicationInfo(const QString &displayName, int major, int minor, int patch, int build)
{
    QCoreApplication::setOrganizationDomain(QString::fromUtf8(branding::organizationDomain));
    QCoreApplication::setOrganizationName(QString::fromUtf8(branding::organizationName));
    QCoreApplication::setApplicationVersion(KvVersion(major, minor, patch, build).toString(true));
    setToolDisplayName(displayName);
}

// False when no application object exists yet, so both checks answer false before the
// QCoreApplication is made.
static bool applicationInherits(const char *className)
{
    const QCoreApplication *application = QCoreApplication::instance();
    return application && application->inherits(className);
}

bool isGraphicalApplication() { return applicationInherits("QGuiApplication"); }

bool isWidgetApplication() { return applicationInherits("QApplication"); }

QString applicationDisplayName()
{
    // A graphical application publishes its display name as a property; a
    // console one has none, and Qt then falls back to the application name.
    if (isGraphicalApplication())
        return QCoreApplication::instance()->property("applicationDisplayName").toString();
    return QCoreApplication::applicationName();
}

QString generatorName()
{
    // With a stored name "Tool" and an application version "1.2.3", a console run gives "Tool
    // 1.2.3".
    const QString name = isGraphicalApplication() ? applicationDisplayName() : toolDisplayName();
    return name + QLatin1Char(' ') + QCoreApplication::applicationVersion();
}

void printMessage(const QString &text)
{
    if (text.isEmpty())
        return;
    if (isWidgetApplication()) {
        qInfo().noquote() << text;
        return;
    }
    // A text that already ends in a line break is only flushed; otherwise endl adds the break and
    // flushes.
    std::cout << text;
    if (!text.endsWith(QLatin1Char('\n')))
        std::cout << std::endl;
    else
        std::cout.flush();
}

} // namespace config_toolkit
} // namespace orvo

std::ostream &operator<<(std::ostream &stream, const QString &text)
{
    return stream << text.toStdString();
}
