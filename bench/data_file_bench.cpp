// Device-data container: loading a container that holds a 20 MB document
// (unscramble, inflate in 32 KiB pieces into a growing array) against a bare
// zlib inflate of the same gzip stream into a buffer of the final size. The
// two sides run interleaved, in pairs, and the program prints the median of
// the per-pair ratios; the loader should stay within 1.5x of the bare
// inflate.

#include "KvBenchMedian.h"

#include "config_toolkit/zuv_arch/KvDataFile.h"

#include <QBuffer>
#include <QByteArray>

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <vector>

using namespace orvo::config_toolkit;

namespace {

// Each pair times one container load and then one bare inflate back to back, so both sides of a
// ratio run under the same machine conditions; 15 pairs give 15 ratios for the median.
constexpr int kPairs = 15;
// Only chooses the printed label in main; main returns 0 whether or not the ratio stays within it.
constexpr double kTarget = 1.5;

// Pin-like lines with changing numbers: compresses like a real data file.
QByteArray document()
{
    QByteArray xml("<?xml version=\"1.0\"?>\n<Pins xml_version=\"1\">\n<Pads>\n");
    // The loop stops once the text reaches 20,000,000 bytes, so the last Pad line can overshoot a
    // little before the closing tags are added.
    for (int i = 0; xml.size() < 20 * 1000 * 1000; ++i) {
        // The changing numbers keep the stream from compressing to almost nothing. For example, i
        // = 17 gives port 1 (17 % 16), port_pin 1 (17 % 8), name P17 and VDDIO1 (17 % 4).
        xml += "  <Pad number=\"" + QByteArray::number(i) + "\" port=\"" + QByteArray::number(i % 16)
            + "\" port_pin=\"" + QByteArray::number(i % 8) + "\" name=\"P" + QByteArray::number(i)
            + "\" type=\"GPIO\" io_supply=\"VDDIO" + QByteArray::number(i % 4) + "\"/>\n";
    }
    return xml + "</Pads>\n</Pins>\n";
}

// Holds the same data in three forms: the xml for checking the loaded size, the gzip stream for
// the bare inflate, and the scrambled container for the loader.
struct Input
{
    QByteArray xml;
    QByteArray stream;
    QByteArray container;
};

const Input &input()
{
    // A function-local static is built once, on the first call, so generating and compressing 20
    // MB never happens inside a timed span.
    static const Input in = [] {
        Input made;
        made.xml = document();
        devicedb::deflateGzip(made.xml, made.stream, 6);
        QByteArray payload = made.stream;
        const QByteArray &key = devicedb::dataFileKey();
        // Only the first min(key size, payload size) bytes are XORed with the key; the rest of the
        // stream stays as compressed.
        for (int i = 0; i < key.size() && i < payload.size(); ++i)
            payload[i] = char(payload.at(i) ^ key.at(i));
        made.container = devicedb::dataFileMagic() + payload;
        return made;
    }();
    return in;
}

double loadContainer()
{
    QByteArray bytes = input().container;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const auto start = std::chrono::steady_clock::now();
    const auto document = devicedb::readDataFile(buffer);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    // A failed load or a wrong size aborts the whole program, so a bogus time is never recorded.
    if (!document.hasValue() || document.value().size() != input().xml.size())
        std::abort();
    return took.count();
}

double bareInflate()
{
    // The output array is allocated before the clock starts, so the bare side's time covers only
    // inflateInit2, inflate and inflateEnd.
    QByteArray out(input().xml.size(), Qt::Uninitialized);
    const auto start = std::chrono::steady_clock::now();
    z_stream stream {};
    // 15 + 16 asks zlib for the largest window and for gzip header decoding.
    inflateInit2(&stream, 15 + 16);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(input().stream.constData()));
    stream.avail_in = uInt(input().stream.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    const int result = inflate(&stream, Z_FINISH);
    inflateEnd(&stream);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (result != Z_STREAM_END)
        std::abort();
    return took.count();
}

// These are filled by the benchmark and read by main afterwards. They stay index-aligned:
// ratios[k] is loads[k] / inflates[k].
std::vector<double> loads, inflates, ratios;

void BM_ContainerAgainstBareInflate(benchmark::State &state)
{
    // Builds the input before the state loop, so the one-time setup is not counted in the
    // benchmark's own time.
    input();
    // With Iterations(1) the body runs once, so each vector ends up with exactly kPairs entries.
    for (auto _ : state) {
        for (int pair = 0; pair < kPairs; ++pair) {
            const double load = loadContainer();
            const double bare = bareInflate();
            loads.push_back(load);
            inflates.push_back(bare);
            ratios.push_back(load / bare);
        }
    }
}

BENCHMARK(BM_ContainerAgainstBareInflate)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    // Empty when the benchmark was filtered out on the command line; nothing is printed then.
    if (!ratios.empty()) {
        // This is the median of the per-pair ratios, so it need not equal the quotient of the two
        // medians printed beside it.
        const double ratio = kvbench::median(ratios);
        std::printf("container of a %.1f MB document (%.1f MB stored), %d interleaved pairs:\n",
                    input().xml.size() / 1e6, input().container.size() / 1e6, kPairs);
        std::printf("| load container ms | bare zlib inflate ms | ratio (median of pairs) |\n");
        std::printf("| %.1f | %.1f | %.2fx (%s) |\n", kvbench::median(loads) * 1e3,
                    kvbench::median(inflates) * 1e3, ratio,
                    ratio <= kTarget ? "within 1.5x" : "ABOVE the 1.5x target");
    }
    benchmark::Shutdown();
    return 0;
}
