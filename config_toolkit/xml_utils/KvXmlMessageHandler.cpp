/*
 * Collects XmlPatterns warnings and fatal messages, each prefixed with its file, line and column.
 * result() turns the collected list into one KvError.
 */
#include "KvXmlMessageHandler.h"

#include <QCoreApplication>
#include <QSourceLocation>

namespace orvo {
namespace config_toolkit {
namespace xml_utils {

KvXmlMessageHandler::~KvXmlMessageHandler() = default;

void KvXmlMessageHandler::handleMessage(QtMsgType type, const QString &description, const QUrl &,
                                        const QSourceLocation &sourceLocation)
{
    // Every other message type is dropped.
    if (type != QtWarningMsg && type != QtFatalMsg)
        return;
    m_messages.append(
        QCoreApplication::translate("KvXmlMessageHandler", "In file %1, line %2, column %3: %4")
            .arg(sourceLocation.uri().toString())
            .arg(sourceLocation.line())
            .arg(sourceLocation.column())
            .arg(description));
}

KvError KvXmlMessageHandler::result() const
{
    // An empty list means success, so result() reports failure only when a warning or fatal
    // message arrived.
    if (m_messages.isEmpty())
        return KvError::success();
    return KvError(-1, m_messages.join(QLatin1Char('\n')));
}

} // namespace xml_utils
} // namespace config_toolkit
} // namespace orvo
