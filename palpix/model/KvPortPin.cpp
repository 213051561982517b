/*
 * Builds port pins from a port and pin number or from a stored path, and formats their path,
 * display name and pin path.
 */
#include "palpix/model/KvPortPin.h"

#include <QRegularExpression>

namespace orvo {
namespace palpix {

KvPortPin::KvPortPin(int port, int pin, const QString &path, const QString &displayName)
    : m_port(port), m_pin(pin), m_path(path), m_displayName(displayName)
{ }

const KvPortPin &KvPortPin::unassigned()
{
    // Built once; isValid is false for it because its port and pin are -1.
    static const KvPortPin value(-1, -1, QString(), QStringLiteral("<unassigned>"));
    return value;
}

KvPortPin KvPortPin::fromPortAndPin(int port, int pin)
{
    return KvPortPin(port, pin, formatPath(port, pin), formatDisplayName(port, pin));
}

KvPortPin KvPortPin::fromPath(const QString &text, const QString &displayName)
{
    // The pattern is anchored, so the whole text must match; of its four numbers only the second
    // and third, port and pin, are read.
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(QStringLiteral(
        "ovak\\[([0-9]+)\\]\\.port\\[([0-9]+)\\]\\.pin\\[([0-9]+)\\]\\.analog\\[([0-9]+)\\]")));
    KvPortPin result(-1, -1, text, displayName);
    const QRegularExpressionMatch match = pattern.match(text);
    if (match.hasMatch()) {
        // A number too large for an int leaves its part unassigned.
        bool ok = false;
        // For "ovak[0].port[3].pin[5].analog[0]" the port is 3 and the pin is 5, and formatPath(3,
        // 5) gives back that same text.
        const int port = match.captured(2).toInt(&ok);
        if (ok)
            result.m_port = port;
        const int pin = match.captured(3).toInt(&ok);
        if (ok)
            result.m_pin = pin;
    }
    return result;
}

QString KvPortPin::formatPath(int port, int pin)
{
    return QStringLiteral("ovak[0].port[%1].pin[%2].analog[0]").arg(port).arg(pin);
}

QString KvPortPin::formatDisplayName(int port, int pin)
{
    return QStringLiteral("P%1[%2]").arg(port).arg(pin);
}

QString KvPortPin::pinPath() const
{
    return QStringLiteral("ovak[0].port[%1].pin[%2]").arg(m_port).arg(m_pin);
}

} // namespace palpix
} // namespace orvo
