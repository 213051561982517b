/*
 * Checks the text writer that builds the generated C output. Macro lines get an optional prefix
 * and two columns: the name is padded to 40 characters, not counting the prefix, and the value is
 * right-aligned to 6, with neither cut when longer. Plain, indented, formatted and raw stream
 * writes all collect in one text in the order they were made. Each test builds its own writer and
 * compares text() with the exact expected string.
 */
#include "palpix/codegen/KvCodeWriter.h"

#include "common/KvTestUtil.h"

#include <functional>

#include <gtest/gtest.h>

using orvo::palpix::KvCodeWriter;

namespace {

QString blanks(int n) { return QString(n, QLatin1Char(' ')); }

struct DefineCase
{
    const char *label;
    std::function<void(KvCodeWriter &)> write;
    QString expected;
};

// Lets gtest show a failing case by its label instead of the struct's raw bytes.
void PrintTo(const DefineCase &c, std::ostream *os) { *os << c.label; }

class KvCodeWriterDefine : public ::testing::TestWithParam<DefineCase>
{
};

// The name column counts the name alone (40 characters after the prefix);
// the value column is right-aligned to 6 characters; neither cuts.
TEST_P(KvCodeWriterDefine, WritesTheMacroLine)
{
    KvCodeWriter writer(1000);
    GetParam().write(writer);
    EXPECT_EQ(writer.text(), GetParam().expected);
}

const QString name45 = QStringLiteral("A_VERY_LONG_MACRO_NAME_THAT_DOES_NOT_FIT_IN_4");

INSTANTIATE_TEST_SUITE_P(
    Cases, KvCodeWriterDefine,
    ::testing::Values(
        DefineCase { "unsigned with prefix",
                     [](KvCodeWriter &w) {
                         w.setPrefix(QStringLiteral("KV_PALPIX_"));
                         // Trace: WIDGET_COUNT has 12 characters, so 28 blanks fill it to 40, then
                         // a separating space, then "(3u)" of 4 characters behind 2 blanks to
                         // reach 6.
                         w.define(QStringLiteral("WIDGET_COUNT"), 3u);
                     },
                     QStringLiteral("#define KV_PALPIX_WIDGET_COUNT") + blanks(28) + " " + blanks(2)
                         + "(3u)\n" },
        DefineCase { "defineUnsigned without prefix",
                     [](KvCodeWriter &w) { w.defineUnsigned(QStringLiteral("N"), 4294967295u); },
                     QStringLiteral("#define N") + blanks(39) + " (4294967295u)\n" },
        DefineCase {
            "signed number", [](KvCodeWriter &w) { w.defineInt(QStringLiteral("PIN_COUNT"), 12); },
            QStringLiteral("#define PIN_COUNT") + blanks(31) + " " + blanks(1) + "(12u)\n" },
        DefineCase { "flag on and off",
                     [](KvCodeWriter &w) {
                         w.defineFlag(QStringLiteral("ON"), true);
                         // Flags become "(1u)" and "(0u)", so the separating space plus 2 blanks
                         // come out as three spaces.
                         w.defineFlag(QStringLiteral("OFF"), false);
                     },
                     QStringLiteral("#define ON") + blanks(38) + "   (1u)\n"
                         + QStringLiteral("#define OFF") + blanks(37) + "   (0u)\n" },
        DefineCase { "45-character name and 7-character value written whole",
                     [](KvCodeWriter &w) { w.define(name45, QStringLiteral("(1234u)")); },
                     QStringLiteral("#define ") + name45 + " (1234u)\n" },
        DefineCase {
            "name of exactly 40 characters",
            [](KvCodeWriter &w) { w.define(QString(40, QLatin1Char('X')), QStringLiteral("1")); },
            QStringLiteral("#define ") + QString(40, QLatin1Char('X')) + " " + blanks(5) + "1\n" },
        DefineCase { "text value",
                     [](KvCodeWriter &w) {
                         w.setPrefix(QStringLiteral("P_"));
                         // The "P_" prefix is not counted: X takes 39 blanks, and the text "abc"
                         // is written as given, behind 3 blanks.
                         w.define(QStringLiteral("X"), QStringLiteral("abc"));
                     },
                     QStringLiteral("#define P_X") + blanks(39) + "    abc\n" },
        DefineCase { "non-Latin-1 name converted as Latin-1",
                     [](KvCodeWriter &w) { w.define(QStringLiteral("A\u20acB"), 1u); },
                     QStringLiteral("#define A?B") + blanks(37) + "   (1u)\n" }));

TEST(KvCodeWriter, StartsEmpty)
{
    KvCodeWriter writer(1000);
    EXPECT_TRUE(writer.text().isEmpty());
}

// Raw stream writes, formatted writes and indents all land in the text in
// order, whether or not the last line was ended.
TEST(KvCodeWriter, MixesLinesRawWritesAndFormats)
{
    KvCodeWriter writer(1000);
    writer.writeLine(QStringLiteral("/* a */"));
    writer.writeIndent(8);
    // Formatted writes do not end the line; endLine does, and writeIndent(0) adds nothing.
    writer.writeFormatted(QStringLiteral(".numSns = %1u,"), 5u);
    writer.endLine();
    writer.writeIndent(0);
    writer.writeFormatted(QStringLiteral("{ /* %1 */"), QStringLiteral("Button0"));
    writer.endLine();
    // Text written through stream() lands straight after the earlier writes, with no newline
    // added.
    writer.stream() << "tail";
    EXPECT_EQ(writer.text(),
              QStringLiteral("/* a */\n        .numSns = 5u,\n{ /* Button0 */\ntail"));
    writer.write(QStringLiteral("!"));
    EXPECT_EQ(writer.text(),
              QStringLiteral("/* a */\n        .numSns = 5u,\n{ /* Button0 */\ntail!"));
}

TEST(KvCodeWriter, IndentedWrites)
{
    KvCodeWriter writer(1000);
    writer.writeIndented(4, QStringLiteral("{"));
    writer.endLine();
    // writeIndentedLine ends its line but writeIndented does not, and the "%1" passed as an
    // argument appears literally in the output.
    writer.writeIndentedLine(8, ".%1 = %2,", QStringLiteral("fingerTh"), QStringLiteral("100u"));
    writer.writeIndented(8, ".%1 = %2", QStringLiteral("a"), QStringLiteral("%1"));
    writer.endLine();
    writer.writeIndentedLine(4, QStringLiteral("},"));
    EXPECT_EQ(writer.text(),
              QStringLiteral("    {\n        .fingerTh = 100u,\n        .a = %1\n    },\n"));
}

// A substituted value that itself holds a placeholder is not expanded again.
TEST(KvCodeWriter, FormattedValueIsInsertedLiterally)
{
    KvCodeWriter writer(1000);
    // Both placeholders in the substituted value are kept exactly as written.
    writer.writeFormatted(QStringLiteral("<%1>"), QStringLiteral("%1%2"));
    EXPECT_EQ(writer.text(), QStringLiteral("<%1%2>"));
}

} // namespace
