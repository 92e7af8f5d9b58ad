#pragma once

#include <cstdint>
#include <string_view>

namespace kvs {

class Database;

// Brings the game up to the time of a request before its method runs (rule book 1.5): the due
// events of the caller's world, then the production of the caller's planets, then the caller's
// daily grants.
class Settlement {
  public:
    explicit Settlement(Database& db) : db_(db) {}

    // False (logged) on a database failure; the request then answers the system error.
    bool settle(std::string_view universeKey, int world, std::int64_t accountId, std::int64_t now);

  private:
    Database& db_;
};

}  // namespace kvs
