/*
 * Wraps an XmlPatterns schema loaded from a path, with loading and validation limited to program
 * resources. The constructor loads the schema text once. validate checks an open device with a
 * fresh handler, resolver and network manager for each call, so messages of different validations
 * never mix. The free functions build a new schema on every call.
 */
#include "KvXmlSchema.h"

#include "KvXmlMessageHandler.h"
#include "KvXmlResourceAccess.h"
#include "KvXmlUtils.h"

#include "config_toolkit/KvRegularFile.h"
#include "config_toolkit/KvResources.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>
#include <QUrl>
#include <QXmlSchema>
#include <QXmlSchemaValidator>

namespace orvo {
namespace config_toolkit {
namespace xml_utils {

namespace {
QString trSchema(const char *text) { return QCoreApplication::translate("KvXmlSchema", text); }
} // namespace

// The schema is given the addresses of the resolver, network manager and handler, so they must
// outlive it. Keeping all four in one Private lets them move together.
struct KvXmlSchema::Private
{
    QString path;
    KvResourceOnlyUriResolver resolver;
    KvRefusingNetworkAccessManager network;
    KvXmlMessageHandler loadMessages;
    QXmlSchema schema;
};

KvXmlSchema::KvXmlSchema(const QString &path) : d(new Private)
{
    d->path = path;
    d->schema.setUriResolver(&d->resolver);
    d->schema.setNetworkAccessManager(&d->network);
    d->schema.setMessageHandler(&d->loadMessages);

    // The embedded schemas are in the toolkit's resource collection, which a
    // program linking the toolkit statically has only once someone asks.
    initToolkitResources();
    QFile file(path);
    // A file that cannot be opened leaves the schema unloaded. isLoaded() then reports false, and
    // validate returns the load failure.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    // The schema processor reads a bare "$" in a pattern facet as an end
    // anchor of its own; escaped, it stands for the character.
    QByteArray buffer;
    QTextStream in(&file);
    while (!in.atEnd()) {
        QString line = in.readLine();
        // Each "$" on every line is escaped, so the pattern "[0-9]+$" becomes "[0-9]+\$". readLine
        // drops line ends, and the loop adds "\n" back.
        line.replace(QLatin1String("$"), QLatin1String("\\$"));
        buffer += line.toUtf8();
        buffer += '\n';
    }
    d->schema.load(buffer, QUrl());
}

KvXmlSchema::KvXmlSchema(KvXmlSchema &&other) noexcept = default;
KvXmlSchema &KvXmlSchema::operator=(KvXmlSchema &&other) noexcept = default;
KvXmlSchema::~KvXmlSchema() = default;

const QString &KvXmlSchema::path() const { return d->path; }

// d is tested first, so a schema without its private part reports unloaded instead of being
// dereferenced.
bool KvXmlSchema::isLoaded() const { return d && d->schema.isValid(); }

KvError KvXmlSchema::validate(QIODevice &device, const QString &name) const
{
    if (!device.isOpen())
        return KvError(-1, trSchema("%1: file is not open").arg(name));
    // Without d, the message names an empty path.
    if (!isLoaded())
        return KvError(-1, trSchema("Failed to load XML schema %1").arg(d ? d->path : QString()));

    KvXmlMessageHandler messages;
    KvResourceOnlyUriResolver resolver;
    KvRefusingNetworkAccessManager network;
    QXmlSchemaValidator validator(d->schema);
    validator.setMessageHandler(&messages);
    validator.setUriResolver(&resolver);
    validator.setNetworkAccessManager(&network);
    // The name becomes the document URI that messages report. Tolerant parsing accepts a plain
    // file path there.
    if (validator.validate(&device, QUrl(name, QUrl::TolerantMode)))
        return KvError::success();
    return KvError(-1,
                   trSchema("schema validation failed: \n%1")
                       .arg(messages.messages().join(QLatin1Char('\n'))));
}

KvError KvXmlSchema::validateFile(const QString &filePath) const
{
    KvRegularFile file(filePath);
    if (!file.openRegular())
        return KvError(-1, file.errorString());
    return validate(file, filePath);
}

KvError validateXmlFile(const QString &filePath, const QString &schemaPath)
{
    // The schema is loaded anew on each call. An open failure of the file is reported before any
    // schema load failure.
    const KvXmlSchema schema(schemaPath);
    KvRegularFile file(filePath);
    if (!file.openRegular())
        return KvError(-1, QStringLiteral("%1: %2").arg(filePath, file.errorString()));
    return schema.validate(file, filePath);
}

KvError validateXmlDevice(QFileDevice &file, const QString &schemaPath)
{
    const KvXmlSchema schema(schemaPath);
    // The device must already be open, or validate refuses it. Its name for messages comes from
    // deviceName.
    return schema.validate(file, deviceName(&file));
}

} // namespace xml_utils
} // namespace config_toolkit
} // namespace orvo
