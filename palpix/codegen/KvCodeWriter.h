#pragma once

#include <QString>
#include <QTextStream>

namespace orvo {
namespace palpix {

// Collects the text of one section of the generated C files, line by line,
// and writes C macro definitions in the fixed column layout the generated
// headers use. One writer serves one section and is dropped afterwards.
class KvCodeWriter
{
public:
    explicit KvCodeWriter(int capacity);
    KvCodeWriter(const KvCodeWriter &) = delete;
    KvCodeWriter &operator=(const KvCodeWriter &) = delete;

    // Put in front of every macro name that define writes. Macro names are
    // plain 8-bit text: anything outside Latin-1 is converted as Latin-1 does.
    void setPrefix(const QString &name);
    const QString &prefix() const { return m_prefix; }

    // "#define ", the prefix, the name padded to 40 columns, one blank and the
    // value padded on the left to 6 columns. Longer names or values are
    // written whole, so the columns only line up for the usual short ones.
    void define(const QString &name, const QString &value);
    // The same with the value written as "(%1u)".
    void define(const QString &name, unsigned int number);
    void defineUnsigned(const QString &name, unsigned int number);
    void defineInt(const QString &name, int number);
    void defineFlag(const QString &name, bool flag);

    void writeLine(const QString &text);
    // The format with %1 replaced by the value; no line end.
    void writeFormatted(const QString &format, const QString &value);
    void writeFormatted(const QString &format, unsigned int value);
    void writeIndent(int count);

    // Indent blanks and a text, without or with the line end.
    void writeIndented(int indent, const QString &text);
    void writeIndentedLine(int indent, const QString &text);
    // Indent blanks and a Latin-1 format filled with two texts.
    void writeIndented(int indent, const char *format, const QString &first, const QString &second);
    void writeIndentedLine(int indent, const char *format, const QString &first,
                           const QString &second);

    // Raw writes: a producer may put any text into the stream and end its
    // lines itself with endLine.
    QTextStream &stream() { return m_stream; }
    void write(const QString &text);
    void endLine();

    // Everything written so far.
    QString text();

private:
    QString m_text;
    QTextStream m_stream;
    QString m_prefix;
};

} // namespace palpix
} // namespace orvo
