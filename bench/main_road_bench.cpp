// The command-line road in process: load a configuration text, run its
// checks and generate the header and source, for synthetic configurations of
// growing size. Besides Google Benchmark's own table the program prints the
// cost per widget at each size, the ratio of the largest size's per-widget
// cost to the smallest's (the sizes run interleaved; the median of the
// per-round ratios), and the peak resident memory. The road must grow no
// worse than linearly in the number of widgets and sensors.

#include "KvBenchMedian.h"

#include "config_toolkit/KvApplicationInfo.h"
#include "palpix/KvConfigManager.h"
#include "palpix/model/KvConfiguration.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <vector>

using namespace orvo;

namespace {

// A mix of every widget type; one MCV touchpad whose size grows with the
// configuration, so that sensors grow with it too.
QString syntheticConfiguration(int widgets)
{
    static const char *const types[] = { "SCV_BUTTON",         "LINEAR_SLIDER",
                                         "RADIAL_SLIDER",      "SCV_MATRIX_BUTTONS",
                                         "SCV_TOUCHPAD",       "PROXIMITY",
                                         "MCV_BUTTON",         "MCV_MATRIX_BUTTONS" };
    QString xml = QStringLiteral("<Configuration app=\"Palpix\" major=\"2\" minor=\"0\"><Widgets>");
    // The touchpad: columns and rows grow with the square root of the size.
    const int side = std::max(2, int(std::sqrt(double(widgets))));
    xml += QStringLiteral("<Widget id=\"Pad\" type=\"MCV_TOUCHPAD\"><Electrodes>");
    for (int c = 0; c < side; ++c)
        xml += QStringLiteral("<Electrode id=\"Pad_Rx%1\" kind=\"Column\"/>").arg(c);
    for (int r = 0; r < side; ++r)
        xml += QStringLiteral("<Electrode id=\"Pad_Tx%1\" kind=\"Row\"/>").arg(r);
    xml += QStringLiteral("</Electrodes></Widget>");
    for (int i = 1; i < widgets; ++i) {
        xml += QStringLiteral("<Widget id=\"W%1\" type=\"%2\"/>")
                       .arg(i)
                       .arg(QLatin1String(types[i % 8]));
    }
    xml += QStringLiteral("</Widgets></Configuration>");
    return xml;
}

struct Road
{
    palpix::KvConfiguration configuration { 2, 0 };
    palpix::KvConfigManager manager { &configuration };
};

void runRoad(Road &road, const QString &text)
{
    road.manager.parseXmlText(text);
    benchmark::DoNotOptimize(road.configuration.hasNoErrors());
    QString xml, header, source;
    road.manager.generateTexts(xml, &header, &source);
    benchmark::DoNotOptimize(header.size() + source.size());
}

void BM_MainRoad(benchmark::State &state)
{
    const int widgets = int(state.range(0));
    const QString text = syntheticConfiguration(widgets);
    Road road;
    for (auto _ : state)
        runRoad(road, text);
    state.counters["widgets"] = widgets;
}
BENCHMARK(BM_MainRoad)->Arg(8)->Arg(32)->Arg(128)->Unit(benchmark::kMillisecond);

long peakKilobytes()
{
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Times of one road run at each size, measured here so that the ratio comes
// from the same run as the table. The sizes run interleaved (8, 32, 128, 8,
// 32, 128, ...), so that each round sees the machine in one state, and the
// ratio is the median of the per-round ratios: a shared machine whose speed
// drifts during the run touches both sides of a round alike.
std::map<int, std::vector<double>> interleavedMilliseconds(const std::vector<int> &sizes,
                                                           int rounds)
{
    std::map<int, QString> texts;
    std::map<int, std::unique_ptr<Road>> roads;
    for (int widgets : sizes) {
        texts[widgets] = syntheticConfiguration(widgets);
        roads[widgets] = std::make_unique<Road>();
        runRoad(*roads[widgets], texts[widgets]); // warm up
    }
    std::map<int, std::vector<double>> times;
    for (int round = 0; round < rounds; ++round) {
        for (int widgets : sizes) {
            QElapsedTimer timer;
            timer.start();
            runRoad(*roads[widgets], texts[widgets]);
            times[widgets].push_back(double(timer.nsecsElapsed()) / 1e6);
        }
    }
    return times;
}

using kvbench::median;

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    config_toolkit::initApplicationInfo(QStringLiteral("PalPix Configurator"), 2, 0, 0, 1483);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();

    const std::vector<int> sizes { 8, 32, 128 };
    const std::map<int, std::vector<double>> times = interleavedMilliseconds(sizes, 9);
    std::printf("\n%8s %12s %16s\n", "widgets", "median ms", "per widget ms");
    for (int widgets : sizes) {
        const double ms = median(times.at(widgets));
        std::printf("%8d %12.3f %16.4f\n", widgets, ms, ms / widgets);
    }
    // Per-widget cost at 128 against 8, one ratio per round.
    std::vector<double> ratios;
    for (std::size_t round = 0; round < times.at(8).size(); ++round)
        ratios.push_back((times.at(128)[round] / 128) / (times.at(8)[round] / 8));
    std::printf("per-widget cost, 128 against 8 widgets (median of interleaved rounds): %.2fx\n",
                median(ratios));
    std::printf("peak resident memory: %ld KiB\n", peakKilobytes());
    benchmark::Shutdown();
    return 0;
}
