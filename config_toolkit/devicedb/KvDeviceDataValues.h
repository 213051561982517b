#pragma once

#include <QString>

#include <vector>

namespace orvo {
namespace config_toolkit {
namespace devicedb {

// The value spellings of device attributes and wounding entries. Words
// compare ignoring case and without trimming; a "false value" is
// isBooleanValue && !isTrueValue.

// "Y", "YES", "TRUE" in any case, or a decimal integer above 0.
bool isTrueValue(const QString &text);
// The true words, "N", "NO", "FALSE" in any case, or any decimal integer.
bool isBooleanValue(const QString &text);
// "NA" in any case.
bool isNaValue(const QString &text);
// A 32-bit signed integer in base 10.
bool isIntegerValue(const QString &text);
// Decimal or 0x-prefixed hexadecimal entries separated by ";".
bool isNumberList(const QString &text);
// The entries of a number list in text order; empty for a text that is no
// number list or holds an entry beyond 32 bits.
std::vector<int> parseNumberList(const QString &text);

// A file name inside a library file, joined to that file's directory as
// written ("." and ".." stay, so that the cache key is the text the file
// gives); an absolute name is taken unchanged, an empty one names the
// directory. Qt counts ":name" as absolute (an embedded resource): such a
// name is joined like a relative one, so that a library file cannot reach
// into the program's own resources.
QString libraryFilePath(const QString &baseDir, const QString &name);

} // namespace devicedb
} // namespace config_toolkit
} // namespace orvo
