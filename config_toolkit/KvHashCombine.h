#pragma once

#include <cstdint>

namespace orvo {
namespace config_toolkit {

// Folds one value into a running 64-bit hash: the 64-bit form of the
// widespread hash_combine step (a multiply-xorshift mix of the value, then
// of the seed). Hashes whose values are compared with stored figures use
// this one step, so that they stay equal across the toolkit.
inline void hashCombine(std::uint64_t &seed, std::uint64_t value)
{
    const std::uint64_t m = 0xc6a4a7935bd1e995ULL;
    value *= m;
    value ^= value >> 47;
    value *= m;
    seed ^= value;
    seed *= m;
    seed += 0xe6546b64ULL;
}

// A signed value enters sign-extended, as the combining step receives it.
inline std::uint64_t hashWidened(int value) { return std::uint64_t(std::int64_t(value)); }

} // namespace config_toolkit
} // namespace orvo
