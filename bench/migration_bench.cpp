// Migration preview: a design of 200 or 2,000 personalities (20 templates,
// each with a newer version that a description names) previewed against a
// library of 40 templates and one description file of 20 sources. The sizes
// run interleaved in pairs; the program prints the median per-personality
// cost at 2,000 against 200 (target: within 1.5x) and how many description
// files the manager read over all previews (once per manager).
#include "KvBenchMedian.h"

#include "config_toolkit/devicedb/IKvLocalPathUtils.h"
#include "config_toolkit/content/KvPersonalityTemplateManager.h"
#include "config_toolkit/devicedb/KvDesignFileContext.h"
#include "config_toolkit/fitter/fitlib/KvFitChipLocation.h"
#include "tests/config_toolkit/migration/KvDesignManagerStub.h"
#include "config_toolkit/migration/KvMigrationManager.h"
#include "config_toolkit/parameters/KvParam.h"
#include "config_toolkit/parameters/KvParamTemplateString.h"
#include "config_toolkit/personalities/KvPersonality.h"
#include "config_toolkit/personalities/KvPersonalityTemplateData.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

using namespace orvo::config_toolkit;

namespace {

// Templates t0 to t19; the library holds each in versions 1.0 and 2.0, so 40 templates, and the
// description names one source per id.
constexpr int kTemplateIds = 20;
// Parameters p0 to p5 per template, all strings with the default "0".
constexpr int kParams = 6;
// Timed pairs; each setup in main previews 2 * kPairs + 1 = 19 times: one check, then a warm-up
// and a timed run per pair.
constexpr int kPairs = 9;

// Reports the one description file and counts the files it reported.
class CountingPaths : public content::IKvLocalPathUtils
{
public:
    // Every directory getter answers with the folder that holds the description file.
    explicit CountingPaths(const QString &file) : m_file(file) { }
    int deviceSupportLibrarySource() const override { return 0; }
    QDir librariesDir() const override { return QDir(QFileInfo(m_file).absolutePath()); }
    QDir toolsDir() const override { return librariesDir(); }
    KvResultOrError<QDir> deviceDatabaseDir() override { return librariesDir(); }
    KvResultOrError<QDir> findLibrary(const QString &) override { return librariesDir(); }
    KvResultOrError<QDir> findTool(const QString &) override { return librariesDir(); }
    // Both name arguments are ignored; each call counts once and reports the same single file, so
    // filesRead equals the number of calls.
    void forEachContentFile(const QString &, const QString &,
                            const std::function<void(const QFileInfo &)> &callback) override
    {
        ++filesRead;
        callback(QFileInfo(m_file));
    }
    int filesRead = 0;

private:
    QString m_file;
};

// A design of one device whose personalities stand at blk[0], blk[1], ...
class Design : public kvtest::KvDesignManagerStub
{
public:
    // Personality i comes from template t(i % 20), version 1.0, with p0 set to i and p1 "off" when
    // i is a multiple of 3, else "on". For example, i = 3 gives t3, p0 "3", p1 "off" at blk[3].
    Design(int count, content::KvPersonalityTemplateManager &templates)
    {
        for (int i = 0; i < count; ++i) {
            const QString location = QStringLiteral("blk[%1]").arg(i);
            auto made = templates.createPersonalityFromTemplate(
                QStringLiteral("t%1").arg(i % kTemplateIds), KvVersion(1, 0, -1, -1),
                { { "p0", QString::number(i) }, { "p1", i % 3 ? "on" : "off" } }, location,
                QString());
            m_locations.push_back(location);
            // Keyed by the location text; the map's shared pointers own the personalities, and
            // personalityAt hands out raw pointers to them.
            m_personalities.insert(location, made.value());
        }
    }

