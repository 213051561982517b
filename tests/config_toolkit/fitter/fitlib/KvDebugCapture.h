#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// Collects the debug lines (display code notes malformed location texts
// there instead of failing) and the info lines written while it lives.
class KvDebugCapture
{
public:
    KvDebugCapture() : m_previous(qInstallMessageHandler(&KvDebugCapture::handle))
    {
        lines().clear();
        infoLines().clear();
    }
    ~KvDebugCapture() { qInstallMessageHandler(m_previous); }
    KvDebugCapture(const KvDebugCapture &) = delete;
    KvDebugCapture &operator=(const KvDebugCapture &) = delete;

    static QStringList &lines()
    {
        static QStringList captured;
        return captured;
    }
    static QStringList &infoLines()
    {
        static QStringList captured;
        return captured;
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext &, const QString &message)
    {
        if (type == QtDebugMsg)
            lines() << message;
        else if (type == QtInfoMsg)
            infoLines() << message;
    }

    QtMessageHandler m_previous;
};
