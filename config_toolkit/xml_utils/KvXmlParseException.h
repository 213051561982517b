#pragma once

#include <QString>

#include <stdexcept>

class QXmlStreamReader;

namespace orvo {
namespace config_toolkit {
namespace xml_utils {

// A reading error inside an XML reader; turned into a KvError at the
// operation's boundary.
class KvXmlParseException : public std::runtime_error
{
public:
    explicit KvXmlParseException(const QString &message);
    KvXmlParseException(const QString &file, int line, int column, const QString &text);
    KvXmlParseException(const QXmlStreamReader &reader, const QString &text);
};

} // namespace xml_utils
} // namespace config_toolkit
} // namespace orvo
