#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace kvs {

class Database;

// The one question every authorised request asks before its method runs: has anything of the world
// come due? Each kind of event keeps its time in an indexed column, so the answer is a handful of
// index probes in one statement, the same in a world of 100,000 fleets as in an empty one.
class DueEventStore {
  public:
    explicit DueEventStore(Database& db) : db_(db) {}

    // Whether by `now` a player's fleet has an event, a process a step, an ownerless fleet of
    // `raidMission` has arrived or a planet's raid is due, a galaxy object changes or leaves, or a
    // recycling or repair batch (of any world) has lapsed; nullopt (logged) on a database failure.
    std::optional<bool> anyDue(std::string_view universeKey, int world, std::string_view raidMission,
                               std::int64_t now);

  private:
    Database& db_;
};

}  // namespace kvs
