#pragma once

#include <QString>

namespace orvo {
namespace palpix {

// A port pin that a pin of the sensing configuration can be assigned to. The
// path of its analog connection is the key by which assignments are stored
// and exchanged; the display name is what the user sees.
class KvPortPin
{
public:
    KvPortPin() = default;
    KvPortPin(int port, int pin, const QString &path, const QString &displayName);

    // Port -1, pin -1, empty path, "<unassigned>".
    static const KvPortPin &unassigned();
    static KvPortPin fromPortAndPin(int port, int pin);
    // Port and pin from a path of the form
    // ovak[i].port[p].pin[n].analog[a]; a text of another form keeps port and
    // pin -1. The path is the text as given, the display name the one given.
    static KvPortPin fromPath(const QString &text, const QString &displayName);
    static QString formatPath(int port, int pin);
    static QString formatDisplayName(int port, int pin);

    bool isValid() const { return m_port != -1 && m_pin != -1; }
    int port() const { return m_port; }
    int pin() const { return m_pin; }
    QString path() const { return m_path; }
    QString displayName() const { return m_displayName; }
    // The pin's own resource path, without the analog connection.
    QString pinPath() const;

private:
    int m_port = -1;
    int m_pin = -1;
    QString m_path;
    QString m_displayName;
};

} // namespace palpix
} // namespace orvo
