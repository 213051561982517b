#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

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

} // namespace kvbench
