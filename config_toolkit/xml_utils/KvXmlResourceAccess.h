#pragma once

#include <QAbstractUriResolver>
#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace orvo {
namespace config_toolkit {
namespace xml_utils {

// Schemas and validated documents come from outside: whatever they name
// (imports, includes, schema-location hints, entities) must not make the
// validator read a file or fetch a URL. Only the program's own resources
// resolve, and the network manager serves nothing else.
class KvResourceOnlyUriResolver : public QAbstractUriResolver
{
public:
    using QAbstractUriResolver::QAbstractUriResolver;
    QUrl resolve(const QUrl &relative, const QUrl &baseURI) const override;
};

class KvRefusingNetworkAccessManager : public QNetworkAccessManager
{
public:
    using QNetworkAccessManager::QNetworkAccessManager;

protected:
    QNetworkReply *createRequest(Operation op, const QNetworkRequest &request,
                                 QIODevice *outgoingData) override;
};

// True for URLs of the program's resources ("qrc:" or ":/").
bool isProgramResourceUrl(const QUrl &url);

} // namespace xml_utils
} // namespace config_toolkit
} // namespace orvo
