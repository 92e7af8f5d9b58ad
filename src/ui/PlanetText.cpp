/*
 * Turns a planet's numbers into the strings, colours and bar shares that the views show, without
 * keeping state.
 */
#include "ui/PlanetText.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "shell/Planet.h"

std::string PlanetText::shortest(float value)
{
    char buffer[32];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : std::string();
}

std::string PlanetText::nameAndCoordinates(const Planet& planet)
{
    return planet.name + "\n(" + shortest(planet.coordinates[0]) + ":" + shortest(planet.coordinates[1]) + ":" +
           shortest(planet.coordinates[2]) + ")";
}

// 100 gives "100%", 100.5 gives "100%+" and a negative value "0%".
std::string PlanetText::storage(const Planet& planet)
{
    // Past full the fill shows full: the label says full and over, not by how much.
    if (planet.storage > 100) return "100%+";
    return shortest(std::max(planet.storage, 0.0f)) + "%";
}

// The full colour starts at exactly 100, where the label has no plus yet.
kv::Color PlanetText::storageColor(float storage) { return storage >= 100 ? kStorageFull : kStorageNormal; }

std::string PlanetText::picture(const Planet& planet) { return kPicturePrefix + planet.pictureId; }

float PlanetText::barFraction(double fraction)
{
    // Tested first because clamp would pass NaN through: 0/0 must show empty.
    if (std::isnan(fraction)) return 0;
    return static_cast<float>(std::clamp(fraction, 0.0, 1.0));
}
