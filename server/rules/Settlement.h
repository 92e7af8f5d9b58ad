#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace kvs {

class Database;

// Brings the game up to the time of a request before its method runs (rule book 1.5), lazily: the
// game does not tick, each authorised request settles what has come due in the caller's world and
// account. Asking is cheap and reads only; settling writes, so the method runner does it in a
// write transaction, and only when due() says something is due.
//
// The steps run in the rule book's order: first the events of the caller's world, then the caller's
// daily grants. A new kind of event adds its step to the table in Settlement.cpp and its indexed
// "due by now?" probe to DueEventStore, which due() asks in one statement.
// Production needs no step: a planet's stocks are computed from its stored ones when read
// (PlanetStatus), and stored when something changes the planet.
class Settlement {
  public:
    struct Scope {
        std::string_view universeKey;
        int world = 0;
        std::int64_t accountId = 0;
        std::int64_t now = 0;
    };

    explicit Settlement(Database& db) : db_(db) {}

    // Whether any step has something to do; nullopt (logged) on a database failure.
    std::optional<bool> due(const Scope& scope);
    // Does what is due, in a write transaction the caller holds; false (logged) on a database failure,
    // and the caller then rolls back.
    bool settle(const Scope& scope);

  private:
    Database& db_;
};

}  // namespace kvs
