// The backend's two largest answers through a handler over a stand-in
// design manager: getPersonality of one built personality of 50 or 500
// choice parameters with 50 options each, and getLocations of a device
// whose location trees hold 1,000 or 10,000 nodes (ten categories, each a
// tree three levels deep, every tenth node reserved). The sizes run in
// interleaved pairs; the program prints the median cost per parameter and
// per node at the large size against the small one (target: within 1.5x).
#include "KvBenchMedian.h"

#include "tests/config_toolkit/ipc/impl/KvBackendStandIns.h"

#include "config_toolkit/KvToolVersionInfo.h"
#include "config_toolkit/devicedb/KvDesignFileContext.h"
#include "config_toolkit/ipc/impl/KvConfiguratorBackendImpl.h"
#include "config_toolkit/parameters/KvParamTemplateChoice.h"
#include "config_toolkit/personalities/KvPersonality.h"
#include "config_toolkit/personalities/KvPersonalityTemplateData.h"
#include "config_toolkit/xml_utils/KvXmlSchemaCache.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>

using namespace orvo::config_toolkit;
namespace wire = orvo::config::ipc;

namespace {

// Each choice parameter gets this many options, so the 500-parameter personality carries 25,000
// option entries for getPersonality to send.
constexpr int kOptions = 50;
// An odd count of pairs, so the median in report is the middle (fifth) value rather than an
// average of two.
constexpr int kPairs = 9;
// LocationSetup divides its node count among these categories: 1,000 nodes give ten trees of 100.
constexpr int kCategories = 10;

const char kDesign[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<Design version=\"12\" xmlns=\"http://orvo.example/xsd/kvdesignfile_v3\">\n"
                       "    <ToolInfo version=\"1.0.0\"/>\n"
                       "    <Devices/>\n"
                       "    <Libraries/>\n"
                       "    <ConfiguratorData/>\n"
                       "</Design>\n";

// Choice parameters p0, p1, … each default to "v0" and offer v0 to v49.
std::unique_ptr<personalities::KvPersonalityTemplateData> makeTemplate(int params)
{
    auto data = std::make_unique<personalities::KvPersonalityTemplateData>(
        "wide", "Wide", "bench/wide", KvVersion(1, 0, -1, -1));
    for (int p = 0; p < params; ++p) {
        std::vector<parameters::KvParamChoiceEntry> entries;
        for (int o = 0; o < kOptions; ++o)
            entries.push_back({ QStringLiteral("v%1").arg(o), QStringLiteral("Option %1").arg(o),
                                QStringLiteral("true") });
        data->addParamTemplate(std::make_unique<parameters::KvParamTemplateChoice>(
            QStringLiteral("p%1").arg(p), "Param", "Group", "A choice", "v0", "true", "true",
            "false", false, std::move(entries)));
    }
    return data;
}

// Ten trees of equal size, each a root with children that have children.
std::vector<config_hw::KvBlockLocationInfo> makeTree(int category, int nodes)
{
    // For nodes = 100, the root counts one and each middle with its nine leaves counts ten. After
    // nine middles `made` is 91, so the tenth middle stops at eight leaves, for exactly 100 nodes.
    // With nodes of 1 or less the tree is the root alone.
    std::vector<config_hw::KvBlockLocationInfo> roots(1);
    config_hw::KvBlockLocationInfo &root = roots[0];
    root.id = QStringLiteral("cat%1[0]").arg(category);
    root.displayName = root.displayPath = root.id;
    int made = 1;
    for (int child = 0; made < nodes; ++child) {
        config_hw::KvBlockLocationInfo middle;
        middle.id = QStringLiteral("%1.mid[%2]").arg(root.id).arg(child);
        middle.displayName = middle.displayPath = middle.id;
        ++made;
        for (int leaf = 0; leaf < 9 && made < nodes; ++leaf, ++made) {
            const QString id = QStringLiteral("%1.leaf[%2]").arg(middle.id).arg(leaf);
            // A leaf uses its id for each text field and has no children.
            middle.children.push_back({ id, id, id, {} });
        }
        root.children.push_back(std::move(middle));
    }
    return roots;
}

// One handler with its design open over a stand-in manager.
struct Setup
{
    // The context is given only the tool version. Members are initialised in declaration order
    // (toolVersion, context, factory, handler), so each pointer handed on here refers to a member
    // that is already built.
    explicit Setup(const QString &directory)
        : context(nullptr, nullptr, &toolVersion, nullptr, nullptr),
          handler(&context, &factory, nullptr, true)
    {
        const QString path = QDir(directory).filePath("bench.orvo");
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(kDesign);
        file.close();
        wire::KvErr opened;
        handler.openDesignFile(opened, path.toStdString());
        design = factory.last;
    }

    KvToolVersionInfo toolVersion;
    KvDesignFileContext context;
    kvtest::KvStandInManagerFactory factory;
    ipc::impl::KvConfiguratorBackendImpl handler;
    kvtest::KvStandInDesignManager *design = nullptr;
};

struct PersonalitySetup
{
    // `data` is declared before `personality`, so the template exists when the personality is
    // built from it.
    PersonalitySetup(const QString &directory, int params)
        : setup(directory), data(makeTemplate(params)),
          personality(*data, fitter::fitlib::KvFitChipLocation::fromString("blk[0]"))
    {
        if (setup.design)
            setup.design->personalitiesByLocation.insert("blk[0]", &personality);
    }
    // Returns the count of parameters in the answer, so main can check that all of them came
    // through.
    std::size_t run()
    {
        wire::KvPersonalityResult result;
        setup.handler.getPersonality(result, "blk[0]", "DEV[0]");
        return result.personality.parameters.size();
    }

    Setup setup;
    std::unique_ptr<personalities::KvPersonalityTemplateData> data;
    personalities::KvPersonality personality;
};

struct LocationSetup
{
    LocationSetup(const QString &directory, int nodes) : setup(directory)
    {
        if (!setup.design)
            return;
        setup.design->locked = &locked;
        for (int c = 0; c < kCategories; ++c) {
            devicedb::KvResourceCategory category;
            category.displayName = QStringLiteral("Category %1").arg(c);
            setup.design->categories.push_back(category);
            std::vector<config_hw::KvBlockLocationInfo> tree = makeTree(c, nodes / kCategories);
            // Every tenth middle node is reserved.
            for (std::size_t m = 0; m < tree[0].children.size(); m += 10)
                locked.reasons.insert("DEV[0]/" + tree[0].children[m].id, "Reserved");
            setup.design->blocks[category.displayName + "0"] = std::move(tree);
        }
    }
    // Returns the count of top-level entries; main expects one per category.
    std::size_t run()
    {
        std::vector<wire::KvLocationInfo> result;
        setup.handler.getLocations(result, "DEV[0]");
        return result.size();
    }

    Setup setup;
    kvtest::KvStandInLockedResources locked;
};

// Set in main before any setup is built. Every Setup writes its bench.orvo file here, replacing
// the previous one.
QString g_directory;

void BM_GetPersonality(benchmark::State &state)
{
    // The setup is built outside the loop, so only getPersonality is timed.
    PersonalitySetup setup(g_directory, static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(setup.run());
}
BENCHMARK(BM_GetPersonality)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);

void BM_GetLocations(benchmark::State &state)
{
    // As above: the trees are built once, and only getLocations is timed.
    LocationSetup setup(g_directory, static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(setup.run());
}
BENCHMARK(BM_GetLocations)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

double seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Times `repeat` runs of the setup, after one untimed run.
template<typename S>
double timeRuns(S &setup, int repeat)
{
    benchmark::DoNotOptimize(setup.run());
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < repeat; ++i)
        benchmark::DoNotOptimize(setup.run());
    // Returns seconds per run, not the total.
    return seconds(start) / repeat;
}

// In each pair the large side runs first. Growth is the per-item cost at the large size over that
// at the small size: if 500 parameters take ten times as long as 50, growth is 1.0.
template<typename S>
void report(const char *what, const char *unit, S &small, int smallSize, S &large, int largeSize,
            int smallRepeat, int largeRepeat)
{
    std::vector<double> growth, smallTimes, largeTimes;
    for (int pair = 0; pair < kPairs; ++pair) {
        const double l = timeRuns(large, largeRepeat);
        const double s = timeRuns(small, smallRepeat);
        largeTimes.push_back(l);
        smallTimes.push_back(s);
        growth.push_back((l / largeSize) / (s / smallSize));
    }
    std::printf("| %s | median ms | per %s us |\n", what, unit);
    std::printf("| %d | %.3f | %.3f |\n", smallSize, kvbench::median(smallTimes) * 1e3,
                kvbench::median(smallTimes) / smallSize * 1e6);
    std::printf("| %d | %.3f | %.3f |\n", largeSize, kvbench::median(largeTimes) * 1e3,
                kvbench::median(largeTimes) / largeSize * 1e6);
    std::printf("per-%s cost, %d against %d: %.2fx\n", unit, largeSize, smallSize,
                kvbench::median(growth));
}

} // namespace

// The registered benchmarks run first. The interleaved pairs below produce the printed comparison.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Declared before the setups, so it outlives them and is removed only after they are
    // destroyed.
    QTemporaryDir dir;
    g_directory = dir.path();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();

    PersonalitySetup small(g_directory, 50);
    PersonalitySetup large(g_directory, 500);
    // A wrong count would mean the timing measured some other answer, so the run stops.
    if (small.run() != 50 || large.run() != 500) {
        std::fprintf(stderr, "getPersonality did not answer the built personality\n");
        return 1;
    }
    // Repeats of 20 and 2 give both sides 1,000 parameters per timing (50 × 20, 500 × 2).
    report("parameters", "parameter", small, 50, large, 500, 20, 2);

    LocationSetup few(g_directory, 1000);
    LocationSetup many(g_directory, 10000);
    if (few.run() != kCategories || many.run() != kCategories) {
        std::fprintf(stderr, "getLocations did not answer the trees\n");
        return 1;
    }
    // Likewise, 1,000 × 20 and 10,000 × 2 nodes per timing.
    report("nodes", "node", few, 1000, many, 10000, 20, 2);
    return 0;
}
