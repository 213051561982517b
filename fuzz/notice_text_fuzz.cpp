// Notice and licence texts come from outside (personality rules, device
// names, library paths): whatever they hold, the notices header and the
// wrapper files that carry them stay well-formed C. Every directive is one
// line holding one string literal whose quotes and backslashes are escaped,
// no trigraph can form, and every comment opens and closes exactly once.
//
// Input: fields separated by NUL bytes: message, owner display path, a
// byte choosing severity and root-cause flag, then library path, library
// version, tool name, tool version. Missing fields are empty; the notice is
// given three times with the three severities as well.
#include "config_toolkit/config_hw/codegen/KvCodeGenOutput.h"
#include "config_toolkit/config_hw/codegen/KvNoticesHeader.h"
#include "config_toolkit/config_hw/codegen/KvWrapperFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <vector>

using namespace orvo::config_toolkit;
using namespace orvo::config_toolkit::config_hw::codegen;

namespace {

QTemporaryDir *outputDir = nullptr;

bool isOtherLineBreak(QChar c)
{
    const ushort u = c.unicode();
    return u == '\r' || u == '\v' || u == '\f' || u == 0x85 || u == 0x2028 || u == 0x2029;
}

// Walks the text as the C preprocessor sees comments and string literals:
// a comment closes once, "*/" never stands outside one, a string literal
// ends on its own line, and outside comments no "??" is left.
void checkWellFormed(const QString &text)
{
    enum { Code, Comment, String } state = Code;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const QChar next = i + 1 < text.size() ? text.at(i + 1) : QChar();
        switch (state) {
        case Code:
            if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
                state = Comment;
                ++i;
            } else if (c == QLatin1Char('*') && next == QLatin1Char('/')) {
                abort(); // a comment closed twice
            } else if (c == QLatin1Char('/') && next == QLatin1Char('/')) {
                abort(); // the writers write no line comments
            } else if (c == QLatin1Char('"')) {
                state = String;
            } else if (c == QLatin1Char('?') && next == QLatin1Char('?')) {
                abort();
            }
            break;
        case Comment:
            if (c == QLatin1Char('/') && next == QLatin1Char('*'))
                abort(); // a nested opening: the text broke out of its place
            if (c == QLatin1Char('*') && next == QLatin1Char('/')) {
                state = Code;
                ++i;
            }
            break;
        case String:
            if (c == QLatin1Char('\n') || isOtherLineBreak(c))
                abort();
            if (c == QLatin1Char('?') && next == QLatin1Char('?'))
                abort();
            if (c == QLatin1Char('\\')) {
                // Only quotes, backslashes and the "?" of a broken "??" are
                // escaped.
                if (next != QLatin1Char('"') && next != QLatin1Char('\\')
                    && next != QLatin1Char('?'))
                    abort();
                ++i;
            } else if (c == QLatin1Char('"')) {
                state = Code;
            }
            break;
        }
    }
    if (state != Code)
        abort();
}

QString readText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        abort();
    return QString::fromUtf8(file.readAll());
}

// Directive lines: one per root-cause error or warning, each a whole
// string literal on its own line.
int checkDirectives(const QString &text)
{
    int count = 0;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (!line.startsWith(QLatin1String("#error"))
            && !line.startsWith(QLatin1String("#warning")))
            continue;
        ++count;
        const int open = line.indexOf(QLatin1Char('"'));
        if (open < 0 || !line.endsWith(QLatin1Char('"')) || line.size() - open < 2)
            abort();
        for (const QChar c : line) {
            if (isOtherLineBreak(c))
                abort();
        }
    }
    return count;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    static QTemporaryDir dir; // after the application: destroyed before it
    outputDir = &dir;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QList<QByteArray> parts =
        QByteArray(reinterpret_cast<const char *>(data), int(size)).split('\0');
    const auto field = [&](int index) {
        return index < parts.size() ? QString::fromUtf8(parts.at(index)) : QString();
    };
    const int choice = parts.size() > 2 && !parts.at(2).isEmpty() ? uchar(parts.at(2).at(0)) : 0;
    KvGeneratorInfo info;
    info.libraryLocation = field(3);
    info.libraryVersion = field(4);
    info.toolName = field(5);
    info.toolVersion = field(6);

    std::vector<KvDesignNotice> notices;
    notices.emplace_back(std::vector<QString> { "hw" }, field(1), choice % 4, field(0));
    notices.back().isRootCause = (choice & 4) == 0;
    for (int severity = 0; severity < 3; ++severity)
        notices.emplace_back(std::vector<QString> { "hw" }, field(1), severity, field(0));
    int expected = 0;
    for (const KvDesignNotice &notice : notices)
        expected += notice.isRootCause && (notice.severity == 0 || notice.severity == 1) ? 1 : 0;

    const QString path = outputDir->path();
    KvCodeGenOutput output { QDir(path) };
    if (writeNoticesHeader(output, notices, path, info).isError())
        abort();
    if (writeWrapperHeader(output, info).isError() || writeWrapperSource(output, info).isError())
        abort();
    const QString notice = readText(QDir(path).filePath(noticesFileName()));
    checkWellFormed(notice);
    if (checkDirectives(notice) != expected)
        abort();
    for (const char *name : { "kvcfg.h", "kvcfg.c" }) {
        const QString text = readText(QDir(path).filePath(QString::fromLatin1(name)));
        checkWellFormed(text);
        if (checkDirectives(text) != 0)
            abort();
    }
    return 0;
}
