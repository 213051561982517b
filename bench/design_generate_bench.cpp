// The design manager's generate(true) on a SYN-1 design whose one
// personality asks for 1 or for 8 distinct tool runs, each a shell script
// that sleeps 200 ms (tests/data/design_manager/BJ/templates/bjbench1 and
// bjbench8, tools from tests/data/design_manager/tools). Every tool is
// started before the first wait, so the eight run side by side: the wall
// time of 8 tools against 1 should stay near 1, where tools run one after
// another would take 8x. Starting processes has a cost of its own that grows
// with their number and with the machine's load, so the same runs started
// side by side with QProcess alone are timed too (the floor); the target is
// generate's ratio within 1.5x of the floor's. The sizes run interleaved in
// pairs; the medians of the per-pair ratios are printed.
#include "KvBenchMedian.h"
#include "KvBenchReporter.h"

#include "config_toolkit/KvToolVersionInfo.h"
#include "config_toolkit/config_hw/IKvDesignManager.h"
#include "config_toolkit/config_hw/KvDesignManager.h"
#include "config_toolkit/config_hw/eval/KvToolkitServices.h"
#include "config_toolkit/content/KvExplicitLocationPathUtils.h"
#include "config_toolkit/content/KvPersonalityTemplateManager.h"
#include "config_toolkit/devicedb/KvDesignFileContext.h"
#include "config_toolkit/devicedb/KvDeviceCatalogue.h"
#include "config_toolkit/personalities/KvPersonalityTemplateReader.h"
#include "config_toolkit/projmgmt/KvDesignFile.h"
#include "config_toolkit/xml_utils/KvXmlSchemaCache.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

using namespace orvo::config_toolkit;

namespace {

constexpr int kOne = 1;
constexpr int kEight = 8;
constexpr int kPairs = 5;
constexpr int kIterations = 3;
constexpr double kTarget = 1.5;

// The repository's test data, found from this source file.
QString benchData(const QString &relative)
{
    return QFileInfo(QStringLiteral(__FILE__))
        .dir()
        .absoluteFilePath(QStringLiteral("../tests/data/") + relative);
}

[[noreturn]] void benchFail(const QString &message)
{
    std::fprintf(stderr, "%s\n", qPrintable(message));
    std::abort();
}

// A temporary design of one SYN-1 device with the bench template on blk[0];
// the tools are the library's tools root.
struct GenerateBenchDesign
{
    explicit GenerateBenchDesign(int tools)
        : root(tmp.path()), paths(QDir(root.filePath(QStringLiteral("libraries"))),
                                  QDir(root.filePath(QStringLiteral("tools"))), 0),
          toolVersion(readToolVersionInfo()), schemas(KvVersion(1, 0, -1, -1)),
          context(&paths, &templates, &toolVersion, nullptr, &schemas)
    {
        qunsetenv("KV_SUPPORTED_KITS");
        catalogue = std::make_unique<devicedb::KvDeviceCatalogue>(
            QDir(benchData(QStringLiteral("chip_builder/devices"))));
        context.deviceCatalogue = catalogue.get();
        for (const char *dir : { "libraries", "tools", "markers" })
            root.mkpath(QString::fromLatin1(dir));
        const QString tool = root.filePath(QStringLiteral("tools/sleep_then_record.sh"));
        QFile::copy(benchData(QStringLiteral("design_manager/tools/sleep_then_record.sh")), tool);
        QFile(tool).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        const QString id = QStringLiteral("bjbench%1").arg(tools);
        const QString templateFile = root.filePath(id + QStringLiteral(".kvpersonality"));
        QFile::copy(benchData(QStringLiteral("design_manager/BJ/templates/") + id
                              + QStringLiteral(".kvpersonality")),
                    templateFile);
        auto read = personalities::readPersonalityTemplate(QFileInfo(templateFile), context);
        if (!read.hasValue())
            benchFail(read.error().message());
        templates.addTemplate(std::move(read.value()));

        services.pathUtils = &paths;
        services.templateManager = &templates;
        services.toolVersion = toolVersion;
        services.deviceCatalogue = catalogue.get();
        services.personalitySchemas = schemas.hardwarePersonalitySchemas();

        const QString design = root.filePath(QStringLiteral("design.orvo"));
        QFile file(design);
        if (!file.open(QIODevice::WriteOnly))
            benchFail(design);
        file.write(QStringLiteral(
                       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<Design version=\"12\" xmlns=\"http://orvo.example/xsd/kvdesignfile_v3\">\n"
                       "  <ToolInfo version=\"1.0\"/>\n  <Devices>\n    <Device mpn=\"SYN-1\">\n"
                       "      <BlockConfig>\n        <Block location=\"blk[0]\">\n"
                       "          <Personality template=\"%1\" version=\"1.0\"/>\n"
                       "        </Block>\n      </BlockConfig>\n      <Netlist/>\n"
                       "    </Device>\n  </Devices>\n  <Libraries/>\n</Design>\n")
                       .arg(id)
                       .toUtf8());
        file.close();
        auto opened = projmgmt::KvDesignFile::open(QFileInfo(design), context);
        if (!opened.hasValue())
            benchFail(opened.error().message());
        manager = config_hw::createDesignManager(std::move(opened.value()), &services);
    }

