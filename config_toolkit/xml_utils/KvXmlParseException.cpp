/*
 * Builds the what() text of an XML parse exception. The text is either the message as given or
 * prefixed "file(line,column): ", from explicit values or from a stream reader.
 */
#include "KvXmlParseException.h"

#include "KvXmlUtils.h"

#include <QXmlStreamReader>

namespace orvo {
namespace config_toolkit {
namespace xml_utils {

namespace {
QString positionText(const QString &file, qint64 line, qint64 column, const QString &text)
{
    return QStringLiteral("%1(%2,%3): %4").arg(file).arg(line).arg(column).arg(text);
}
} // namespace

KvXmlParseException::KvXmlParseException(const QString &message)
    : std::runtime_error(message.toStdString())
{ }

KvXmlParseException::KvXmlParseException(const QString &file, int line, int column,
                                         const QString &text)
    : std::runtime_error(positionText(file, line, column, text).toStdString())
{ }

// The file part comes from deviceName of the reader's device. Line and column are the reader's
// current position.
KvXmlParseException::KvXmlParseException(const QXmlStreamReader &reader, const QString &text)
    : std::runtime_error(
        positionText(deviceName(reader.device()), reader.lineNumber(), reader.columnNumber(), text)
            .toStdString())
{ }

} // namespace xml_utils
} // namespace config_toolkit
} // namespace orvo
