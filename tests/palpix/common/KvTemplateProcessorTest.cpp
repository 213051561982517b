/*
 * Tests template expansion. A template file is written to a temporary directory and processed line
 * by line, and each backquote-dollar marker is replaced by a named variable. The fixture sets the
 * application name and version and fixes the clock, so prepare fills the generator, date, user and
 * file-base variables predictably. Cases cover adjacent markers, multi-line values, a last line
 * without a break, markers carried in by a value, unknown or malformed markers and a missing
 * template.
 */
#include "palpix/common/KvTemplateProcessor.h"

#include "config_toolkit/KvApplicationInfo.h"

#include "common/KvTestUtil.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace orvo::palpix::common;

namespace {

class Processor : public KvTemplateProcessor
{
};

class TemplateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvo::config_toolkit::initApplicationInfo(QStringLiteral("PalPix Configurator"), 2, 0, 0,
                                                  1483);
    }

    QString expand(const QByteArray &templateText)
    {
        const QString path = dir.filePath(QStringLiteral("t.txt"));
        kvtest::writeAll(path, templateText);
        return processor.processTemplate(path);
    }

    // The fixed clock makes DATE the year alone and FULL_DATE month/day/year followed by the time.
    kvtest::ScopedClock clock { QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9)) };
    QTemporaryDir dir;
    Processor processor;
};

TEST_F(TemplateTest, CommonVariables)
{
    kvtest::ScopedEnvironment environment("USER", "alice");
    processor.prepare(QStringLiteral("kvcfg_palpix"));
    EXPECT_EQ(processor.variable("GENERATOR"), "PalPix Configurator 2.0.0.1483");
    EXPECT_EQ(processor.variable("DATE"), "2024");
    EXPECT_EQ(processor.variable("FULL_DATE"), "03/05/2024 07:08:09");
    EXPECT_EQ(processor.variable("USER"), "alice");
    EXPECT_EQ(processor.variable("FILE_BASE"), "kvcfg_palpix");
    EXPECT_EQ(processor.variable("FILE_BASE_UPPER"), "KVCFG_PALPIX");

    // An empty USER falls back to USERNAME, and with USERNAME unset as well, USER is empty.
    environment.set("USER", "");
    environment.set("USERNAME", "bob");
    processor.prepare(QStringLiteral("x"));
    EXPECT_EQ(processor.variable("USER"), "bob");
    environment.unset("USERNAME");
    processor.prepare(QStringLiteral("x"));
    EXPECT_EQ(processor.variable("USER"), "");
}

TEST_F(TemplateTest, AdjacentMarkersAndMultiLineValues)
{
    processor.prepare(QStringLiteral("kvcfg_palpix"));
    processor.setVariable("A", QStringLiteral("#define A 1\n"));
    processor.setVariable("B", QStringLiteral("#define B 2\n"));
    processor.setVariable("PIN_CONFIG", QStringLiteral("    {1},\n    {2},\n"));
    // Adjacent markers expand in sequence, and values carry their own line breaks. The line
    // holding them still ends in its own newline, which adds an empty line after the two defines.
    EXPECT_EQ(expand("`$A``$B`\n{\n`$PIN_CONFIG`};\nplain line\n"),
              "#define A 1\n#define B 2\n\n{\n    {1},\n    {2},\n};\nplain line\n");
}

TEST_F(TemplateTest, IncludeGuardAndLastLineWithoutBreak)
{
    processor.prepare(QStringLiteral("kvcfg_palpix"));
    // The last line had no break, but the output ends with one.
    EXPECT_EQ(expand("#if !defined(`$FILE_BASE_UPPER`_H)\n/* `$FILE_BASE`.h */"),
              "#if !defined(KVCFG_PALPIX_H)\n/* kvcfg_palpix.h */\n");
}

TEST_F(TemplateTest, MarkerBroughtInByAValueIsNotExpanded)
{
    processor.prepare(QStringLiteral("f"));
    processor.setVariable("X", QStringLiteral("`$FILE_BASE`"));
    // Text that a value brings in is not scanned again for markers.
    EXPECT_EQ(expand("`$X` end\n"), "`$FILE_BASE` end\n");
    // ... unless the same marker also stands later in the line as read.
    EXPECT_EQ(expand("`$X` `$FILE_BASE`\n"), "f f\n");
    // A backquote-dollar without its closing backquote is plain text.
    EXPECT_EQ(expand("cost `$5\n"), "cost `$5\n");
}

TEST_F(TemplateTest, UnknownOrEmptyMarkerThrows)
{
    processor.prepare(QStringLiteral("f"));
    // An unknown name and the two malformed marker lines each throw the same runtime_error.
    for (const char *line : { "x `$NOPE` y\n", "``$`\n", "`$`\n" }) {
        try {
            expand(line);
            FAIL() << "expected a failure for " << line;
        } catch (const std::runtime_error &e) {
            EXPECT_STREQ(e.what(), "Replacement string was not processed");
        }
    }
}

TEST_F(TemplateTest, MissingTemplateIsEmpty)
{
    processor.prepare(QStringLiteral("f"));
    // A template path that cannot be read expands to an empty result instead of throwing.
    EXPECT_EQ(processor.processTemplate(QStringLiteral(":/templates/none")), "");
}

} // namespace