    // Runs generate and checks that every tool left its marker.
    void generate(int tools)
    {
        const KvError result = manager->generate(true);
        if (result.isError())
            benchFail(result.message());
        QDir markers(root.filePath(QStringLiteral("markers")));
        const QStringList runs = markers.entryList(QDir::Files);
        if (runs.size() != tools)
            benchFail(QStringLiteral("%1 markers for %2 tools").arg(runs.size()).arg(tools));
        for (const QString &run : runs)
            markers.remove(run);
    }

    QTemporaryDir tmp;
    QDir root;
    content::KvExplicitLocationPathUtils paths;
    content::KvPersonalityTemplateManager templates;
    KvToolVersionInfo toolVersion;
    xml_utils::KvXmlSchemaCache schemas;
    KvDesignFileContext context;
    std::unique_ptr<devicedb::KvDeviceCatalogue> catalogue;
    config_hw::KvToolkitServices services;
    std::unique_ptr<config_hw::IKvDesignManager> manager;
};

// The floor: the same tool runs started side by side with QProcess directly,
// without the manager, so that what starting processes costs on the machine
// shows apart from the manager's own share.
void floorRun(GenerateBenchDesign &design, int tools)
{
    std::vector<std::unique_ptr<QProcess>> processes;
    for (int i = 1; i <= tools; ++i) {
        auto process = std::make_unique<QProcess>();
        process->setProgram(design.root.filePath(QStringLiteral("tools/sleep_then_record.sh")));
        process->setArguments({ QStringLiteral("0.2"),
                                design.root.filePath(QStringLiteral("markers")),
                                QString::number(i) });
        process->setStandardInputFile(QProcess::nullDevice());
        process->setStandardOutputFile(QProcess::nullDevice());
        process->setStandardErrorFile(QProcess::nullDevice());
        process->start();
        processes.push_back(std::move(process));
    }
    for (const auto &process : processes)
        process->waitForFinished(30000);
    QDir markers(design.root.filePath(QStringLiteral("markers")));
    for (const QString &run : markers.entryList(QDir::Files))
        markers.remove(run);
}

GenerateBenchDesign &benchDesign(int tools)
{
    static std::map<int, std::unique_ptr<GenerateBenchDesign>> designs;
    std::unique_ptr<GenerateBenchDesign> &design = designs[tools];
    if (!design)
        design = std::make_unique<GenerateBenchDesign>(tools);
    return *design;
}

void BM_Generate(benchmark::State &state)
{
    const int tools = int(state.range(0));
    GenerateBenchDesign &design = benchDesign(tools);
    for (auto _ : state)
        design.generate(tools);
}

void BM_Floor(benchmark::State &state)
{
    const int tools = int(state.range(0));
    GenerateBenchDesign &design = benchDesign(tools);
    for (auto _ : state)
        floorRun(design, tools);
}

int benchIterations(int) { return kIterations; }

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    kvbench::retainFreedMemory();
    // One line per tool started would bury the figures.
    QLoggingCategory::setFilterRules(QStringLiteral("orvo.config_hw.eval.tools.info=false"));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // Built (and the devices routed once) before any timing.
    for (const int tools : { kOne, kEight })
        benchDesign(tools).generate(tools);

    kvbench::registerSizePairs("BM_Generate", BM_Generate, kPairs, kOne, kEight, benchIterations);
    kvbench::registerSizePairs("BM_Floor", BM_Floor, kPairs, kOne, kEight, benchIterations);
    kvbench::TimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const kvbench::SizePairs pairs =
        kvbench::sizePairs(reporter, "BM_Generate", kPairs, kOne, kEight, benchIterations);
    const kvbench::SizePairs floor =
        kvbench::sizePairs(reporter, "BM_Floor", kPairs, kOne, kEight, benchIterations);
    if (!pairs.growth.empty() && !floor.growth.empty()) {
        // growth is per tool; the wall-time ratio is growth times 8.
        const auto wallRatio = [](const kvbench::SizePairs &sizes) {
            std::vector<double> ratios;
            for (const double perTool : sizes.growth)
                ratios.push_back(perTool * kEight / kOne);
            return kvbench::median(ratios);
        };
        const double ratio = wallRatio(pairs);
        const double floorRatio = wallRatio(floor);
        std::printf("generate(true), %d interleaved pairs, tools sleeping 200 ms:\n", kPairs);
        std::printf("| tools | generate wall ms | bare processes wall ms |\n");
        for (const int tools : { kOne, kEight })
            std::printf("| %d | %.1f | %.1f |\n", tools,
                        kvbench::median(pairs.times.at(tools)) * 1e3,
                        kvbench::median(floor.times.at(tools)) * 1e3);
        std::printf("wall time, %d tools against %d: %.2fx through generate, %.2fx for the bare "
                    "processes (%s; one after another would be 8x)\n",
                    kEight, kOne, ratio, floorRatio,
                    ratio <= kTarget * floorRatio ? "within 1.5x of the floor"
                                                  : "ABOVE 1.5x of the floor");
    }
    benchmark::Shutdown();
    return 0;
}
