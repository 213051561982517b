#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// Collects the debug lines written while it lives (display code notes
// malformed location texts there instead of failing).
class KvDebugCapture
{
public:
    KvDebugCapture() : m_previous(qInstallMessageHandler(&KvDebugCapture::handle))
    {
        lines().clear();
    }
    ~KvDebugCapture() { qInstallMessageHandler(m_previous); }
    KvDebugCapture(const KvDebugCapture &) = delete;
    KvDebugCapture &operator=(const KvDebugCapture &) = delete;

    static QStringList &lines()
    {
        static QStringList captured;
        return captured;
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext &, const QString &message)
    {
        if (type == QtDebugMsg)
            lines() << message;
    }

    QtMessageHandler m_previous;
};
