/*
 * Keeps XmlPatterns inside the program's resources. The URI resolver turns every reference outside
 * them into an empty URL. The network manager passes on only "qrc" GET requests and answers the
 * rest with a reply that has already failed.
 */
#include "KvXmlResourceAccess.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>

namespace orvo {
namespace config_toolkit {
namespace xml_utils {

namespace {

// A reply that has already failed; it reports itself finished from the event
// loop, as the loader waiting on it expects.
class KvRefusedReply : public QNetworkReply
{
public:
    KvRefusedReply(QNetworkAccessManager::Operation op, const QNetworkRequest &request,
                   QObject *parent)
        : QNetworkReply(parent)
    {
        setRequest(request);
        setUrl(request.url());
        setOperation(op);
        const QString message = QCoreApplication::translate("KvRefusingNetworkAccessManager",
                                                            "Access to '%1' is not allowed")
                                    .arg(request.url().toString());
        setError(QNetworkReply::ContentAccessDenied, message);
        open(QIODevice::ReadOnly);
        setFinished(true);
        // The signals are queued because the caller does not have the reply yet and cannot have
        // connected to it. The guard skips them if the reply is deleted before the queued call
        // runs.
        QPointer<KvRefusedReply> self(this);
        QMetaObject::invokeMethod(
            this,
            [self] {
                if (!self)
                    return;
                emit self->errorOccurred(QNetworkReply::ContentAccessDenied);
                emit self->finished();
            },
            Qt::QueuedConnection);
    }

    void abort() override { }
    qint64 bytesAvailable() const override { return 0; }

protected:
    // There is never data, so every read reports -1.
    qint64 readData(char *, qint64) override { return -1; }
};

} // namespace

bool isProgramResourceUrl(const QUrl &url)
{
    if (url.scheme() == QLatin1String("qrc"))
        return true;
    // A path like ":/schemas/x.xsd" with no scheme counts as a resource too.
    return url.scheme().isEmpty() && url.path().startsWith(QLatin1String(":/"));
}

QUrl KvResourceOnlyUriResolver::resolve(const QUrl &relative, const QUrl &baseURI) const
{
    // The reference is resolved before the check. A relative include inside a resource schema
    // stays a resource, while one pointing to a file is refused.
    const QUrl resolved = baseURI.resolved(relative);
    if (isProgramResourceUrl(resolved))
        return resolved;
    return QUrl();
}

QNetworkReply *KvRefusingNetworkAccessManager::createRequest(Operation op,
                                                             const QNetworkRequest &request,
                                                             QIODevice *outgoingData)
{
    if (op == GetOperation && request.url().scheme() == QLatin1String("qrc"))
        return QNetworkAccessManager::createRequest(op, request, outgoingData);
    return new KvRefusedReply(op, request, this);
}

} // namespace xml_utils
} // namespace config_toolkit
} // namespace orvo
