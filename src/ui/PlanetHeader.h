#pragma once

#include <string>

#include "shell/Planet.h"

namespace kv {
class Behaviour;
class Image;
class Node;
class Text;
}  // namespace kv

// The header of a planet's screen as the economy lists show it: the planet's picture, its name and
// coordinates on a plate (the team's plate for a team planet), its stocks with their fill bars, and
// the background that says whether attacks are on their way. It binds the nodes it fills once,
// below the view that holds it; the view says when to fill them.
class PlanetHeader {
public:
    // Finds the header's nodes below `view` (missing ones are reported like any require).
    void bind(kv::Behaviour& view);

    // Picture, name plate and its sprite.
    void showPlanet(const Planet& planet);
    // Stock texts and bar lengths; colourBars also colours the bars (yellow when full).
    void showStocks(const Planet& planet);
    void colourBars(const Planet& planet);
    // The safe background, or the attacked one while attacks are on their way to the player.
    static void showBackground();

    std::string plateImage = "images/ui/planet_row_bg";
    std::string teamPlateImage = "images/ui/planet_row_team_bg";

    kv::Text* planetName = nullptr;
    kv::Image* planetImage = nullptr;
    kv::Image* planetNameContainer = nullptr;
    kv::Text* planetNameContainerText = nullptr;
    kv::Text* ozone = nullptr;
    kv::Text* metal = nullptr;
    kv::Text* crystal = nullptr;
    kv::Text* gas = nullptr;
    kv::Text* energy = nullptr;
    kv::Text* attacks = nullptr;
    kv::Node* metalBar = nullptr;
    kv::Node* crystalBar = nullptr;
    kv::Node* gasBar = nullptr;

private:
    static void setBar(kv::Node* bar, const char* fill, double fraction);
    static void colourBar(kv::Node* bar, const char* fill, double fraction);
};
