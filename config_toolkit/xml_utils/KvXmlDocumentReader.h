#pragma once

#include "config_toolkit/KvResultOrError.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QXmlStreamReader>

#include <functional>
#include <memory>

namespace orvo {
namespace config_toolkit {
namespace xml_utils {

// The step that turns an open file into plain XML. Device-data readers hand
// in the data-file container loader; description readers leave it empty and
// the file is read as it is. A failure carries the loader's message.
using KvXmlContentLoader = std::function<KvResultOrError<QByteArray>(QFile &file)>;

enum class KvUnknownElement { Skip, Refuse };

// What one kind of device-description or device-data file fixes; the
// skeleton below does the rest.
struct KvXmlDocumentKind
{
    QString schemaResource;
    QString rootElement;
    bool refuseEmptyPath = false;
    bool checkXmlVersion = true;
    KvUnknownElement unknownRoot = KvUnknownElement::Skip;
    KvXmlContentLoader contentLoader;
};

// Validation (when asked), the empty-path check, opening and loading: the
// XML to parse, or the failure to return.
KvResultOrError<QByteArray> loadXmlDocumentContent(const QString &path, bool validate,
                                                   const KvXmlDocumentKind &kind);

// Reads the root's "xml_version"; raises "Unsupported version %1" on the
// reader and returns false unless it is a decimal number of 1 or less.
bool readXmlVersionAttribute(QXmlStreamReader &reader);

// An element a reader does not know: skipped whole, or refused with
// "Unrecognized element %1" raised on the reader.
void handleUnknownElement(QXmlStreamReader &reader, KvUnknownElement policy);

// The absolute directory of a document: relative names inside resolve there.
QString xmlDocumentDirectory(const QString &path);

// "%1(%2,%3): %4" with the path and the reader's position and error text.
KvError xmlReaderError(const QString &path, const QXmlStreamReader &reader);

// The skeleton every device-file reader shares. `body` gets the reader on
// the root start element, the record and the absolute directory of the file,
// and reads the root's children; it raises errors on the reader. A record is
// never returned half read.
template<typename Record>
KvResultOrError<std::shared_ptr<Record>>
readXmlDocument(const QString &path, bool validate, const KvXmlDocumentKind &kind,
                const std::function<void(QXmlStreamReader &, Record &, const QString &)> &body)
{
    KvResultOrError<QByteArray> content = loadXmlDocumentContent(path, validate, kind);
    if (!content.hasValue())
        return content.error();
    QBuffer buffer(&content.value());
    buffer.open(QIODevice::ReadOnly);
    // Read through the buffer, piece by piece: handed the bytes themselves,
    // the stream reader would first decode the whole document into a second
    // copy twice its size.
    QXmlStreamReader reader(&buffer);
    auto record = std::make_shared<Record>();
    if (reader.readNextStartElement()) {
        if (reader.name() == kind.rootElement) {
            if (!kind.checkXmlVersion || readXmlVersionAttribute(reader))
                body(reader, *record, xmlDocumentDirectory(path));
        } else {
            handleUnknownElement(reader, kind.unknownRoot);
        }
    }
    if (reader.hasError())
        return xmlReaderError(path, reader);
    return record;
}

} // namespace xml_utils
} // namespace config_toolkit
} // namespace orvo
