#pragma once

#include "KvError.h"
#include "KvResultOrError.h"
#include "KvVersion.h"

#include <QString>

#include <utility>
#include <vector>

namespace orvo {
namespace config_toolkit {

// Who generated a file; any of the texts may be empty.
struct KvGeneratorInfo
{
    QString libraryLocation;
    QString libraryVersion;
    QString toolName;
    QString toolVersion;

    QString toolLines(const QString &prefix) const;
};

struct KvNameVersion
{
    QString name;
    KvVersion version;
};

// Prepends the licence banner of generated files to `text`.
void licenseHeader(QString &text, const QString &fileName, const QString &description,
                   const KvGeneratorInfo &info);
QString wrapText(const QString &text, int width, const QString &breakText);
void wrapIncludeGuard(QString &text, const QString &name);
void wrapExternC(QString &text);
void wrapConditional(QString &text, const QString &condition);

KvError createDirectory(const QString &path);
KvError writeSentinelFile(const QString &directory, const KvGeneratorInfo &info,
                          const QString &baseName);
QString readFileText(const QString &path);
// Writes the text when it differs from the file's content. Returns true only
// when the file now holds the new text; the file is replaced atomically.
bool writeFileIfChanged(const QString &path, const QString &text);
// The same, telling a failed write from an unchanged file: the error names
// the file and the system's cause; `written` says whether the file changed.
KvError writeFileIfChanged(const QString &path, const QString &text, bool &written);
// Writes the files (path, text) whose text differs from their content, all
// together: either every changed file holds its new text or, when one cannot
// be put in place, every one keeps its old content. A file whose text did
// not change is left alone and keeps its modification time.
KvError writeFilesIfChanged(const std::vector<std::pair<QString, QString>> &files);

const QString &boolToString(bool value);
bool stringToBool(const QString &text);
QString toCIdentifier(const QString &text);
QString nameVersionString(const QString &name, const QString &version);
KvResultOrError<KvNameVersion> parseNameVersion(const QString &text);
bool isDecimalText(const QString &text);
bool isDecimalNumberText(const QString &text);
bool isHexNumberText(const QString &text);
QString formatNumber(unsigned value, int base, int width);
void escapeForComment(QString &text);

// Texts from outside (names, messages, paths) that end up inside a C comment
// or on a preprocessor line must stay there. Line breaks (CR, LF, VT, FF,
// NEL, LS, PS) become blanks and comment delimiters are broken up.
QString commentSafeText(const QString &text);
// As commentSafeText, for the rest of an unquoted directive line such as
// "#error text": a trailing backslash (or its trigraph), which would splice
// the next line into the directive, is dropped as well.
QString directiveSafeText(const QString &text);
// The inside of a string literal on one directive line ("#error \"%1\""):
// line breaks become blanks, backslashes and double quotes are escaped, and
// "??" is written "?\?" so that no trigraph forms.
QString directiveStringText(const QString &text);
void replaceMarker(const char *name, const QString &replacement, QString &text);
void replaceMarkers(const std::vector<std::pair<const char *, QString>> &markers, QString &text);

} // namespace config_toolkit
} // namespace orvo
