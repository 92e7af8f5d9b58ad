#include "ui/CreatePlanet.h"

#include <spdlog/spdlog.h>

#include "platform/Node.h"
#include "platform/Scene.h"
#include "shell/GameManager.h"
#include "shell/Planet.h"
#include "shell/PlayerManager.h"
#include "ui/GameViewController.h"
#include "ui/PlanetText.h"

void CreatePlanet::onCreate()
{
    bg = param("bg", bg);
    teamBg = param("teamBg", teamBg);
    m_text = require("PlanetInfoHolder/PlanetInfo/Panel/Text");
    m_panel = require("PlanetInfoHolder/PlanetInfo/Panel");
    kv::Node* holder = require("PlanetInfoHolder/PlanetInfo/StorageHolder");
    m_storage = holder ? holder->child(1) : nullptr;
    if (holder && !(m_storage && m_storage->text()))
        spdlog::error("Layout: the planet row's StorageHolder needs a text as its second child");
    m_ozoneWarning = require("PlanetInfoHolder/WarningsInfo/OzoneWarning");
    m_attacks = require("PlanetInfoHolder/WarningsInfo/Attacks");
    m_picture = require("PlanetInfoHolder/Planet");
    if (node().button()) node().button()->onClick.add([this] { onClick(); });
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

void CreatePlanet::onClick()
{
    GameManager* shell = GameManager::instance;
    if (!shell) return;
    shell->chosenPlanetID = i;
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
    if (m_text && m_text->text()) m_text->text()->setText(PlanetText::nameAndCoordinates(planet));
    if (m_storage && m_storage->text()) {
        m_storage->text()->setText(PlanetText::storage(planet));
        m_storage->text()->setColor(PlanetText::storageColor(planet.storage));
    }
    if (m_panel && m_panel->image()) m_panel->image()->setSprite(planet.IsTeam != 0 ? teamBg : bg);
    if (m_ozoneWarning) m_ozoneWarning->setActive(planet.ozoneWarning);
    if (m_attacks) m_attacks->setActive(planet.isAttacked);
    if (m_picture && m_picture->image()) m_picture->image()->setSprite(PlanetText::picture(planet));
}
