#include "server/rules/GalaxyObjects.h"

#include <algorithm>

#include "server/rules/PlanetFounding.h"
#include "server/stores/GalaxyStore.h"

namespace kvs {

bool GalaxyObjects::seed(std::string_view universeKey, int world, std::int64_t now) {
    GalaxyStore galaxy(db_);
    auto count = galaxy.count(universeKey, world);
    if (!count) return false;
    if (*count > 0) return true;
    for (int g = 1; g <= PlanetFounding::galaxies; ++g) {
        for (int k = 0; k < 10; ++k) {
            GalaxyStore::Object asteroid;
            asteroid.galaxy = g;
            asteroid.system = 1 + (k * 5 + g) % PlanetFounding::systems;
            asteroid.position = 13 + k % 4;
            asteroid.type = "asteroid";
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
            std::int64_t steps = 1 + (now - o.nextChange) / regrowSeconds;
            o.scrap = std::min(asteroidScrap, o.scrap + regrowth * steps);
            o.gas = std::min(asteroidGas, o.gas + regrowth * steps);
            o.lastChange = o.nextChange + (steps - 1) * regrowSeconds;
            o.nextChange += steps * regrowSeconds;
        } else {
            std::int64_t steps = 1 + (now - std::min(o.leavingAt, o.nextChange)) / moveSeconds;
            o.system = 1 + static_cast<int>((o.system - 1 + 7 * steps) % PlanetFounding::systems);
            o.position = 20 + static_cast<int>((o.position - 20 + steps) % 4);
            o.lastChange = now;
            o.leavingAt = std::min(o.leavingAt, o.nextChange) + steps * moveSeconds;
            o.nextChange = o.leavingAt;
        }
        if (!galaxy.update(o)) return false;
    }
    return true;
}

}  // namespace kvs
