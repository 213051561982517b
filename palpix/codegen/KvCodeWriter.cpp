/*
 * Accumulates generated C text in a string through a text stream and formats macro definitions in
 * fixed columns. All define overloads end in the string form, which writes one padded line. text()
 * flushes the stream and returns everything written.
 */
#include "palpix/codegen/KvCodeWriter.h"

namespace orvo {
namespace palpix {

namespace {

const int macroNameWidth = 40;
const int macroValueWidth = 6;

// Round trip through Latin-1: Qt turns characters outside Latin-1 into '?'.
QString latin1(const QString &text) { return QString::fromLatin1(text.toLatin1()); }

} // namespace

KvCodeWriter::KvCodeWriter(int capacity)
{
    m_text.reserve(capacity);
    // The stream writes into m_text, so the reserved capacity serves all later writes.
    m_stream.setString(&m_text, QIODevice::WriteOnly);
}

void KvCodeWriter::setPrefix(const QString &name) { m_prefix = latin1(name); }

void KvCodeWriter::define(const QString &name, const QString &value)
{
    // Example: prefix "KV_", name "FOO" and value "(3u)" give "#define KV_FOO", 37 pad blanks, one
    // separating blank, two more pad blanks, then "(3u)".
    m_stream << "#define " << m_prefix
             << latin1(name).leftJustified(macroNameWidth, QLatin1Char(' ')) << ' '
             << value.rightJustified(macroValueWidth, QLatin1Char(' '));
    endLine();
}

void KvCodeWriter::define(const QString &name, unsigned int number)
{
    define(name, QStringLiteral("(%1u)").arg(number));
}

void KvCodeWriter::defineUnsigned(const QString &name, unsigned int number)
{
    define(name, number);
}

void KvCodeWriter::defineInt(const QString &name, int number)
{
    // Uses the same "(%1u)" form as the unsigned overload, with the signed number as text.
    define(name, QStringLiteral("(%1u)").arg(number));
}

// True gives "(1u)", false gives "(0u)".
void KvCodeWriter::defineFlag(const QString &name, bool flag) { define(name, flag ? 1u : 0u); }

void KvCodeWriter::writeLine(const QString &text)
{
    m_stream << text;
    endLine();
}

void KvCodeWriter::writeFormatted(const QString &format, const QString &value)
{
    m_stream << format.arg(value);
}

void KvCodeWriter::writeFormatted(const QString &format, unsigned int value)
{
    m_stream << format.arg(value);
}

void KvCodeWriter::writeIndent(int count)
{
    // Zero or negative counts write nothing.
    if (count > 0)
        m_stream << QString(count, QLatin1Char(' '));
}

void KvCodeWriter::writeIndented(int indent, const QString &text)
{
    writeIndent(indent);
    m_stream << text;
}

void KvCodeWriter::writeIndentedLine(int indent, const QString &text)
{
    writeIndented(indent, text);
    endLine();
}

void KvCodeWriter::writeIndented(int indent, const char *format, const QString &first,
                                 const QString &second)
{
    // A single arg call fills %1 and %2 together, so a % sequence inside first is not replaced
    // again by second.
    writeIndented(indent, QString::fromLatin1(format).arg(first, second));
}

void KvCodeWriter::writeIndentedLine(int indent, const char *format, const QString &first,
                                     const QString &second)
{
    writeIndented(indent, format, first, second);
    endLine();
}

void KvCodeWriter::write(const QString &text) { m_stream << text; }

void KvCodeWriter::endLine()
{
    // No flush per line: text() flushes before the text is read.
    m_stream << '\n';
}

QString KvCodeWriter::text()
{
    // Flushing moves text still buffered in the stream into m_text before it is copied.
    m_stream.flush();
    return m_text;
}

} // namespace palpix
} // namespace orvo
