/*
 * Tests the PDF register summary. The fixture's manager parses the example file into the shared
 * configuration. KvPdfGenerator then turns that configuration into named variables and fills the
 * HTML template with them, and writePdfSummary writes the finished PDF. A fixed clock keeps every
 * date in the output the same from run to run.
 */
#include "palpix/summary/KvPdfSummary.h"
#include "palpix/KvConfigManager.h"
#include "palpix/model/KvConfiguration.h"
#include "palpix/codegen/KvTunerContext.h"
#include "palpix/model/KvWidgetSet.h"
#include "palpix/summary/KvPdfGenerator.h"

#include "config_toolkit/KvApplicationInfo.h"

#include "common/KvTestUtil.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orvo;
using namespace orvo::palpix;

namespace {

class Summary : public ::testing::Test
{
protected:
    void SetUp() override
    {
        initPalpixResources();
        config_toolkit::initApplicationInfo(QStringLiteral("PalPix Configurator"), 2, 0, 0, 1483);
        manager.setCommitFocusedEditor(false);
    }

    // Reads the example from the source tree and parses it through the manager, which fills the
    // fixture's configuration because it holds a pointer to it; a non-empty widget set lets the
    // later checks see real register rows.
    void loadExample()
    {
        const QString text = QString::fromUtf8(
                kvtest::readAll(QStringLiteral(KV_SOURCE_DIR "/examples/example.kvpalpix")));
        ASSERT_FALSE(text.isEmpty());
        ASSERT_FALSE(manager.parseXmlText(text).isError());
        ASSERT_GT(configuration.widgetSet()->objects().size(), 0);
    }

    // Every expected date string follows from this moment, e.g. FULL_DATE "11/30/2024 16:05:07".
    kvtest::ScopedClock clock { QDateTime(QDate(2024, 11, 30), QTime(16, 5, 7)) };
    // Declared before the manager, so it is built first and destroyed after the manager that
    // points to it.
    KvConfiguration configuration { 2, 0 };
    KvConfigManager manager { &configuration };
};

TEST_F(Summary, VariablesOfTheSummary)
{
    loadExample();
    // Held for the whole test; the <, > and & check that environment text is escaped both in the
    // variable and in the filled HTML.
    const kvtest::ScopedEnvironment user("USER", "a<b>&c");
    KvPdfGenerator generator(&configuration);
    generator.prepare(QStringLiteral("kvcfg_palpix"));
    EXPECT_EQ(generator.variable("VERSION"), "2.0");
    EXPECT_EQ(generator.variable("FULL_DATE"), "11/30/2024 16:05:07");
    // Text from the environment is escaped before it reaches the HTML.
    EXPECT_EQ(generator.variable("USER"), "a&lt;b&gt;&amp;c");
    const QString id = generator.variable("CONFIG_ID");
    // The id is the configuration id as four zero-padded hex digits after 0x: id 26 gives
    // "0x001a". The lower-case and length-6 checks hold only if the id fits in four digits.
    EXPECT_EQ(id, QStringLiteral("0x") + QStringLiteral("%1").arg(configuration.configId(), 4, 16,
                                                                  QLatin1Char('0')));
    EXPECT_EQ(id, id.toLower());
    EXPECT_EQ(id.size(), 6);
    EXPECT_EQ(generator.variable("FILE_BASE_UPPER"), "KVCFG_PALPIX");
    // One table row per register of the tuner structure, six cells each.
    const QString rows = generator.variable("TUNER_CONTEXT");
    EXPECT_GT(rows.count(QStringLiteral("<tr>")), 10);
    // Six cells per row: twelve rows must give exactly 72 cells.
    EXPECT_EQ(rows.count(QStringLiteral("<td>")), 6 * rows.count(QStringLiteral("<tr>")));

    const QString html = generator.processTemplate(QStringLiteral(":/templates/kvpdf_palpix.html"));
    EXPECT_TRUE(html.contains(QStringLiteral("User: a&lt;b&gt;&amp;c<br/>")));
    EXPECT_TRUE(html.contains(QStringLiteral("Configuration ID: ") + id));
    EXPECT_FALSE(html.contains(QStringLiteral("`$")));
}

TEST_F(Summary, EmptyConfigurationStillGivesTheDocument)
{
    // No example is loaded, so the generator runs on the empty model and must still give the
    // heading and at least one table row.
    KvPdfGenerator generator(&configuration);
    generator.prepare(QStringLiteral("kvcfg_palpix"));
    const QString html = generator.processTemplate(QStringLiteral(":/templates/kvpdf_palpix.html"));
    EXPECT_TRUE(html.contains(QStringLiteral("<h1>PalPix Register Map</h1>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<tr>")));
}

TEST_F(Summary, PdfHoldsTheIdAndRegisterRows)
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    loadExample();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("summary.pdf"));
    writePdfSummary(manager, pdf);
    ASSERT_TRUE(QFileInfo(pdf).size() > 0);

    QProcess extract;
    // With -layout, columns stay on one line each; "-" sends the text to standard output, read
    // after at most 30 seconds.
    extract.start(pdftotext, { QStringLiteral("-layout"), pdf, QStringLiteral("-") });
    ASSERT_TRUE(extract.waitForFinished(30000));
    const QString text = QString::fromUtf8(extract.readAllStandardOutput());
    // Built the same way as CONFIG_ID, so it matches what the document prints.
    const QString id = QStringLiteral("0x%1").arg(configuration.configId(), 4, 16, QLatin1Char('0'));
    EXPECT_TRUE(text.contains(QStringLiteral("PalPix Register Map"))) << text.left(400).toStdString();
    EXPECT_TRUE(text.contains(id)) << id.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("11/30/2024 16:05:07")));
    EXPECT_TRUE(text.contains(QStringLiteral("kv_stc_palpix_tuner_t kv_palpix_tuner")));
    EXPECT_TRUE(text.contains(QStringLiteral("uint16_t")));
    // (pdftotext turns "fi" into a ligature, so the row looked for has none.)
    EXPECT_TRUE(text.contains(QStringLiteral("kv_palpix_tuner.commonContext.tunerCmd")));
}

} // namespace
