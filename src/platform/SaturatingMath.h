#pragma once

#include <cstdint>
#include <limits>

namespace kv {

// Arithmetic on numbers a server sent. Results beyond the range of the type stop at its nearest
// end instead of wrapping around (or being undefined), so a hostile value shows as the largest
// number there is, never as a small or negative one.
long long saturatingAdd(long long a, long long b);
long long saturatingSub(long long a, long long b);
long long saturatingMul(long long a, long long b);
// `value` brought into the range of int.
int saturatingToInt(long long value);

// The saturating sum of a range of numbers (`read` turns one element into a long long).
template <typename Range, typename Read>
long long saturatingSum(const Range& range, Read read)
{
    long long sum = 0;
    for (const auto& element : range) sum = saturatingAdd(sum, read(element));
    return sum;
}

}  // namespace kv
