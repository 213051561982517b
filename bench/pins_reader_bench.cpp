// Pins file: reading a die's pins file of 10,000 pins against one of 1,000
// pins of the same shape (each pad with a fixed function, each package pin
// bonding one pad, names that normalise). The two sizes run interleaved, in
// pairs, and the program prints the median of the per-pair ratios; reading
// should grow about linearly, at most 11x for ten times the pins.

#include "KvBenchMedian.h"

#include "config_toolkit/zuv_arch/KvPinsReader.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>


using namespace orvo::config_toolkit;

namespace {

constexpr int kPairs = 15;
constexpr double kTarget = 11.0;

// `pins` GPIO pads over ports of 8 pins, and one package bonding each of them.
QByteArray document(int pins)
{
    QByteArray pads;
    QByteArray packagePins;
    for (int i = 0; i < pins; ++i) {
        const QByteArray port = QByteArray::number(i / 8);
        const QByteArray pin = QByteArray::number(i % 8);
        const QByteArray name = "P" + port + "." + pin;
        pads += "    <Pad number=\"" + QByteArray::number(i) + "\" name=\"" + name
            + "\" type=\"GPIO\" io_supply=\"VDDIO" + QByteArray::number(i % 4) + "\" port=\"" + port
            + "\" port_pin=\"" + pin + "\" die=\"die1\">\n"
            + "      <FixedFunction type=\"WOX\" sel=\"8\" define=\"P" + port + "_" + pin
            + "_SCB\" block=\"scb\" inst=\"" + port + "\" signal=\"uart_rx\" wire=\"" + pin
            + "\"/>\n    </Pad>\n";
        packagePins += "      <Pin position=\"" + QByteArray::number(i + 1) + "\" name=\"" + name
            + "\">\n        <Pad number=\"" + QByteArray::number(i) + "\" name=\"" + name
            + "\"/>\n      </Pin>\n";
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Pins xml_version=\"1\">\n  <Pads>\n" + pads
        + "  </Pads>\n  <Packages>\n    <Package name=\"BGA\" layout=\"GRID\" x=\"100\" "
        + "y=\"100\">\n" + packagePins + "    </Package>\n  </Packages>\n</Pins>\n";
}

struct Files
{
    QTemporaryDir dir;
    QString small;
    QString large;
};

QString write(const QTemporaryDir &dir, const char *name, const QByteArray &content)
{
    const QString path = dir.filePath(QLatin1String(name));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        std::abort();
    return path;
}

const Files &files()
{
    static Files made;
    static const bool written = [] {
        made.small = write(made.dir, "pins1000.kvdata", document(1000));
        made.large = write(made.dir, "pins10000.kvdata", document(10000));
        return true;
    }();
    (void)written;
    return made;
}

double read(const QString &path, size_t pads)
{
    const auto start = std::chrono::steady_clock::now();
    const auto pins = devicedb::readPins(path, false);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (!pins.hasValue() || pins.value()->pads.size() != pads
        || pins.value()->packages.at(QStringLiteral("BGA")).pins.size() != pads)
        std::abort();
    return took.count();
}

// The floor under the reader: the same file read and tokenised by Qt's
// stream reader, nothing kept.
double tokenise(const QString &path)
{
    const auto start = std::chrono::steady_clock::now();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        std::abort();
    QXmlStreamReader reader(file.readAll());
    while (!reader.atEnd())
        reader.readNext();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (reader.hasError())
        std::abort();
    return took.count();
}

std::vector<double> smalls, larges, ratios, floorRatios;

void BM_TenThousandAgainstThousandPins(benchmark::State &state)
{
    files();
    read(files().small, 1000); // warm the enum look-ups and the allocator
    for (auto _ : state) {
        for (int pair = 0; pair < kPairs; ++pair) {
            const double small = read(files().small, 1000);
            const double large = read(files().large, 10000);
            smalls.push_back(small);
            larges.push_back(large);
            ratios.push_back(large / small);
            const double smallFloor = tokenise(files().small);
            floorRatios.push_back(tokenise(files().large) / smallFloor);
        }
    }
}

BENCHMARK(BM_TenThousandAgainstThousandPins)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    kvbench::retainFreedMemory();
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    if (!ratios.empty()) {
        const double ratio = kvbench::median(ratios);
        std::printf("pins file of 10,000 against 1,000 pins, %d interleaved pairs:\n", kPairs);
        std::printf("| 1,000 pins ms | 10,000 pins ms | ratio (median of pairs) |\n");
        std::printf("| %.2f | %.2f | %.2fx (%s) |\n", kvbench::median(smalls) * 1e3,
                    kvbench::median(larges) * 1e3, ratio,
                    ratio <= kTarget ? "within 11x" : "ABOVE the 11x target");
        std::printf("the same files only tokenised by Qt's stream reader: %.2fx\n",
                    kvbench::median(floorRatios));
    }
    benchmark::Shutdown();
    return 0;
}
