/*
 * Supplies the steps of the shared device-file reading skeleton: loading the bytes, checking the
 * root's version, handling an unknown element, formatting the reader's error and finding the
 * document directory. Parse problems are raised on the QXmlStreamReader, so the caller reports
 * them once through xmlReaderError.
 */
#include "KvXmlDocumentReader.h"

#include "config_toolkit/KvRegularFile.h"

#include "KvXmlSchema.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace orvo {
namespace config_toolkit {
namespace xml_utils {

namespace {
QString trReader(const char *text)
{
    return QCoreApplication::translate("KvXmlDocumentReader", text);
}
} // namespace

KvResultOrError<QByteArray> loadXmlDocumentContent(const QString &path, bool validate,
                                                   const KvXmlDocumentKind &kind)
{
    // Validation comes before the empty-path check. With validation asked, an empty path therefore
    // fails inside validateXmlFile with its open error.
    if (validate) {
        KvError valid = validateXmlFile(path, kind.schemaResource);
        if (valid.isError())
            return valid;
    }
    if (kind.refuseEmptyPath && path.isEmpty())
        return KvError(-1, trReader("No file name specified."));
    KvRegularFile file(path);
    if (!file.openRegular())
        return KvError(-1, QStringLiteral("%1: %2").arg(path, file.errorString()));
    if (!kind.contentLoader)
        return file.readAll();
    // A loader failure is prefixed with the path, in the same form as an open failure.
    KvResultOrError<QByteArray> loaded = kind.contentLoader(file);
    if (!loaded.hasValue())
        return KvError(-1, QStringLiteral("%1: %2").arg(path, loaded.error().message()));
    return loaded;
}

bool readXmlVersionAttribute(QXmlStreamReader &reader)
{
    const QString text = reader.attributes().value(QLatin1String("xml_version")).toString();
    bool ok = false;
    const int version = text.toInt(&ok, 10);
    // The number is parsed as base 10, and a missing attribute gives empty text that fails the
    // parse. So "0" and "1" pass, while "2", "" and "1.0" are refused.
    if (!ok || version > 1) {
        reader.raiseError(trReader("Unsupported version %1").arg(text));
        return false;
    }
    return true;
}

void handleUnknownElement(QXmlStreamReader &reader, KvUnknownElement policy)
{
    // Refusing only raises the error and leaves the reader on the element. The caller's hasError
    // check then ends the read.
    if (policy == KvUnknownElement::Refuse)
        reader.raiseError(trReader("Unrecognized element %1").arg(reader.name()));
    else
        reader.skipCurrentElement();
}

KvError xmlReaderError(const QString &path, const QXmlStreamReader &reader)
{
    return KvError(-1,
                   QStringLiteral("%1(%2,%3): %4")
                       .arg(path)
                       .arg(reader.lineNumber())
                       .arg(reader.columnNumber())
                       .arg(reader.errorString()));
}

QString xmlDocumentDirectory(const QString &path) { return QFileInfo(path).absolutePath(); }

} // namespace xml_utils
} // namespace config_toolkit
} // namespace orvo
