/*
 * Checks the generator's template resources and the manager that fills them. Templates are read
 * line by line from the resource tree and checked three ways: by line count, by the order in which
 * their backtick-dollar markers first appear, and by fixed lines at known zero-based indexes. The
 * last test makes one generateTexts call and checks the manager's fixed names, the XML prologue,
 * and the header and source it fills, with no marker left unreplaced.
 */
#include "palpix/codegen/KvCodeGenerator.h"
#include "palpix/KvConfigManager.h"
#include "palpix/model/KvConfiguration.h"

#include "config_toolkit/KvApplicationInfo.h"

#include "common/KvTestUtil.h"

#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

#include <gtest/gtest.h>

using namespace orvo::palpix;

namespace {

// Registers the resources before opening, since the ":" paths resolve only after that; Text mode
// normalises line ends and readLine drops them, so the count is the number of lines. A missing
// file gives an empty list and a failed expectation.
QStringList templateLines(const QString &path)
{
    initPalpixResources();
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text)) << path.toStdString();
    QStringList lines;
    QTextStream in(&file);
    while (!in.atEnd())
        lines << in.readLine();
    return lines;
}

// Marker names in order of first appearance.
QStringList markersInOrder(const QStringList &lines)
{
    // InvertedGreediness makes the .* lazy, so "`$A``$B`" gives the two names A and B rather than
    // one name running across both markers.
    static const QRegularExpression marker(QStringLiteral("`[$](.*)`"),
                                           QRegularExpression::InvertedGreedinessOption);
    QStringList names;
    for (const QString &line : lines) {
        auto it = marker.globalMatch(line);
        while (it.hasNext()) {
            const QString name = it.next().captured(1);
            // Repeats are dropped, so a marker used many times is listed once, at its first place.
            if (!names.contains(name))
                names << name;
        }
    }
    return names;
}

struct TemplateCase
{
    const char *path;
    int lines;
    // Expected marker names joined by single spaces, in the order they first appear.
    const char *markers;
};

class TemplateLayout : public ::testing::TestWithParam<TemplateCase>
{
};

TEST_P(TemplateLayout, LineCountAndMarkers)
{
    const QStringList lines = templateLines(QString::fromLatin1(GetParam().path));
    EXPECT_EQ(lines.size(), GetParam().lines);
    EXPECT_EQ(markersInOrder(lines).join(QLatin1Char(' ')).toStdString(), GetParam().markers);
}

INSTANTIATE_TEST_SUITE_P(
        Resources, TemplateLayout,
        ::testing::Values(
                TemplateCase { ":templates/kvcfg_palpix.h", 60,
                               "FILE_BASE VERSION GENERATOR DATE FILE_BASE_UPPER DESIGN_MACROS "
                               "H_MACROS MEMORY_OPTIMIZATION_MACROS TUNER_STRUCT" },
                TemplateCase { ":templates/kvcfg_palpix.c", 294,
                               "FILE_BASE VERSION GENERATOR DATE C_MACROS "
                               "TOUCH_FILTER_HISTORY_CONFIG DIPLEX_TABLE MCV_TOUCH_CONFIG "
                               "COMMON_CONFIG PIN_CONFIG SHIELD_PIN_CONFIG ELECTRODE_CONFIG "
                               "WIDGET_CONFIG TUNER_CONTEXT CONTEXT" },
                TemplateCase { ":/templates/kvpdf_palpix.html", 36,
                               "FULL_DATE USER VERSION CONFIG_ID TUNER_CONTEXT" }));

// Index 43 holds two markers side by side with nothing between them, and index 45 closes the tuner
// struct's typedef right after its marker.
TEST(TemplateText, FixedLinesOfTheHeader)
{
    const QStringList h = templateLines(QStringLiteral(":templates/kvcfg_palpix.h"));
    ASSERT_EQ(h.size(), 60);
    EXPECT_EQ(h[1], "* File Name: `$FILE_BASE`.h");
    EXPECT_EQ(h[25], "");
    EXPECT_EQ(h[26], "#if !defined(`$FILE_BASE_UPPER`_H)");
    EXPECT_EQ(h[27], "#define `$FILE_BASE_UPPER`_H");
    EXPECT_EQ(h[33], "#if (KV_PALPIX_CORE == __CORTEX_M)");
    EXPECT_EQ(h[35], "`$DESIGN_MACROS`");
    EXPECT_EQ(h[43], "`$H_MACROS``$MEMORY_OPTIMIZATION_MACROS`");
    EXPECT_EQ(h[45], "`$TUNER_STRUCT`} kv_stc_palpix_tuner_t;");
    EXPECT_EQ(h[57], "#endif /* `$FILE_BASE_UPPER`_H */");
    EXPECT_EQ(h[59], "/* [] END OF FILE */");
}

