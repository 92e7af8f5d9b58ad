#pragma once

#include <string>

#include "platform/Geometry.h"

struct Planet;

// How a planet reads on its row and in the planet view; no nodes here.
class PlanetText {
public:
    static constexpr const char* kPicturePrefix = "images/Planets/planet_";
    static constexpr kv::Color kStorageFull{171 / 255.f, 160 / 255.f, 0, 1};
    static constexpr kv::Color kStorageNormal{147 / 255.f, 199 / 255.f, 199 / 255.f, 1};

    // The name, a line break, then "(galaxy:system:position)".
    static std::string nameAndCoordinates(const Planet& planet);
    // The share of the storage in use, "45.3%"; "100%+" when more than full.
    static std::string storage(const Planet& planet);
    static kv::Color storageColor(float storage);
    static std::string picture(const Planet& planet);
    // A number in its shortest decimal form: 2 -> "2", 99.5 -> "99.5".
    static std::string shortest(float value);
    // A bar's share of its frame, from 0 to 1: more than the maximum shows full, less than nothing
    // empty, and a zero maximum (an infinite or undefined share) full or empty.
    static float barFraction(double fraction);
};
