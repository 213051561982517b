#pragma once

#include <benchmark/benchmark.h>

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

private:
    std::map<std::string, double> m_byName;
    std::map<std::string, double> m_byRegisteredName;
};

} // namespace kvbench
