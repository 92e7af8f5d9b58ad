#include "ui/CreatePlanet.h"

#include <spdlog/spdlog.h>

#include "platform/Node.h"
#include "platform/Scene.h"
#include "shell/GameManager.h"
#include "shell/Planet.h"
#include "shell/PlayerManager.h"
#include "shell/RowName.h"
#include "ui/GameViewController.h"
#include "ui/PlanetText.h"

std::string CreatePlanet::rowName(const std::string& planetId) { return RowName::of(kRowName, planetId); }

void CreatePlanet::onCreate()
{
    bg = param("bg", bg);
    teamBg = param("teamBg", teamBg);
    m_text = require<kv::Text>("PlanetName");
    m_panel = require<kv::Image>("NamePlate");
    m_storage = require<kv::Text>("StoragePercent");
    m_ozoneWarning = require("OzoneWarning");
    m_attacks = require("Attacks");
    m_picture = require<kv::Image>("PlanetPicture");
    if (node().button())
        wire(node().button(), [this] { onClick(); });
    else
        spdlog::error("Layout: the planet row '{}' is no button", node().path());
}

void CreatePlanet::onStart()
{
    // Rows are made in the container already; only a row made elsewhere moves there.
    kv::Node* parent = node().parent();
    if (!parent || parent->tag() != GameViewController::kContainerTag)
        if (kv::Node* container = scene().findWithTag(GameViewController::kContainerTag))
            node().setParent(*container, false);
    node().setScale({1, 1, 1});
    i = static_cast<int>(node().siblingIndex());
    DynamicPlanetInfo();
    if (node().destroyQueued()) return;
    const auto& planets = PlayerManager::instance->planets;
    // Hidden, not destroyed: the row still stands for its planet, so the rows keep matching the
    // planets one to one and no later refresh adds a row for a planet shown already.
    if (planets[i].name.find(kHiddenName) != std::string::npos) {
        node().setActive(false);
        return;
    }
    startRefresh(kRefreshSeconds);
}

void CreatePlanet::onShow()
{
    if (started()) startRefresh(0);
}

void CreatePlanet::onHide()
{
    cancelInvoke(m_refresh);
    m_refresh = 0;
}

void CreatePlanet::startRefresh(double delay)
{
    cancelInvoke(m_refresh);
    m_refresh = invokeRepeating(delay, kRefreshSeconds, [this] { RefreshInfo(); });
}

// A row is drawn in the frame the planet list made it, and starts only in the next one, after that
// frame's taps: a tap before the start opens the planet the row is about to take.
int CreatePlanet::planetIndex() const
{
    if (started()) return i;
    const kv::Node* parent = node().parent();
    if (!parent || parent->tag() != GameViewController::kContainerTag) return -1;
    auto index = node().siblingIndex();
    const auto* player = PlayerManager::instance;
    // A row that is to hide at its start stands for no planet the player may open.
    if (player && index < player->planets.size() && player->planets[index].name.find(kHiddenName) != std::string::npos)
        return -1;
    return static_cast<int>(index);
}

void CreatePlanet::onClick()
{
    GameManager* shell = GameManager::instance;
    int planet = planetIndex();
    if (!shell || planet < 0) return;
    shell->chosenPlanetID = planet;
    shell->ChangeView(shell->gameView, shell->planetView);
}

void CreatePlanet::RefreshInfo() { DynamicPlanetInfo(); }

void CreatePlanet::DynamicPlanetInfo()
{
    if (i < 0) return;
    const auto* player = PlayerManager::instance;
    if (!player || static_cast<std::size_t>(i) >= player->planets.size()) {
        // The list shrank: this row has no planet any more.
        scene().destroy(&node());
        return;
    }
    const Planet& planet = player->planets[i];
    std::string name = rowName(planet.id);
    if (node().name() != name) node().setName(name);
    m_text->setText(PlanetText::nameAndCoordinates(planet));
    m_storage->setText(PlanetText::storage(planet));
    m_storage->setColor(PlanetText::storageColor(planet.storage));
    m_panel->setSprite(planet.IsTeam != 0 ? teamBg : bg);
    m_ozoneWarning->setActive(planet.ozoneWarning);
    m_attacks->setActive(planet.isAttacked);
    m_picture->setSprite(PlanetText::picture(planet));
}
