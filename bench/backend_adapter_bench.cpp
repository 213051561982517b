// Backend adapter: (1) createForLibrary over a generated SDK of 20 and of 200
// devices (2 families of 5 dies, every device with its "info.xml", base view
// and device view), the sizes interleaved in pairs; it prints the median
// per-device cost at each size and the median of the per-pair ratios at 200
// against 20 (target: within 1.5x). (2) Opening and closing the migration
// fixture's design (tests/data/migration, two devices, five personalities)
// through the backend, lock file included, against KvDesignFile::open and the
// design-manager factory over the same services, interleaved; it prints the
// median ratio of the backend's time to the direct one.
#include "KvBenchFiles.h"
#include "KvBenchMedian.h"

#include "config_toolkit/KvToolVersionInfo.h"
#include "config_toolkit/config_hw/KvDesignManager.h"
#include "config_toolkit/config_hw/eval/KvToolkitServices.h"
#include "config_toolkit/content/KvExplicitLocationPathUtils.h"
#include "config_toolkit/content/KvPersonalityTemplateManager.h"
#include "config_toolkit/devicedb/KvDesignFileContext.h"
#include "config_toolkit/devicedb/KvDeviceCatalogue.h"
#include "config_toolkit/devicedb/KvDeviceSupportLibraryFinderChain.h"
#include "config_toolkit/devicedb/KvDeviceSupportLibrarySource.h"
#include "config_toolkit/hw_codegen/KvCodeGen.h"
#include "config_toolkit/ipc/KvBackendAdapter.h"
#include "config_toolkit/projmgmt/KvDesignFile.h"
#include "config_toolkit/validation/KvDesignDeviceValidator.h"
#include "config_toolkit/validation/KvDesignValidator.h"
#include "config_toolkit/xml_utils/KvXmlSchemaCache.h"
#include "tests/config_toolkit/ipc/KvMiniSdk.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <vector>

using namespace orvo::config_toolkit;

