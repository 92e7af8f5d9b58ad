#pragma once

#include <cstdint>
#include <string_view>

namespace kvs {

class Database;

// Units destroyed in battle that their owner may buy back (rule book 8.3): 30 % of each kind lost
// on a planet, rounded down, wait 72 hours in a repair batch, at a price of 1 credit plus one per
// 20,000 of their cost.
class RepairBatches {
  public:
    static constexpr std::int64_t lastsSeconds = 72 * 3600;
    static constexpr std::int64_t repairedPercent = 30;

    explicit RepairBatches(Database& db) : db_(db) {}

    // The batch of a battle's losses of one kind ("ship" or "defence", RepairStore) on the planet of
    // `accountId`; nothing when too few were lost to repair one. False (logged) on a database failure
    // or an unknown unit.
    bool fromLosses(std::int64_t accountId, std::int64_t planetId, std::string_view unitKind, int unitId,
                    std::int64_t lost, std::int64_t now);

    // The credits a batch of `count` units, each costing `unitCost` (metal + crystal + gas), costs.
    static std::int64_t price(std::int64_t count, std::int64_t unitCost);
    // The unit kind's name, for the batch listing; empty for an unknown one.
    static std::string_view unitName(std::string_view unitKind, int unitId);

  private:
    Database& db_;
};

}  // namespace kvs
