#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace kvbench {

// The median of a set of timings or ratios; interleaved benchmarks report it
// so that one slow round on a shared machine does not move the result.
inline double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Times of interleaved pairs: each side's time, and per pair the second
// side's time against the first's.
struct PairTimes
{
    std::vector<double> first, second, ratios;
};

// Runs `pairs` interleaved pairs of two timings (each returns seconds) and
// adds them to `times`.
template<typename First, typename Second>
void timeInterleavedPairs(int pairs, First &&first, Second &&second, PairTimes &times)
{
    for (int pair = 0; pair < pairs; ++pair) {
        const double a = first();
        const double b = second();
        times.first.push_back(a);
        times.second.push_back(b);
        times.ratios.push_back(b / a);
    }
}

// Keeps freed memory in the process, as a long-running program reaches
// anyway. With glibc's defaults freed memory goes back to the system and
// large buffers are mapped afresh, so the larger side of a pair pays page
// faults on memory the smaller one reuses: that measures the kernel, not the
// code under test.
inline void retainFreedMemory()
{
#ifdef __GLIBC__
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
#endif
}

} // namespace kvbench
