#pragma once

#include "config_toolkit/KvError.h"

#include <QAbstractMessageHandler>
#include <QStringList>

namespace orvo {
namespace config_toolkit {
namespace xml_utils {

// Collects the warnings and fatal messages of one schema load or validation.
class KvXmlMessageHandler : public QAbstractMessageHandler
{
public:
    ~KvXmlMessageHandler() override;

    KvError result() const;
    const QStringList &messages() const { return m_messages; }

protected:
    void handleMessage(QtMsgType type, const QString &description, const QUrl &identifier,
                       const QSourceLocation &sourceLocation) override;

private:
    QStringList m_messages;
};

} // namespace xml_utils
} // namespace config_toolkit
} // namespace orvo
