/*
 * Checks a recycling order and works out its yield and duration, rounding yields down and times
 * up. yieldOf() relies on refusal() having passed, since it tests neither the percentages nor the
 * amount.
 */
#include "server/rules/Recycling.h"

#include <algorithm>

namespace kvs {

std::string_view Recycling::refusal(const Order& order, int plantLevel, double scrapInStock,
                                    std::int64_t batchesOnPlanet) {
    if (plantLevel < 1) return "You need a Recycling Plant.";
    // The sum alone would let 150, -50 and 0 through.
    for (std::int64_t percent : {order.metal, order.crystal, order.gas})
        if (percent < 0 || percent > 100) return "Each percentage must be 0 to 100.";
    if (order.metal + order.crystal + order.gas != 100) return "Percentages must add up to 100.";
    if (order.scrap < 1) return "Recycle at least 1 scrap.";
    if (static_cast<double>(order.scrap) > scrapInStock) return "Not enough scrap.";
    if (batchesOnPlanet >= mostBatchesPerPlanet) return "Too many batches on this planet.";
    return {};
}

Recycling::Yield Recycling::yieldOf(const Order& order) {
    // Whole numbers throughout: scrap × 8 × percent ÷ 1,000 is scrap × 0.8 × percent ÷ 100.
    auto share = [&order](std::int64_t percent) { return order.scrap * 8 * percent / 1000; };
    // Each share is floored on its own, so 10 scrap at 33, 33 and 34 percent gives 2 + 2 + 2, not
    // 8.
    return {share(order.metal), share(order.crystal), share(order.gas)};
}

std::int64_t Recycling::seconds(std::int64_t scrap, int plantLevel) {
    // Level 0 counts as 1, which keeps the divisor above zero.
    std::int64_t perHour = 100 * std::max(1, plantLevel);
    // Adding perHour - 1 rounds up: 100 scrap at level 7 takes 360,000 / 700, so 515 s.
    std::int64_t rounded = (scrap * 3600 + perHour - 1) / perHour;
    return std::max(shortestSeconds, rounded);
}

}  // namespace kvs
