/*
 * Copies a planet's values into the header nodes of a view. bind() has to run first, since the
 * fill methods use the stored pointers without checking them; after that each can be called on its
 * own whenever the data changes. Lengths and colours of the bars are separate passes over the same
 * fractions.
 */
#include "ui/PlanetHeader.h"

#include "platform/Behaviour.h"
#include "platform/Node.h"
#include "shell/GameManager.h"
#include "shell/PlayerManager.h"
#include "ui/PlanetText.h"

namespace {

constexpr kv::Color kFull{1, 1, 0, 1};
constexpr kv::Color kFilling{0, 1, 0, 1};

}  // namespace

void PlanetHeader::bind(kv::Behaviour& view)
{
    planetName = view.require<kv::Text>("planetName");
    planetImage = view.require<kv::Image>("planetImage");
    planetNameContainer = view.require<kv::Image>("planetNameContainer");
    planetNameContainerText = view.require<kv::Text>("Text");
    ozone = view.require<kv::Text>("ozone");
    metal = view.require<kv::Text>("metal");
    crystal = view.require<kv::Text>("crystal");
    gas = view.require<kv::Text>("gas");
    energy = view.require<kv::Text>("energy");
    attacks = view.require<kv::Text>("attacks");
    metalBar = view.require("metalBar");
    crystalBar = view.require("crystalBar");
    gasBar = view.require("gasBar");
}

void PlanetHeader::showPlanet(const Planet& planet)
{
    std::string label = PlanetText::nameAndCoordinates(planet);
    planetImage->setSprite(PlanetText::picture(planet));
    planetNameContainerText->setText(label);
    planetName->setText(label);
    planetNameContainer->setSprite(planet.IsTeam != 0 ? teamPlateImage : plateImage);
}

void PlanetHeader::showStocks(const Planet& planet)
{
    ozone->setText(std::to_string(planet.ozone));
    metal->setText(std::to_string(planet.metal));
    crystal->setText(std::to_string(planet.crystal));
    gas->setText(std::to_string(planet.gas));
    energy->setText(std::to_string(planet.energy));
    // Despite their names the percent fields are used as fractions: 0.5 is half full.
    setBar(metalBar, "MetalProgressBar", planet.metalPercent);
    setBar(crystalBar, "MineralsProgressBar", planet.crystalPercent);
    setBar(gasBar, "GasProgressBar", planet.gasPercent);
}

void PlanetHeader::colourBars(const Planet& planet)
{
    colourBar(metalBar, "MetalProgressBar", planet.metalPercent);
    colourBar(crystalBar, "MineralsProgressBar", planet.crystalPercent);
    colourBar(gasBar, "GasProgressBar", planet.gasPercent);
}

// Without a PlayerManager the count is 0, which gives the safe background.
void PlanetHeader::showBackground()
{
    int incoming = PlayerManager::instance ? PlayerManager::instance->attacksNumber : 0;
    if (GameManager::instance)
        GameManager::instance->ChangeBackground(incoming <= 0 ? GameManager::SAFE_BG : GameManager::ATTACKED_BG);
}

void PlanetHeader::setBar(kv::Node* bar, const char* fill, double fraction)
{
    kv::Node* inner = bar->find(fill);
    if (!inner) return;
    kv::Vec2 size = bar->size();
    inner->setSize({size.x * PlanetText::barFraction(fraction), size.y});
}

// Compares the raw fraction, not the clamped one: 1 and above is yellow, below 1 green, and an
// undefined fraction (NaN) green too, as the comparison is then false.
void PlanetHeader::colourBar(kv::Node* bar, const char* fill, double fraction)
{
    kv::Node* inner = bar->find(fill);
    if (!inner || !inner->image()) return;
    inner->image()->setColor(fraction >= 1 ? kFull : kFilling);
}
