/*
 * Tests the code generator's helpers for text and for files. Most text helpers are pure functions
 * or edit a QString in place, and the tests compare whole outputs against strings written by hand.
 * expectedBanner rebuilds the banner line by line, so both licenseHeader's output and the sentinel
 * file's content can be compared in full. The file tests run through TempDirTest, which gives each
 * test a fresh temporary directory.
 */
#include "config_toolkit/KvGeneratorUtils.h"
#include "config_toolkit/KvToolVersionInfo.h"

#include "common/KvTestUtil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace orvo::config_toolkit;

namespace {

// One input and its expected conversion, both UTF-8.
struct TextCase
{
    const char *input;
    const char *expected;
};

class ToCIdentifier : public ::testing::TestWithParam<TextCase>
{
};

TEST_P(ToCIdentifier, Converts)
{
    EXPECT_EQ(toCIdentifier(QString::fromUtf8(GetParam().input)),
              QString::fromUtf8(GetParam().expected));
}

// Characters outside an identifier become underscores and runs collapse to one. A leading digit
// gains an underscore prefix, and a trailing underscore is dropped. For example, "my widget-2"
// gives "my_widget_2", "a-" gives "a", and "a__b" gives "a_b".
INSTANTIATE_TEST_SUITE_P(Cases, ToCIdentifier,
                         ::testing::Values(TextCase { "", "" }, TextCase { "1abc", "_1abc" },
                                           TextCase { "my widget-2", "my_widget_2" },
                                           TextCase { "-a", "_a" }, TextCase { "a-", "a" },
                                           TextCase { "a__b", "a_b" },
                                           TextCase { "kvcfg palpix", "kvcfg_palpix" },
                                           TextCase { "\xc3\xa9t\xc3\xa9", "\xc3\xa9t\xc3\xa9" },
                                           // Number characters other than decimal digits
                                           // (superscript two, roman numeral twelve) are
                                           // kept and never lead either.
                                           TextCase { "\xc2\xb2x", "_\xc2\xb2x" },
                                           TextCase { "\xe2\x85\xab", "_\xe2\x85\xab" },
                                           TextCase { "a\xc2\xb2", "a\xc2\xb2" }));

TEST(WrapText, ShortTextUnchanged)
{
    // 76 characters with no space leave nothing to break at, so the text stays whole even past
    // width 75.
    const QString text(76, QLatin1Char('a'));
    EXPECT_EQ(wrapText(text, 75, QStringLiteral("\n* ")), text);
    EXPECT_EQ(wrapText(QStringLiteral("a b c"), 75, QStringLiteral("\n* ")), "a b c");
}

TEST(WrapText, BreaksAtLastSpaceWithinWidth)
{
    // 25 words of 3 letters and a space: 100 characters.
    QString text;
    for (int i = 0; i < 25; ++i)
        text += QStringLiteral("abc ");
    text.chop(1);
    text += QLatin1Char('d'); // 100 characters, no trailing space
    ASSERT_EQ(text.size(), 100);
    const QString wrapped = wrapText(text, 75, QStringLiteral("\n* "));
    // The column passes 75 at i = 76; the last space before it is at 75.
    QString expected = text;
    expected.replace(75, 1, QStringLiteral("\n* "));
    EXPECT_EQ(wrapped, expected);
    // Only one break: the 24 characters after it fit within the width.
    EXPECT_EQ(wrapped.count(QLatin1Char('\n')), 1);
}

TEST(WrapText, LongWordIsNotSplitAndLeadingSpaceIsNoBreak)
{
    const QString word(100, QLatin1Char('x'));
    EXPECT_EQ(wrapText(word, 10, QStringLiteral("\n")), word);
    const QString leading = QLatin1Char(' ') + QString(20, QLatin1Char('y'));
    // A space at index 0 is not taken as a break, so a space and 20 letters stay on one line even
    // at width 10.
    EXPECT_EQ(wrapText(leading, 10, QStringLiteral("\n")), leading);
}

TEST(WrapConditional, WrapsAndDropsEmptyLines)
{
    QString text = QStringLiteral("x\n\ny");
    wrapConditional(text, QStringLiteral("A"));
    // With a condition, each non-empty line is tab-indented between #if and an #endif comment
    // naming the condition, and the blank line is dropped.
    EXPECT_EQ(text, "#if A\n\tx\n\ty\n#endif //A\n");

    QString untouched = QStringLiteral("x\n\ny");
    // An empty condition leaves the text untouched, blank line included.
    wrapConditional(untouched, QString());
    EXPECT_EQ(untouched, "x\n\ny");
}

TEST(WrapHelpers, IncludeGuardAndExternC)
{
    QString text = QStringLiteral("int a;\n");
    // The guard name turns the space into an underscore, upper-cases the result and appends _H.
    wrapIncludeGuard(text, QStringLiteral("kvcfg palpix"));
    EXPECT_EQ(text,
              "#if !defined(KVCFG_PALPIX_H)\n#define KVCFG_PALPIX_H\n\nint a;\n\n"
              "#endif /* KVCFG_PALPIX_H */\n");
    QString c = QStringLiteral("int b;\n");
    wrapExternC(c);
    EXPECT_EQ(c,
              "#if defined(__cplusplus)\nextern \"C\" {\n#endif\n\nint b;\n\n"
              "#if defined(__cplusplus)\n}\n#endif\n\n");
}

TEST(TextHelpers, BoolsNumbersAndPatterns)
{
    EXPECT_TRUE(stringToBool(QStringLiteral("TRUE")));
    EXPECT_TRUE(stringToBool(QStringLiteral("True")));
    // Only the word true, in any letter case, is true; "1" and "yes" are false.
    EXPECT_FALSE(stringToBool(QStringLiteral("1")));
    EXPECT_FALSE(stringToBool(QStringLiteral("yes")));
    EXPECT_EQ(boolToString(true), "true");
    EXPECT_EQ(boolToString(false), "false");

    EXPECT_EQ(formatNumber(255, 16, 4), "0x00FF");
    // Base 16 gets 0x and upper-case digits padded to the width. Base 8 pads the octal digits "10"
    // to "010" and prefixes 0, giving "0010". Width 0 adds no padding.
    EXPECT_EQ(formatNumber(8, 8, 3), "0010");
    EXPECT_EQ(formatNumber(42, 10, 0), "42");

    EXPECT_TRUE(isDecimalText(QStringLiteral("0123")));
    EXPECT_FALSE(isDecimalText(QStringLiteral("12a")));
    EXPECT_FALSE(isDecimalText(QString()));
    EXPECT_TRUE(isDecimalNumberText(QStringLiteral(".5")));
    EXPECT_TRUE(isDecimalNumberText(QStringLiteral("1.5")));
    // Digits after the point are required and digits before it are not, so ".5" passes and "1."
    // fails.
    EXPECT_FALSE(isDecimalNumberText(QStringLiteral("1.")));
    EXPECT_TRUE(isHexNumberText(QStringLiteral("0XfF")));
    EXPECT_FALSE(isHexNumberText(QStringLiteral("0x")));
    // Needs the 0x prefix in either case, at least one hex digit, and nothing else.
    EXPECT_FALSE(isHexNumberText(QStringLiteral("x0x1")));

    QString comment = QString::fromUtf8("a*b \xc3\xa9\xc3\xa9");
    // Asterisks and non-ASCII characters become hexadecimal character references of their code
    // points; "*" becomes "&#x2A;".
    escapeForComment(comment);
    EXPECT_EQ(comment, "a&#x2A;b &#xE9;&#xE9;");

    QString marked = QStringLiteral("x ${KvMarkA} ${KvMarkB} ${KvMarkA} ${kvmarkA}");
    // Each ${KvMark<name>} is replaced wherever it occurs. The prefix is case-sensitive, so
    // "${kvmarkA}" stays.
    replaceMarkers({ { "A", QStringLiteral("1") }, { "B", QStringLiteral("2") } }, marked);
    EXPECT_EQ(marked, "x 1 2 1 ${kvmarkA}");
}

TEST(ParseNameVersion, Cases)
{
    auto ok = parseNameVersion(QStringLiteral("lib-1.2"));
    ASSERT_TRUE(ok.hasValue());
    EXPECT_EQ(ok.value().name, "lib");
    // Missing version parts are -1: "1.2" parses to 1, 2, -1, -1.
    EXPECT_EQ(ok.value().version, KvVersion(1, 2, -1, -1));

    // An empty name is accepted as long as one dash and a version follow.
    auto emptyName = parseNameVersion(QStringLiteral("-1.0"));
    ASSERT_TRUE(emptyName.hasValue());
    EXPECT_EQ(emptyName.value().name, "");

    // No dash and two dashes fail the same check, so a name cannot itself contain a dash.
    for (const char *bad : { "lib", "my-lib-1.2" }) {
        auto r = parseNameVersion(QString::fromLatin1(bad));
        EXPECT_FALSE(r.hasValue()) << bad;
        EXPECT_EQ(r.error().message(), "Exactly 1 dash should be in the string.");
    }
    auto noVersion = parseNameVersion(QStringLiteral("lib-"));
    EXPECT_FALSE(noVersion.hasValue());
    EXPECT_EQ(noVersion.error().message(), "String version is empty");
    EXPECT_EQ(nameVersionString(QStringLiteral("lib"), QStringLiteral("1.2")), "lib-1.2");
}

// The banner written by hand from the licence template's layout.
static QString expectedBanner(const QString &fileName, const QString &descriptionLines,
                              const QString &toolLines)
{
    const QString stars(80, QLatin1Char('*'));
    QString b;
    b += QStringLiteral("/*") + QString(78, QLatin1Char('*')) + QLatin1Char('\n');
    b += QStringLiteral("* File Name: ") + fileName + QLatin1Char('\n');
    b += QStringLiteral("*\n");
    b += QStringLiteral("* Description:\n");
    b += QStringLiteral("* ") + descriptionLines + QLatin1Char('\n');
    b += QStringLiteral("* This file was automatically generated and should not be modified.\n");
    // toolLines arrives with "* " already on each line and is followed by one bare "*" line.
    b += toolLines + QStringLiteral("*\n");
    b += stars + QLatin1Char('\n');
    b += QStringLiteral("* Copyright 2017-2019, Orvo\n");
    b += QStringLiteral("* SPDX-License-Identifier: Apache-2.0\n");
    b += QStringLiteral("*\n");
    b += QStringLiteral("* Licensed under the Apache License, Version 2.0 (the \"License\");\n");
    b += QStringLiteral("* you may not use this file except in compliance with the License.\n");
    b += QStringLiteral("* You may obtain a copy of the License at\n");
    b += QStringLiteral("*\n");
    b += QStringLiteral("*     http://www.apache.org/licenses/LICENSE-2.0\n");
    b += QStringLiteral("*\n");
    b += QStringLiteral("* Unless required by applicable law or agreed to in writing, software\n");
    b += QStringLiteral("* distributed under the License is distributed on an \"AS IS\" BASIS,\n");
    b += QStringLiteral(
        "* WITHOUT WARRANTIES OR CONDITIONS OF ANY KIND, either express or implied.\n");
    b += QStringLiteral("* See the License for the specific language governing permissions and\n");
    b += QStringLiteral("* limitations under the License.\n");
    // The last star line closes the comment, and a blank line separates it from the wrapped text.
    b += stars + QStringLiteral("/\n\n");
    return b;
}

TEST(LicenseHeader, MatchesTheBannerLayout)
{
    KvGeneratorInfo info;
    info.toolName = QStringLiteral("PalPix Configurator");
    info.toolVersion = QStringLiteral("2.0.0.1483");
    info.libraryLocation = QStringLiteral("/opt/lib");
    info.libraryVersion = QStringLiteral("3.1");
    QString text = QStringLiteral("int x;\n");
    // Tool lines hold the tool name and version, then the library location in parentheses with its
    // version.
    licenseHeader(text, QStringLiteral("kvcfg.c"), QStringLiteral("Short description."), info);
    const QString tools = QStringLiteral("* PalPix Configurator: 2.0.0.1483\n"
                                         "* Device Support Library (/opt/lib): 3.1\n");
    EXPECT_EQ(
        text.toStdString(),
        (expectedBanner(QStringLiteral("kvcfg.c"), QStringLiteral("Short description."), tools)
         + QStringLiteral("int x;\n"))
            .toStdString());
}

// Whatever the inserted texts hold, alone or joined by the sequential fills,
// the banner is one comment: opened at its start, closed at its end.
TEST(LicenseHeader, InsertedTextsNeitherOpenNorCloseAComment)
{
    KvGeneratorInfo info;
    info.toolName = QStringLiteral("Tool /* x");
    info.toolVersion = QStringLiteral("1*/");
    info.libraryLocation = QStringLiteral("lib/*/");
    info.libraryVersion = QStringLiteral("2");
    QString text = QStringLiteral("int x;\n");
    // "*%2" takes the description in the sequential fill: "*" meets "/".
    licenseHeader(text, QStringLiteral("*%2"), QStringLiteral("/x */ y"), info);
    EXPECT_EQ(text.count(QStringLiteral("/*")), 1);
    EXPECT_TRUE(text.startsWith(QStringLiteral("/*")));
    EXPECT_EQ(text.count(QStringLiteral("*/")), 1);
    EXPECT_TRUE(text.endsWith(QStringLiteral("*/\n\nint x;\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("* File Name: * /x * / y\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("* Tool / * x: 1* /\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("* Device Support Library (lib/ * /): 2\n")));
}

TEST(LicenseHeader, FillsPlaceholdersSequentially)
{
    QString text;
    licenseHeader(text, QStringLiteral("f%3.c"), QStringLiteral("d"), KvGeneratorInfo());
    // The %3 in the name is filled during the later sequential pass, so a placeholder inside a
    // filled value takes a later argument.
    EXPECT_TRUE(text.contains(QStringLiteral("* File Name: f2017.c\n")));
    // Without a complete tool pair no tool line is written.
    KvGeneratorInfo half;
    half.toolName = QStringLiteral("only name");
    EXPECT_EQ(half.toolLines(QStringLiteral("* ")), QString());
}

class TempDirTest : public ::testing::Test
{
protected:
    // A fresh directory per test, removed when the fixture is destroyed.
    QTemporaryDir dir;
    QString path(const QString &name) const { return dir.filePath(name); }
};

TEST_F(TempDirTest, WriteFileIfChangedWritesOnce)
{
    const QString file = path(QStringLiteral("a.txt"));
    EXPECT_TRUE(writeFileIfChanged(file, QStringLiteral("hello\n")));
    EXPECT_EQ(readFileText(file), "hello\n");
    // True only when the content differed and was written; a second identical write returns false.
    EXPECT_FALSE(writeFileIfChanged(file, QStringLiteral("hello\n")));
    EXPECT_TRUE(writeFileIfChanged(file, QStringLiteral("changed\n")));
    EXPECT_EQ(readFileText(file), "changed\n");
    // A missing file counts as empty: nothing to write for an empty text.
    EXPECT_FALSE(writeFileIfChanged(path(QStringLiteral("missing.txt")), QString()));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("missing.txt"))));
}

TEST_F(TempDirTest, FailedWriteIsNotReportedAsChange)
{
    // A path below a regular file can never be written.
    ASSERT_TRUE(kvtest::writeAll(path(QStringLiteral("plain")), "x"));
    // The plain form returns false on failure, the same as for an unchanged file.
    EXPECT_FALSE(writeFileIfChanged(path(QStringLiteral("plain/inside.txt")), QStringLiteral("t")));

    // The checked form tells the failure from an unchanged file.
    bool written = true;
    const KvError failed =
        writeFileIfChanged(path(QStringLiteral("plain/inside.txt")), QStringLiteral("t"), written);
    EXPECT_TRUE(failed.isError());
    EXPECT_FALSE(written);
    EXPECT_TRUE(failed.message().startsWith(QStringLiteral("Unable to write the file %1: ")
                                                .arg(path(QStringLiteral("plain/inside.txt")))))
        << failed.message().toStdString();
    // Success with written false means the content already matched.
    EXPECT_EQ(writeFileIfChanged(path(QStringLiteral("plain")), QStringLiteral("x"), written),
              KvError::success());
    EXPECT_FALSE(written);
    EXPECT_EQ(writeFileIfChanged(path(QStringLiteral("plain")), QStringLiteral("y"), written),
              KvError::success());
    // A differing text gives success and written true.
    EXPECT_TRUE(written);
}

TEST_F(TempDirTest, SentinelHoldsBannerAndReportsFailures)
{
    KvGeneratorInfo info;
    info.toolName = QStringLiteral("Tool");
    info.toolVersion = QStringLiteral("1.0");
    const QString out = path(QStringLiteral("gen/sub"));
    // Missing directories in the output path are created before the sentinel is written.
    EXPECT_FALSE(writeSentinelFile(out, info, QStringLiteral("kvcfg")).isError());
    // The sentinel is named after the given base with ".timestamp" appended.
    const QString content = readFileText(out + QStringLiteral("/kvcfg.timestamp"));
    EXPECT_EQ(content.toStdString(),
              expectedBanner(QStringLiteral("kvcfg.timestamp"),
                             QStringLiteral("Sentinel file for determining if generated source is "
                                            "up to date."),
                             QStringLiteral("* Tool: 1.0\n"))
                  .toStdString());

    ASSERT_TRUE(kvtest::writeAll(path(QStringLiteral("file")), "x"));
    const KvError blocked =
        writeSentinelFile(path(QStringLiteral("file/below")), info, QStringLiteral("kvcfg"));
    EXPECT_TRUE(blocked.isError());
    // A path below a regular file fails at directory creation, before any write is tried.
    EXPECT_EQ(blocked.message(), "Unable to create directory.");

    // The directory exists but the sentinel's place is taken by a directory.
    ASSERT_TRUE(QDir(out).mkpath(QStringLiteral("taken.timestamp")));
    const KvError failedWrite = writeSentinelFile(out, info, QStringLiteral("taken"));
    EXPECT_TRUE(failedWrite.isError());
    EXPECT_FALSE(failedWrite.message().isEmpty());
}

TEST_F(TempDirTest, KeyValueFile)
{
    EXPECT_EQ(readKeyValueFile(path(QStringLiteral("none"))).version, KvVersion(0, 0, 0, 0));
    EXPECT_TRUE(readKeyValueFile(path(QStringLiteral("none"))).entries.isEmpty());

    kvtest::writeAll(path(QStringLiteral("v")), "Version=2.1\nVersion=3.0\nKey=a=b\n\nOther\n");
    const KvToolVersionInfo info = readKeyValueFile(path(QStringLiteral("v")));
    // The first Version line sets the version, so 2.1 wins over 3.0.
    EXPECT_EQ(info.version, KvVersion(2, 1, -1, -1));
    // A value ends at the next '=', so "Key=a=b" gives "a".
    EXPECT_EQ(info.value(QStringLiteral("Key")), "a");
    // The blank line is stored under an empty key.
    EXPECT_TRUE(info.entries.contains(QString()));
    EXPECT_EQ(info.value(QStringLiteral("Other")), "");
    // An absent key gives a null string, unlike the empty value of Other.
    EXPECT_TRUE(info.value(QStringLiteral("Absent")).isNull());

    kvtest::writeAll(path(QStringLiteral("bad")), "Version=abc\n");
    const KvToolVersionInfo bad = readKeyValueFile(path(QStringLiteral("bad")));
    EXPECT_EQ(bad.version, KvVersion(0, 0, 0, 0));
    EXPECT_EQ(bad.value(QStringLiteral("Version")), "abc");

    const KvToolVersionInfo tool = readToolVersionInfo();
    EXPECT_EQ(tool.version.toString(true), "1.0.0");
    EXPECT_EQ(tool.value(QStringLiteral("Qualifier")), "0");
    EXPECT_EQ(tool.copyrightFirstYear(), 2017);
    EXPECT_EQ(tool.copyrightLastYear(), 2019);
}

} // namespace