    std::vector<QString> deviceIds() override { return { QStringLiteral("DEV") }; }
    std::vector<QString> personalities(const QString &) override { return m_locations; }
    KvResultOrError<personalities::KvPersonality *>
    personalityAt(const QString &, const QString &location, bool) override
    {
        // The design manager parses every location it is given.
        const QString text = fitter::fitlib::KvFitChipLocation::fromString(location).text();
        return m_personalities.value(text).get();
    }
    KvError setPersonality(const QString &, const QString &, const QString &, const QString &,
                           const config_hw::KvParamValueMap &) override
    {
        // Writes are refused with error code -1, so the design stays the same and every preview
        // sees identical input.
        return KvError(-1, QStringLiteral("a preview changes nothing"));
    }
    KvError setParamValue(const QString &, const QString &, const QString &,
                          const QString &) override
    {
        return KvError(-1, QStringLiteral("a preview changes nothing"));
    }

private:
    std::vector<QString> m_locations;
    QHash<QString, std::shared_ptr<personalities::KvPersonality>> m_personalities;
};

std::unique_ptr<personalities::KvPersonalityTemplateData> makeTemplate(int id, int major)
{
    // Identifier t<id>, display name T<id>, version <major>.0; the -1 fields are passed as they
    // stand.
    auto t = std::make_unique<personalities::KvPersonalityTemplateData>(
        QStringLiteral("t%1").arg(id), QStringLiteral("T%1").arg(id), "p",
        KvVersion(major, 0, -1, -1));
    for (int p = 0; p < kParams; ++p)
        t->addParamTemplate(std::make_unique<parameters::KvParamTemplateString>(
            QStringLiteral("p%1").arg(p), "P", "g", "d", "0", "true", "true", "false"));
    return t;
}

// Each source has two destinations: the newer version under a condition on
// an old value, and a fallback that is not installed.
QByteArray description()
{
    QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Migration>\n";
    // For id 4 the source is "t4-1.0". Its first destination, "t4-2.0", is valid when p1 is "on"
    // or "off". Design always sets one of these, so the condition holds for every personality.
    // That destination sets p2 from p0. The fallback "t4-3.0" is never added to the library.
    for (int id = 0; id < kTemplateIds; ++id) {
        text +=
            QStringLiteral("  <Source id=\"t%1-1.0\">\n"
                           "    <Destination id=\"t%1-2.0\" valid=\"`${value(&quot;p1&quot;) eq "
                           "&quot;on&quot; || value(&quot;p1&quot;) eq &quot;off&quot;}`\" "
                           "defaultMapping=\"true\" message=\"Moved `${value(&quot;p0&quot;)}`\">\n"
                           "      <Parameter param=\"p2\" value=\"`${value(&quot;p0&quot;)}`\"/>\n"
                           "    </Destination>\n"
                           "    <Destination id=\"t%1-3.0\" valid=\"true\"/>\n"
                           "  </Source>\n")
                .arg(id)
                .toUtf8();
    }
    return text + "</Migration>\n";
}

struct Setup
{
    // paths and templates are declared before context, so both are constructed before their
    // addresses reach it.
    Setup(int personalities, const QString &descriptionFile)
        : paths(descriptionFile), context(&paths, &templates, nullptr, nullptr, nullptr)
    {
        // Both versions go in before the design is built, because Design creates every personality
        // from these templates.
        for (int id = 0; id < kTemplateIds; ++id) {
            templates.addTemplate(makeTemplate(id, 1));
            templates.addTemplate(makeTemplate(id, 2));
        }
        design = std::make_unique<Design>(personalities, templates);
        manager.setServices(&context);
    }

    // The count of entries migrateDesign returns; main expects one per personality and treats any
    // other count as failure.
    int preview() { return manager.migrateDesign(*design, nullptr).size(); }

    CountingPaths paths;
    content::KvPersonalityTemplateManager templates;
    KvDesignFileContext context;
    std::unique_ptr<Design> design;
    migration::KvMigrationManager manager;
};

// Set in main before any benchmark runs; BM_Preview reads it.
QString g_descriptionFile;

void BM_Preview(benchmark::State &state)
{
    // Built outside the timed loop, so a fresh manager's first read of the description is part of
    // the first iteration.
    Setup setup(int(state.range(0)), g_descriptionFile);
    for (auto _ : state)
        benchmark::DoNotOptimize(setup.preview());
}

BENCHMARK(BM_Preview)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

double seconds(const std::chrono::steady_clock::time_point &start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    // QTemporaryDir removes the folder and the file when main returns.
    g_descriptionFile = dir.filePath(QStringLiteral("bench.kvmigration"));
    {
        // The inner scope closes the file before any preview opens it.
        QFile file(g_descriptionFile);
        if (!file.open(QIODevice::WriteOnly) || file.write(description()) < 0)
            return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();

    Setup small(200, g_descriptionFile);
    Setup large(2000, g_descriptionFile);
    // This check is also each manager's first preview, the one that reads the description.
    if (small.preview() != 200 || large.preview() != 2000)
        return 1;
    std::vector<double> perPersonality, ms200, ms2000;
    // Each side is timed right after a run of its own, so that neither
    // pays for the caches the other one filled.
    for (int pair = 0; pair < kPairs; ++pair) {
        // An untimed preview right before each timed one; the timed run then finds caches filled
        // by its own size.
        benchmark::DoNotOptimize(large.preview());
        auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(large.preview());
        const double l = seconds(start);
        benchmark::DoNotOptimize(small.preview());
        start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(small.preview());
        const double s = seconds(start);
        // The ratio compares per-personality cost. For example, l = 0.2 s and s = 0.02 s gives
        // (0.2 / 2000) / (0.02 / 200) = 1.0x.
        perPersonality.push_back((l / 2000) / (s / 200));
        ms200.push_back(s);
        ms2000.push_back(l);
    }
    std::printf("| personalities | median preview ms | per personality us |\n");
    // The median seconds are scaled to milliseconds per preview and to microseconds per
    // personality.
    std::printf("| 200 | %.2f | %.2f |\n", kvbench::median(ms200) * 1e3,
                kvbench::median(ms200) / 200 * 1e6);
    std::printf("| 2,000 | %.2f | %.2f |\n", kvbench::median(ms2000) * 1e3,
                kvbench::median(ms2000) / 2000 * 1e6);
    std::printf("per-personality cost, 2,000 against 200: %.2fx\n",
                kvbench::median(perPersonality));
    // The counts come only from small and large; BM_Preview's own setups are not included.
    std::printf("description files read: %d and %d over %d previews each (one file)\n",
                small.paths.filesRead, large.paths.filesRead, 2 * kPairs + 1);
    benchmark::Shutdown();
    // The exit status is 0 only when each manager read its description file exactly once over all
    // 19 previews.
    return (small.paths.filesRead == 1 && large.paths.filesRead == 1) ? 0 : 1;
}