namespace {

constexpr int kFamilies = 2;
constexpr int kDiesPerFamily = 5;
constexpr int kCreatePairs = 7;
constexpr int kOpenPairs = 15;
constexpr double kTarget = 1.5;

using kvbench::workDir;
using kvbench::writeFile;
using kvbench::testDataDirectory;

// An SDK of `devices` devices and no templates, written once.
QString sdkOf(int devices)
{
    const QString root = workDir().filePath(QStringLiteral("sdk_%1").arg(devices));
    if (QFileInfo::exists(root))
        return root;
    const QByteArray version = "<?xml version=\"1.0\"?>\n<version>%1</version>\n";
    writeFile(root + "/libraries/version.xml", QByteArray(version).replace("%1", "3.0.1"));
    writeFile(root + "/libraries/personalities-1.4/version.xml",
              QByteArray(version).replace("%1", "1.4"));
    writeFile(root + "/libraries/zuv-1.2/zuv/version.xml",
              QByteArray(version).replace("%1", "1.3.0"));
    QDir().mkpath(root + "/tools");
    const QString devicesDir = root + "/libraries/zuv-1.2/zuv/devices";
    kvbench::writeSyntheticDevices(devicesDir, devices, kFamilies, kDiesPerFamily, 0);
    return root;
}

double secondsSince(const std::chrono::steady_clock::time_point &start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// One createForLibrary and the adapter's destruction, in seconds.
double timeCreate(const QString &sdk)
{
    const devicedb::KvDeviceSupportLibraryOpenNewFinderChain chain(sdk, devicedb::SDK);
    const auto start = std::chrono::steady_clock::now();
    auto made = KvBackendAdapter::createForLibrary(chain, QString(), false);
    if (!made.hasValue())
        std::fprintf(stderr, "createForLibrary: %s\n", qPrintable(made.error().message()));
    made = KvError(-1, QString());
    return secondsSince(start);
}

void BM_CreateForLibrary(benchmark::State &state)
{
    const QString sdk = sdkOf(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(timeCreate(sdk));
}

BENCHMARK(BM_CreateForLibrary)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond);

// The services the adapter builds, built by hand over the mini SDK, for the
// direct side of the open comparison.
struct DirectWorld
{
    explicit DirectWorld(const QString &sdk)
        : paths(QDir(sdk)), toolVersion(readToolVersionInfo()), schemas(KvVersion(1, 4, -1, -1)),
          catalogue(QDir(sdk + QStringLiteral("/libraries/zuv-1.2/zuv/devices"))),
          context(&paths, &templates, &toolVersion, &catalogue, &schemas)
    {
        templates.scanTemplates(paths, context);
        services.pathUtils = &paths;
        services.templateManager = &templates;
        services.toolVersion = toolVersion;
        services.deviceCatalogue = &catalogue;
        services.personalitySchemas = schemas.hardwarePersonalitySchemas();
        services.makeCodeGen = config_hw::codegen::makeCodeGen;
        services.makeDesignValidator = validation::makeDesignValidator;
        services.makeDeviceValidator = validation::makeDeviceValidator;
    }

    content::KvExplicitLocationPathUtils paths;
    content::KvPersonalityTemplateManager templates;
    KvToolVersionInfo toolVersion;
    xml_utils::KvXmlSchemaCache schemas;
    devicedb::KvDeviceCatalogue catalogue;
    KvDesignFileContext context;
    config_hw::KvToolkitServices services;
};

double timeDirectOpen(DirectWorld &world, config_hw::KvDesignManagerFactory &factory,
                      const QString &design)
{
    const auto start = std::chrono::steady_clock::now();
    auto file = projmgmt::KvDesignFile::open(QFileInfo(design), world.context);
    if (!file.hasValue()) {
        std::fprintf(stderr, "open: %s\n", qPrintable(file.error().message()));
        return secondsSince(start);
    }
    auto manager = factory.create(std::move(file.value()));
    manager.reset();
    return secondsSince(start);
}

double timeBackendOpen(::orvo::config::ipc::ConfiguratorBackendIf &backend, const QString &design)
{
    const auto start = std::chrono::steady_clock::now();
    ::orvo::config::ipc::KvErr result;
    backend.openDesignFile(result, design.toStdString());
    if (!result.success)
        std::fprintf(stderr, "openDesignFile: %s\n", result.message.c_str());
    backend.closeDesignFile(result);
    return secondsSince(start);
}

// The migration fixture's devices have no connectivity descriptions: each
// open reports that their chips cannot be built, which is not measured here.
void dropMessages(QtMsgType, const QMessageLogContext &, const QString &) { }

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    kvbench::retainFreedMemory();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    qunsetenv("KV_SUPPORTED_KITS");
    sdkOf(20);
    sdkOf(200);
    benchmark::RunSpecifiedBenchmarks();

    // (1) Per-device cost of createForLibrary, 200 devices against 20.
    kvbench::PairTimes create;
    timeCreate(sdkOf(20));
    timeCreate(sdkOf(200));
    kvbench::timeInterleavedPairs(
        kCreatePairs, [] { return timeCreate(sdkOf(20)) / 20; },
        [] { return timeCreate(sdkOf(200)) / 200; }, create);
    std::printf("| devices | createForLibrary ms | per device us |\n");
    std::printf("| 20 | %.2f | %.1f |\n", kvbench::median(create.first) * 20 * 1e3,
                kvbench::median(create.first) * 1e6);
    std::printf("| 200 | %.2f | %.1f |\n", kvbench::median(create.second) * 200 * 1e3,
                kvbench::median(create.second) * 1e6);
    const double perDevice = kvbench::median(create.ratios);
    std::printf("per-device createForLibrary cost at 200 devices against 20: %.2fx (%s)\n",
                perDevice, perDevice <= kTarget ? "within 1.5x" : "ABOVE the 1.5x target");

    // (2) Open and close through the backend against the direct road.
    const QString mini = workDir().filePath(QStringLiteral("mini"));
    const QString design = workDir().filePath(QStringLiteral("design.orvo"));
    const QDir data(testDataDirectory());
    if (!kvtest::makeMiniSdk(mini, data.path())
        || !QFile::copy(data.filePath(QStringLiteral("migration/v12_design.orvo")), design)) {
        std::fprintf(stderr, "cannot build the mini SDK\n");
        return 1;
    }
    QFile(design).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    DirectWorld world(mini);
    config_hw::KvDesignManagerFactory factory(&world.services);
    const devicedb::KvDeviceSupportLibraryOpenNewFinderChain chain(mini, devicedb::SDK);
    auto made = KvBackendAdapter::createForLibrary(chain, QString(), false);
    if (!made.hasValue()) {
        std::fprintf(stderr, "createForLibrary: %s\n", qPrintable(made.error().message()));
        return 1;
    }
    ::orvo::config::ipc::ConfiguratorBackendIf &backend = *made.value()->backend();
    qInstallMessageHandler(dropMessages);
    timeDirectOpen(world, factory, design);
    timeBackendOpen(backend, design);
    kvbench::PairTimes open;
    kvbench::timeInterleavedPairs(
        kOpenPairs, [&] { return timeDirectOpen(world, factory, design); },
        [&] { return timeBackendOpen(backend, design); }, open);
    std::printf("open+close: direct %.2f ms, backend %.2f ms; backend against direct: %.2fx\n",
                kvbench::median(open.first) * 1e3, kvbench::median(open.second) * 1e3,
                kvbench::median(open.ratios));
    benchmark::Shutdown();
    return 0;
}
