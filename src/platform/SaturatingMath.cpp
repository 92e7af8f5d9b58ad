/*
 * Does long long arithmetic with the compiler's overflow builtins and, when the exact result does
 * not fit, picks the end of the range from the operands' signs.
 */
#include "platform/SaturatingMath.h"

namespace kv {

namespace {

constexpr long long kMax = std::numeric_limits<long long>::max();
constexpr long long kMin = std::numeric_limits<long long>::min();

}  // namespace

long long saturatingAdd(long long a, long long b)
{
    long long result = 0;
    if (!__builtin_add_overflow(a, b, &result)) return result;
    // A sum overflows only when both operands share a sign, so b alone tells the direction.
    return b > 0 ? kMax : kMin;
}

long long saturatingSub(long long a, long long b)
{
    long long result = 0;
    if (!__builtin_sub_overflow(a, b, &result)) return result;
    return b < 0 ? kMax : kMin;
}

long long saturatingMul(long long a, long long b)
{
    long long result = 0;
    if (!__builtin_mul_overflow(a, b, &result)) return result;
    // Neither operand is zero here; equal signs mean a positive product, so kMin * -1 gives kMax.
    return (a < 0) == (b < 0) ? kMax : kMin;
}

int saturatingToInt(long long value)
{
    if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

}  // namespace kv
