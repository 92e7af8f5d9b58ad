#pragma once

#include <string>

#include "platform/Behaviour.h"

namespace kv {
class Text;
}

// One row of the store's planet chooser: what the planet holds and its ozone state. A tap buys
// the chosen package for this planet (after the store's confirmation).
class DataObject_PlanetResource : public kv::Behaviour {
public:
    void onCreate() override;

    kv::Text* planetInfo = nullptr;
    std::string planetID;

    void chooseThisPlanet();
};
