/*
 * Reads an account's planets, works out their stocks at the ledger's time and writes changed
 * stocks back. planet() picks its entry from all(), so both compute stocks the same way.
 */
#include "server/rules/PlanetLedger.h"

#include <algorithm>

#include "server/rules/Catalogue.h"
#include "server/rules/PlanetStatus.h"
#include "server/stores/ScienceStore.h"

namespace kvs {

std::optional<std::vector<PlanetLedger::Entry>> PlanetLedger::all() {
    auto planets = PlanetStore(db_).ofAccount(accountId_);
    auto ecology = ScienceStore(db_).level(accountId_, Catalogue::ecology);
    if (!planets || !ecology) return std::nullopt;
    std::vector<Entry> entries;
    for (auto& planet : *planets) {
        // Must come before the move below, which empties the planet it reads.
        PlanetStock stock = PlanetStatus(planet, *ecology, at_).stock();
        entries.push_back({std::move(planet), stock});
    }
    return entries;
}

std::optional<std::optional<PlanetLedger::Entry>> PlanetLedger::planet(std::int64_t planetId) {
    auto entries = all();
    if (!entries) return std::nullopt;
    for (auto& entry : *entries)
        if (entry.planet.id == planetId) return std::optional<Entry>(std::move(entry));
    return std::optional<Entry>();
}

bool PlanetLedger::store(const Entry& entry, std::int64_t settledAt) {
    // The latest of the three times wins: storing an earlier one than the planet already has would
    // let the same seconds produce twice.
    std::int64_t at = std::max({at_, settledAt, entry.planet.settledAt});
    return PlanetStore(db_).setStock(entry.planet.id, entry.stock, entry.planet.scrap, at);
}

}  // namespace kvs
