/*
 * Checks that 64-bit add, subtract, multiply and sum stop at the ends of the range instead of
 * overflowing, and that narrowing to int does the same.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "platform/SaturatingMath.h"

namespace kv {
namespace {

constexpr long long kMax = std::numeric_limits<long long>::max();
constexpr long long kMin = std::numeric_limits<long long>::min();

struct Case {
    long long a, b;
    long long sum, difference, product;
};

TEST(SaturatingMathTest, ResultsStopAtTheEndsOfTheRange)
{
    // The edges are uneven: kMin * -1 would be kMax + 1, so it stops at kMax, while kMin + kMax is
    // exactly -1 and needs no limit. In the last row 3037000500 squared is 9223372037000250000,
    // just above kMax at 9223372036854775807.
    const std::vector<Case> cases = {
        {2, 3, 5, -1, 6},
        {-7, 4, -3, -11, -28},
        {kMax, 1, kMax, kMax - 1, kMax},
        {kMax, kMax, kMax, 0, kMax},
        {kMin, -1, kMin, kMin + 1, kMax},
        {kMin, kMin, kMin, 0, kMax},
        {kMin, kMax, -1, kMin, kMin},
        {kMax, -2, kMax - 2, kMax, kMin},
        {0, kMin, kMin, kMax, 0},
        {3037000500LL, 3037000500LL, 6074001000LL, 0, kMax},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(saturatingAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;
        EXPECT_EQ(saturatingSub(c.a, c.b), c.difference) << c.a << " - " << c.b;
        EXPECT_EQ(saturatingMul(c.a, c.b), c.product) << c.a << " * " << c.b;
    }
}

TEST(SaturatingMathTest, SumsAndNarrowing)
{
    auto same = [](long long n) { return n; };
    EXPECT_EQ(saturatingSum(std::vector<long long>{kMax, 1, 1}, same), kMax);
    // The limit applies at each step, so order matters: kMax + 1 stays at kMax, then -5 gives kMax
    // - 5. Limiting just the exact total would give kMax - 4.
    EXPECT_EQ(saturatingSum(std::vector<long long>{kMax, 1, -5}, same), kMax - 5)
        << "a sum that touched the end goes on from there";
    EXPECT_EQ(saturatingSum(std::vector<long long>{kMin, -1, kMin}, same), kMin);
    EXPECT_EQ(saturatingSum(std::vector<long long>{2, 0, 5}, same), 7);
    EXPECT_EQ(saturatingSum(std::vector<long long>{}, same), 0);

    EXPECT_EQ(saturatingToInt(5'000'000'000LL), std::numeric_limits<int>::max());
    EXPECT_EQ(saturatingToInt(-5'000'000'000LL), std::numeric_limits<int>::min());
    EXPECT_EQ(saturatingToInt(-42), -42);
}

}  // namespace
}  // namespace kv
