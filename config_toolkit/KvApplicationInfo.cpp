#include "KvApplicationInfo.h"

#include "KvVersion.h"
#include "config_toolkit/KvBranding.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDebug>
#include <QGuiApplication>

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

QString generatorName()
{
    const QString name = qobject_cast<QGuiApplication *>(QCoreApplication::instance())
            ? QGuiApplication::applicationDisplayName()
            : toolDisplayName();
    return name + QLatin1Char(' ') + QCoreApplication::applicationVersion();
}

void printMessage(const QString &text)
{
    if (text.isEmpty())
        return;
    if (qobject_cast<QApplication *>(QCoreApplication::instance())) {
        qInfo().noquote() << text;
        return;
    }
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