TEST(TemplateText, FixedLinesOfTheSource)
{
    const QStringList c = templateLines(QStringLiteral(":templates/kvcfg_palpix.c"));
    ASSERT_EQ(c.size(), 294);
    EXPECT_EQ(c[1], "* File Name: `$FILE_BASE`.c");
    EXPECT_EQ(c[26], "#include \"`$FILE_BASE`.h\"");
    EXPECT_EQ(c[30], "#ifndef SCV_CMODPADS_PORT");
    EXPECT_EQ(c[31], "#define SCV_CMODPADS_PORT 0xFF");
    EXPECT_EQ(c[55], "`$C_MACROS`");
    EXPECT_EQ(c[56], "static kv_stc_palpix_internal_context_t kv_palpix_internalContext;");
    EXPECT_TRUE(c.contains(QStringLiteral(
            "    static uint16 kv_palpix_scvTouchBuffer[KV_PALPIX_SCV_TOUCHPAD_MAX_SENSORS_SIZE] "
            "= {0};")));
    // Located by its text rather than by index; the ASSERT stops the test when indexOf returns -1,
    // since the offsets below would otherwise read the wrong lines.
    const int button = c.indexOf(QStringLiteral("#if ((KV_PALPIX_SCV_BUTTON_EN == 0) && \\"));
    ASSERT_GT(button, 0);
    EXPECT_EQ(c[button + 1],
              "     (KV_PALPIX_MCV_BUTTON_EN == 0) && (KV_PALPIX_MCV_MATRIX_EN == 0))");
    EXPECT_EQ(c[button + 2], "    .fptrDpProcessButton = NULL,");
    EXPECT_EQ(c[button + 4], "    .fptrDpProcessButton = &Kv_PalPix_DpProcessButton,");
    EXPECT_TRUE(c.contains(QStringLiteral(
            "#if ((KV_PALPIX_TUNEVO_HW_EN == 0) && (KV_PALPIX_TUNEVO_FULL_EN == 0))")));
    const int last = c.indexOf(QStringLiteral("    .fptrTvAutoTune = &Kv_PalPix_TvAutoTune,"));
    EXPECT_EQ(c[last + 1], "#endif");
    EXPECT_EQ(c[last + 2], "};");
    EXPECT_EQ(c[293], "/* [] END OF FILE */");
}

TEST(KvConfigManager, GeneratesBothFilesFromOnePrepare)
{
    orvo::config_toolkit::initApplicationInfo(QStringLiteral("PalPix Configurator"), 2, 0, 0, 1483);
    kvtest::ScopedClock clock(QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5)));
    KvConfiguration configuration(2, 0);
    KvConfigManager manager(&configuration);
    EXPECT_EQ(manager.toolName(), "Palpix");
    EXPECT_EQ(manager.rootElementName(), "KvPalpixConfiguration");
    EXPECT_EQ(manager.fileExtension(), ".kvpalpix");
    EXPECT_EQ(manager.generatedFileBaseName(), "kvcfg_palpix");
    EXPECT_EQ(manager.configStartMarker(), "PALPIX_CONFIG_START");
    EXPECT_EQ(manager.configEndMarker(), "PALPIX_CONFIG_END");

    QString xml, header, source;
    // One call fills all three texts: the XML, and the header and source through their pointers.
    manager.generateTexts(xml, &header, &source);
    EXPECT_TRUE(xml.startsWith(QStringLiteral("<?xml version=\"1.0\"?>\n<!--This file should not "
                                              "be modified. It was automatically generated by "
                                              "PalPix Configurator 2.0.0.1483-->")));
    for (const QString *text : { &header, &source }) {
        EXPECT_TRUE(text->contains(QStringLiteral("* Version 2.0\n")));
        EXPECT_TRUE(text->contains(QStringLiteral("Generated by PalPix Configurator 2.0.0.1483.")));
        EXPECT_TRUE(text->contains(QStringLiteral("* Copyright (C) 2025, Orvo\n")));
        // No backtick-dollar may remain, so every marker in both templates must have been
        // replaced.
        EXPECT_FALSE(text->contains(QStringLiteral("`$")));
    }
    // Both files come from the same templates: their fixed lines stand in the
    // order the templates give, whatever the sections hold.
    EXPECT_TRUE(header.startsWith(QStringLiteral("/****")));
    // FILE_BASE_UPPER becomes KVCFG_PALPIX, the upper-case form of the generated file base name.
    EXPECT_TRUE(header.endsWith(QStringLiteral("#endif /* KVCFG_PALPIX_H */\n\n/* [] END OF FILE */\n")));
    EXPECT_TRUE(source.contains(QStringLiteral("#include \"kvcfg_palpix.h\"\n")));
    EXPECT_TRUE(source.endsWith(QStringLiteral("#endif /* KV_PALPIX_CORE == __CORTEX_M */\n\n/* [] END OF FILE */\n")));
    // The common configuration has to come before the function-pointer table in the source.
    EXPECT_LT(source.indexOf(QStringLiteral("kv_palpix_commonConfig =")),
              source.indexOf(QStringLiteral("kv_palpix_fptrConfig =")));
}

} // namespace
