#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "server/stores/PlanetStore.h"

namespace kvs {

class Database;

// A player's planets as they stand at a time, for the methods that change their stocks (packages,
// recycling): production is brought up to that time first (rule book 4.2), and a planet whose
// stocks stand still until later (vacation) keeps that later settled time when it is stored.
class PlanetLedger {
  public:
    struct Entry {
        PlanetStore::Planet planet;
        // The stocks at the ledger's time.
        PlanetStock stock;
    };

    PlanetLedger(Database& db, std::int64_t accountId, std::int64_t at)
        : db_(db), accountId_(accountId), at_(at) {}

    // The account's planet of that id: the outer nullopt a database failure, the inner one a planet
    // that is not the account's.
    std::optional<std::optional<Entry>> planet(std::int64_t planetId);
    // Every planet of the account, oldest first.
    std::optional<std::vector<Entry>> all();
    // Stores the entry's stocks and scrap as of the ledger's time, or of `settledAt` when later.
    bool store(const Entry& entry, std::int64_t settledAt = 0);

  private:
    Database& db_;
    std::int64_t accountId_;
    std::int64_t at_;
};

}  // namespace kvs
