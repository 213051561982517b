// The connectors' layouts come from the device-support library: whatever a
// pins, analog-bus, interconnect, trigger, clock or interrupt file of a
// device holds, building the device's chip and its routing graph gives both
// or one of the build's failures (an exception), never a crash, a leak or a
// hang. The first byte chooses which file of a copy of the synthetic device
// the rest of the input replaces.
#include "config_toolkit/devicedb/KvDcDevice.h"
#include "config_toolkit/devicedb/KvDeviceDataCache.h"
#include "config_toolkit/fitter/fitlib/KvFitChipLocation.h"
#include "config_toolkit/fitter/fitlib/fitchipbuilder/KvFitChipBuilder.h"
#include "config_toolkit/fitter/fitlib/fitchipbuilder/KvFitChipBuilderException.h"
#include "config_toolkit/fitter/router/KvRoutingGraph.h"
#include "config_toolkit/xml_utils/KvXmlPatternsLeaks.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <typeinfo>

using namespace orvo::config_toolkit;
using namespace orvo::config_toolkit::fitter;

KV_SUPPRESS_XMLPATTERNS_LEAKS

namespace {

// The connector data files of the die, in the order the first byte counts.
const char *const chipConnectorsFuzzFiles[] = {
    "dies1/pins.kvdata",     "dies1/amuxbus.kvdata", "dies1/woxs.kvdata",
    "dies1/triggers.kvdata", "dies1/clocks.kvdata",  "dies1/interrupts.kvdata",
};
constexpr std::size_t chipConnectorsFuzzFileCount =
    sizeof(chipConnectorsFuzzFiles) / sizeof(chipConnectorsFuzzFiles[0]);

void chipConnectorsFuzzCheck(bool condition)
{
    if (!condition)
        abort();
}

struct ChipConnectorsFuzzHarness
{
    QTemporaryDir dir;
    QString family;
    QByteArray originals[chipConnectorsFuzzFileCount];
};

ChipConnectorsFuzzHarness *chipConnectorsFuzzHarness = nullptr;

// The synthetic device beside this source, copied once into a temporary
// family that the inputs edit.
void copySyntheticFamily(ChipConnectorsFuzzHarness &harness)
{
    const QDir source(QFileInfo(QStringLiteral(__FILE__))
                          .absoluteDir()
                          .filePath(QStringLiteral("../tests/data/chip_builder/devices/synth")));
    harness.family = harness.dir.filePath(QStringLiteral("synth"));
    QDirIterator files(source.path(), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString from = files.next();
        const QString to = harness.family + QLatin1Char('/') + source.relativeFilePath(from);
        QDir().mkpath(QFileInfo(to).path());
        chipConnectorsFuzzCheck(QFile::copy(from, to));
    }
    for (std::size_t i = 0; i < chipConnectorsFuzzFileCount; ++i) {
        QFile f(harness.family + QLatin1Char('/') + QLatin1String(chipConnectorsFuzzFiles[i]));
        chipConnectorsFuzzCheck(f.open(QIODevice::ReadOnly));
        harness.originals[i] = f.readAll();
    }
}

void writeFamilyFile(const ChipConnectorsFuzzHarness &harness, std::size_t which, const char *data,
                     qint64 size)
{
    QFile f(harness.family + QLatin1Char('/') + QLatin1String(chipConnectorsFuzzFiles[which]));
    chipConnectorsFuzzCheck(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    chipConnectorsFuzzCheck(f.write(data, size) == size);
}

// A chip and its graph: every resource of the chip has a node.
void buildChipAndGraph(const QString &family)
{
    // A cache of its own: every input's files are read anew.
    devicedb::KvDeviceDataCache cache;
    auto device = devicedb::createDcDevice(QDir(family + QStringLiteral("/dies1/SYN-1")), &cache);
    if (!device.hasValue() || !device.value())
        return;
    try {
        const fitlib::fitchipbuilder::KvFitChipBuildResult result =
            fitlib::fitchipbuilder::buildFitChip(*device.value());
        chipConnectorsFuzzCheck(result.chip != nullptr);
        router::KvRoutingGraph graph(result.chip->root());
        chipConnectorsFuzzCheck(!graph.nodes.empty());
        for (const auto &entry : graph.nodeOf)
            chipConnectorsFuzzCheck(entry.second != nullptr);
    } catch (const fitlib::fitchipbuilder::KvFitChipBuilderException &) {
    } catch (const fitlib::KvFitChipLocationParseException &) {
    } catch (const std::out_of_range &) {
    } catch (const std::runtime_error &e) {
        // Only the plain kind: a load with neither value nor error.
        chipConnectorsFuzzCheck(typeid(e) == typeid(std::runtime_error));
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    static ChipConnectorsFuzzHarness harness; // after the application: destroyed before it
    chipConnectorsFuzzCheck(harness.dir.isValid());
    copySyntheticFamily(harness);
    chipConnectorsFuzzHarness = &harness;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    ChipConnectorsFuzzHarness &harness = *chipConnectorsFuzzHarness;
    const std::size_t which = data[0] % chipConnectorsFuzzFileCount;
    writeFamilyFile(harness, which, reinterpret_cast<const char *>(data + 1), qint64(size - 1));
    buildChipAndGraph(harness.family);
    writeFamilyFile(harness, which, harness.originals[which].constData(),
                    qint64(harness.originals[which].size()));
    return 0;
}
