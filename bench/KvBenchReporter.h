#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace kvbench {

// Prints as the console reporter does and keeps the real time per iteration
// of every run, so that interleaved pairs can be matched up afterwards. A
// run is found by its full name or by the name it was registered under.
class TimeReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            if (run.run_type != Run::RT_Iteration || run.iterations <= 0 || run.error_occurred)
                continue;
            const double seconds = run.real_accumulated_time / double(run.iterations);
            m_byName[run.benchmark_name()] = seconds;
            m_byRegisteredName[run.run_name.function_name] = seconds;
            m_cpuByName[run.benchmark_name()] = run.cpu_accumulated_time / double(run.iterations);
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Seconds per iteration of the run, 0 when it did not run.
    double time(const std::string &name) const
    {
        auto found = m_byName.find(name);
        if (found != m_byName.end())
            return found->second;
        found = m_byRegisteredName.find(name);
        return found == m_byRegisteredName.end() ? 0 : found->second;
    }

    // CPU seconds per iteration of the run (by its full name), 0 when it did
    // not run. On a loaded machine a run waits for the processor, which its
    // real time counts and its CPU time does not.
    double cpuTime(const std::string &name) const
    {
        const auto found = m_cpuByName.find(name);
        return found == m_cpuByName.end() ? 0 : found->second;
    }

private:
    std::map<std::string, double> m_cpuByName;
    std::map<std::string, double> m_byName;
    std::map<std::string, double> m_byRegisteredName;
};

// Registers `pairs` interleaved pairs of the function at a small and a large
// size (its argument), each size run `iterations(size)` times in real time.
inline void registerSizePairs(const std::string &name, void (*function)(benchmark::State &),
                              int pairs, int small, int large,
                              const std::function<int(int)> &iterations)
{
    for (int pair = 0; pair < pairs; ++pair) {
        for (const int size : { small, large }) {
            benchmark::RegisterBenchmark((name + "/pair:" + std::to_string(pair)).c_str(), function)
                ->Arg(size)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(iterations(size))
                ->UseRealTime();
        }
    }
}

// The times of the pairs registered by registerSizePairs, and per pair the
// cost per item at the large size against the small one. Pairs with a side
// that did not run are left out.
struct SizePairs
{
    std::map<int, std::vector<double>> times;
    std::vector<double> growth;
};

inline SizePairs sizePairs(const TimeReporter &reporter, const std::string &name, int pairs,
                           int small, int large, const std::function<int(int)> &iterations)
{
    const auto runName = [&](int pair, int size) {
        return name + "/pair:" + std::to_string(pair) + "/" + std::to_string(size)
            + "/iterations:" + std::to_string(iterations(size)) + "/real_time";
    };
    SizePairs result;
    for (int pair = 0; pair < pairs; ++pair) {
        const double s = reporter.time(runName(pair, small));
        const double l = reporter.time(runName(pair, large));
        if (s <= 0 || l <= 0)
            continue;
        result.times[small].push_back(s);
        result.times[large].push_back(l);
        result.growth.push_back((l / large) / (s / small));
    }
    return result;
}

} // namespace kvbench
