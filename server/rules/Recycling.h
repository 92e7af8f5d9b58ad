#pragma once

#include <cstdint>
#include <string_view>

namespace kvs {

// How a Recycling Plant turns scrap into resources (rule book 8.2): the checks of a new batch in
// their order, its yield and its times. Pure; the recycling methods store what it decides.
class Recycling {
  public:
    static constexpr int recyclingPlant = 16;
    static constexpr int mostBatchesPerPlanet = 5;
    static constexpr std::int64_t shortestSeconds = 60;
    static constexpr std::int64_t waitsSeconds = 24 * 3600;

    struct Order {
        std::int64_t scrap = 0;
        std::int64_t metal = 0, crystal = 0, gas = 0;  // percent
    };
    struct Yield {
        std::int64_t metal = 0, crystal = 0, gas = 0;
    };

    // Why a batch cannot start on a planet of the caller (plant level, scrap in stock and the
    // batches it runs already); empty when it can. The messages are the form-call refusals.
    static std::string_view refusal(const Order& order, int plantLevel, double scrapInStock,
                                    std::int64_t batchesOnPlanet);
    // Scrap × 0.8 split by the percentages, each rounded down.
    static Yield yieldOf(const Order& order);
    // Scrap ÷ (100 × plant level) hours, rounded up to a second, at least a minute.
    static std::int64_t seconds(std::int64_t scrap, int plantLevel);
};

}  // namespace kvs
