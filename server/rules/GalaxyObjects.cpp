/*
 * Fills a world with asteroids and renegade bases and brings its objects up to date on demand.
 * seed() writes the first set, due() tells whether anything waits, and settle() removes, regrows
 * or moves what waits, by object type. Missed periods are computed in one go, and the new times
 * are counted from the old ones instead of from now, so the rhythm does not depend on when
 * settle() runs.
 */
#include "server/rules/GalaxyObjects.h"

#include <algorithm>

#include "server/rules/PlanetFounding.h"
#include "server/stores/PlanetStore.h"

namespace kvs {

bool GalaxyObjects::seed(std::string_view universeKey, int world, std::int64_t now) {
    GalaxyStore galaxy(db_);
    auto count = galaxy.count(universeKey, world);
    if (!count) return false;
    // One object of any type is enough to count as seeded, so calling this at each start adds
    // nothing twice.
    if (*count > 0) return true;
    for (int g = 1; g <= PlanetFounding::galaxies; ++g) {
        for (int k = 0; k < 10; ++k) {
            GalaxyStore::Object asteroid;
            asteroid.galaxy = g;
            // The remainder plus 1 stays within 1 and the number of systems. Asteroids take
            // positions 13 to 16 and bases 20 to 23, so the two kinds cannot collide.
            asteroid.system = 1 + (k * 5 + g) % PlanetFounding::systems;
            asteroid.position = 13 + k % 4;
            asteroid.type = "asteroid";
            // From 25000 up to 47500 for the tenth, below the cap of 50000.
            asteroid.scrap = asteroidScrap / 2 + 2500 * k;
            asteroid.gas = asteroidGas / 2;
            asteroid.lastChange = now;
            asteroid.nextChange = now + regrowSeconds;
            asteroid.leavingAt = now + 100LL * 365 * 86400;
            if (!galaxy.insert(universeKey, world, asteroid)) return false;
        }
        for (int k = 0; k < 5; ++k) {
            GalaxyStore::Object base;
            base.galaxy = g;
            base.system = 1 + (k * 10 + 2 * g) % PlanetFounding::systems;
            base.position = 20 + k % 4;
            base.type = "renegade";
            // The five bases of a galaxy have strengths 2, 4, 6, 8 and 10.
            base.strength = 2 + 2 * k;
            base.lastChange = now;
            base.nextChange = now + moveSeconds;
            base.leavingAt = now + moveSeconds;
            if (!galaxy.insert(universeKey, world, base)) return false;
        }
    }
    return true;
}

std::optional<bool> GalaxyObjects::due(std::string_view universeKey, int world, std::int64_t now) {
    return GalaxyStore(db_).anyDue(universeKey, world, now);
}

bool GalaxyObjects::settle(std::string_view universeKey, int world, std::int64_t now) {
    GalaxyStore galaxy(db_);
    auto due = galaxy.due(universeKey, world, now);
    if (!due) return false;
    for (GalaxyStore::Object o : *due) {
        if (o.type == "scrap") {
            if (o.leavingAt <= now && !galaxy.remove(o.id)) return false;
            continue;
        }
        if (o.type == "asteroid") {
            // Due at 1000 and settled at 51000, 50000 seconds have passed, so 1 + 2 = 3 steps add
            // 3000. lastChange becomes 44200 and nextChange 65800, the first step after now.
            std::int64_t steps = 1 + (now - o.nextChange) / regrowSeconds;
            o.scrap = std::min(asteroidScrap, o.scrap + regrowth * steps);
            o.gas = std::min(asteroidGas, o.gas + regrowth * steps);
            o.lastChange = o.nextChange + (steps - 1) * regrowSeconds;
            o.nextChange += steps * regrowSeconds;
        } else {
            // Only where the base went last counts: the moves in between left no trace.
            std::int64_t steps = 1 + (now - std::min(o.leavingAt, o.nextChange)) / moveSeconds;
            int systemsOn = static_cast<int>((7 * steps) % PlanetFounding::systems);
            // A remainder of 0 would start the search in the system the base is leaving, so it
            // goes 7 on instead.
            if (!relocate(universeKey, world, o, systemsOn == 0 ? 7 : systemsOn)) return false;
            o.lastChange = std::min(o.leavingAt, o.nextChange) + (steps - 1) * moveSeconds;
            o.leavingAt = o.lastChange + moveSeconds;
            o.nextChange = o.leavingAt;
        }
        if (!galaxy.update(o)) return false;
    }
    return true;
}

bool GalaxyObjects::relocate(std::string_view universeKey, int world, GalaxyStore::Object& base,
                             int systemsOn) {
    GalaxyStore galaxy(db_);
    PlanetStore planets(db_);
    for (int tried = 0; tried < PlanetFounding::systems; ++tried) {
        int system = 1 + (base.system - 1 + systemsOn + tried) % PlanetFounding::systems;
        auto objects = galaxy.objectsIn(universeKey, world, base.galaxy, system);
        if (!objects) return false;
        for (int position = 20; position <= 23; ++position) {
            bool held = std::any_of(objects->begin(), objects->end(), [&](const GalaxyStore::Object& o) {
                // The base must not block itself: when the search comes round to its own system,
                // its place counts as free of objects.
                return o.id != base.id && o.position == position;
            });
            if (held) continue;
            auto taken = planets.positionTaken(universeKey, world, base.galaxy, system, position);
            if (!taken) return false;
            if (*taken) continue;
            // Only the object passed in changes; settle() stores it with its new times.
            base.system = system;
            base.position = position;
            return true;
        }
    }
    return true;
}

}  // namespace kvs
