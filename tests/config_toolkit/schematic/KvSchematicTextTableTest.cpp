// The text table of a diagram: its line syntax, the three texts of a bad
// line, and that a failure keeps nothing.
#include "common/KvTestUtil.h"

#include "config_toolkit/schematic/KvSchematicTextTable.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

using namespace orvo::config_toolkit;
using namespace orvo::config_toolkit::schematic;

namespace {

using TableEntries = std::map<std::pair<std::string, int>, std::string>;

// Flattens the two-level names() map, by type and then by index, into one map keyed by both, so
// whole tables compare in a single EXPECT_EQ.
TableEntries tableEntries(const KvSchematicTextTable &table)
{
    TableEntries entries;
    for (const auto &byType : table.names()) {
        for (const auto &byIndex : byType.second)
            entries[{ byType.first, byIndex.first }] = byIndex.second;
    }
    return entries;
}

// A file's bytes and either its expected entries or, when message is non-empty, the exact error
// text.
struct TableCase
{
    const char *name;
    std::string bytes;
    TableEntries entries; // when message is empty
    const char *message = "";
};

void PrintTo(const TableCase &c, std::ostream *os) { *os << c.name; }

// The three failure texts the reader reports: a missing field, an index that is not a number, and
// an index outside int.
const char tableMissing[] = "invalid vector<T> subscript";
const char tableNotNumber[] = "invalid stoi argument";
const char tableRange[] = "stoi argument out of range";

// Each test writes its file into a fresh temporary directory, which QTemporaryDir removes
// afterwards.
class SchematicTextTable : public ::testing::TestWithParam<TableCase>
{
protected:
    QTemporaryDir dir;
};

TEST_P(SchematicTextTable, ReadsEntriesOrFailsWholly)
{
    const TableCase &c = GetParam();
    const QString path = dir.filePath(QStringLiteral("names.txt"));
    ASSERT_TRUE(kvtest::writeAll(path, QByteArray::fromStdString(c.bytes)));
    const auto result = readSchematicTextTable(path);
    // A non-empty message means the read must fail with code -1 and exactly that text, and no
    // entries are compared.
    if (*c.message) {
        EXPECT_FALSE(result.hasValue());
        EXPECT_EQ(result.error(), KvError(-1, QString::fromLatin1(c.message)));
        return;
    }
    // On success the error must be KvError::success() and the entries must match exactly.
    ASSERT_TRUE(result.hasValue()) << result.error().message().toStdString();
    EXPECT_EQ(result.error(), KvError::success());
    EXPECT_EQ(tableEntries(result.value()), c.entries);
}

// Spaces separate fields; tabs and CR are trimmed from line ends but do not split. One final line
// break is allowed, but any empty or blank line, the last one included, fails the whole file.
INSTANTIATE_TEST_SUITE_P(
    Cases, SchematicTextTable,
    ::testing::Values(
        TableCase { "one_entry", "peri 0 peri[0]\n", { { { "peri", 0 }, "peri[0]" } } },
        TableCase { "no_final_line_break", "peri 0 peri[0]", { { { "peri", 0 }, "peri[0]" } } },
        TableCase { "spaces_around_and_between",
                    "  peri    0   peri[0]   \r\n\tblk 1 blk[1]\t\n",
                    { { { "peri", 0 }, "peri[0]" }, { { "blk", 1 }, "blk[1]" } } },
        TableCase { "later_line_replaces",
                    "peri 0 first\nperi 1 other\nperi 0 second\n",
                    { { { "peri", 0 }, "second" }, { { "peri", 1 }, "other" } } },
        TableCase { "types_compare_exactly",
                    "Peri 0 a\nperi 0 b\n",
                    { { { "Peri", 0 }, "a" }, { { "peri", 0 }, "b" } } },
        TableCase {
            "extra_fields_ignored", "peri 2 name more fields\n", { { { "peri", 2 }, "name" } } },
        // The index as the C library reads it: sign, leading digits.
        TableCase { "index_forms",
                    "a -3 m\nb +4 p\nc 7abc q\nd 007 r\ne -2147483648 s\nf 2147483647 t\n",
                    { { { "a", -3 }, "m" },
                      { { "b", 4 }, "p" },
                      { { "c", 7 }, "q" },
                      { { "d", 7 }, "r" },
                      { { "e", -2147483647 - 1 }, "s" },
                      { { "f", 2147483647 }, "t" } } },
        // Latin-1 bytes, stored as UTF-8; a line ends at its first NUL.
        TableCase { "latin1_and_nul",
                    std::string("caf\xE9 1 na\0me x\n", 15),
                    { { { "caf\xC3\xA9", 1 }, "na" } } },
        TableCase { "empty_file", "", {} },
        TableCase { "empty_line", "peri 0 a\n\nblk 1 b\n", {}, tableMissing },
        TableCase { "two_final_line_breaks", "peri 0 a\n\n", {}, tableMissing },
        TableCase { "spaces_only_line", "peri 0 a\n   \n", {}, tableMissing },
        TableCase { "tabs_do_not_separate", "peri\t0\ta\n", {}, tableMissing },
        TableCase { "two_fields", "peri 0\n", {}, tableMissing },
        TableCase { "letters_for_index", "peri zero a\n", {}, tableNotNumber },
        // The index is converted before the name is looked for.
        TableCase { "two_fields_not_a_number", "peri x\n", {}, tableNotNumber },
        TableCase { "sign_alone", "peri - a\n", {}, tableNotNumber },
        TableCase { "eleven_digits", "peri 12345678901 a\n", {}, tableRange },
        TableCase { "just_above_int", "peri 2147483648 a\n", {}, tableRange },
        TableCase { "just_below_int", "peri -2147483649 a\n", {}, tableRange }),
    [](const auto &info) { return std::string(info.param.name); });

// One file per failure text, each with a good line before the bad one.
TEST(SchematicTextTableFiles, FailureFixtures)
{
    const std::pair<const char *, const char *> cases[] = {
        { "schematic/table_missing_field.txt", tableMissing },
        { "schematic/table_not_a_number.txt", tableNotNumber },
        { "schematic/table_out_of_range.txt", tableRange },
    };
    for (const auto &c : cases) {
        // Fixtures on disk must fail with the same texts as the generated files above.
        const auto result = readSchematicTextTable(kvtest::dataPath(QString::fromLatin1(c.first)));
        EXPECT_FALSE(result.hasValue()) << c.first;
        EXPECT_EQ(result.error(), KvError(-1, QString::fromLatin1(c.second))) << c.first;
    }
}

TEST(SchematicTextTableFiles, UnreadableFileIsNamed)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("absent.txt"));
    // A missing file and a directory both fail to open, and the message ends with the path exactly
    // as given.
    EXPECT_EQ(readSchematicTextTable(path).error(),
              KvError(-1, QStringLiteral("Cannot open file. ") + path));
    EXPECT_EQ(readSchematicTextTable(dir.path()).error(),
              KvError(-1, QStringLiteral("Cannot open file. ") + dir.path()));
}

