#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "server/stores/FleetStore.h"

namespace kvs {

class Database;

// What the fleet rules do to the world besides moving fleets: stocks changed at a moment with the
// production up to it, messages, the turn home, debris. Shared by the order, the arrivals and the
// battles.
class FleetEffects {
  public:
    static constexpr std::int64_t scrapFieldSeconds = 48 * 3600;

    explicit FleetEffects(Database& db) : db_(db) {}

    // Adds to (or, negative, takes from) a planet's stocks at `at`, its production brought up first;
    // no stock goes below 0.
    bool changeStock(std::int64_t planetId, double metal, double crystal, double gas, double scrap,
                     std::int64_t at);
    // A message to an account (none to a fleet without owner).
    bool note(std::int64_t accountId, int folder, const std::string& subject, const std::string& text,
              const std::string& full, std::int64_t at);
    // The fleet turns home at `at` and flies as long as its way out took.
    bool turnHome(const FleetStore::Fleet& fleet, std::int64_t at);
    // Scrap added to the field at the position (made when there is none); the field stays 48 hours
    // after its last change.
    bool addDebris(std::string_view universeKey, int world, const FleetStore::Position& at,
                   std::int64_t scrap, std::int64_t now);

    static std::string coords(const FleetStore::Position& p);

  private:
    Database& db_;
};

}  // namespace kvs