TEST(SchematicTextTableLookup, AbsentTypeOrIndexIsEmpty)
{
    KvSchematicTextTable table;
    // parseLine adds one entry directly, without any file.
    table.parseLine("peri 0 peri[0]");
    EXPECT_EQ(table.name("peri", 0), "peri[0]");
    EXPECT_EQ(table.name("peri", 1), "");
    EXPECT_EQ(table.name("blk", 0), "");
    // Lookup is case-sensitive and gives an empty string for an unknown type or index.
    EXPECT_EQ(table.name("PERI", 0), "");
}

TEST(SchematicTextTableLookup, SplitTokensDropsEmptyPieces)
{
    using Tokens = std::vector<std::string>;
    EXPECT_EQ(splitTokens("", " "), Tokens {});
    EXPECT_EQ(splitTokens("   ", " "), Tokens {});
    EXPECT_EQ(splitTokens(" a  b ", " "), (Tokens { "a", "b" }));
    // Each delimiter character splits on its own, and runs of delimiters give no empty tokens.
    EXPECT_EQ(splitTokens("a,b;;c", ",;"), (Tokens { "a", "b", "c" }));
    // A tab is not in the delimiter set, so it stays inside the token; that is why tabs fail to
    // separate table fields.
    EXPECT_EQ(splitTokens("a\tb", " "), Tokens { "a\tb" });
}

} // namespace
