/*
 * Offers the ships the mission accepts and turns the player's choice into id and count pairs for
 * the rest of the wizard. onShow rebuilds the rows from the player's ships and resets speed and
 * cargo; setShips then reads the sliders, while setAllShips ignores them and works from the ships
 * vector that onShow stored. Both write PlayerManager::shipsToSend before the wizard moves on or,
 * for a space trip with all ships, before the fleet is sent.
 */
#include "fleet/MissionOptions_ShipsScreen.h"

#include <spdlog/spdlog.h>

#include "fleet/MissionModel.h"
#include "fleet/MissionOptions_ItemShip.h"
#include "fleet/MissionOptions_Parent.h"
#include "fleet/MissionSenders.h"
#include "fleet/ShipMissionChooserPanel.h"
#include "platform/Node.h"
#include "platform/Scene.h"
#include "platform/ScrollView.h"
#include "platform/Text.h"
#include "shell/GameManager.h"
#include "shell/PlayerManager.h"
#include "shell/Ship.h"

namespace {

constexpr float kFirstRowY = -10;
constexpr float kBottomPadding = 20;
constexpr float kRowStep = 200;

MissionType chosenMission()
{
    return ShipMissionChooserPanel::instance ? ShipMissionChooserPanel::instance->ChosenMission : attack;
}

void closeOptions()
{
    if (ShipMissionChooserPanel::instance) ShipMissionChooserPanel::instance->closeOptions();
}

}  // namespace

void MissionOptions_ShipsScreen::onCreate()
{
    scrollContent = require("shipContent");
    // The rows' node is what scrolls: it is made as tall as its rows reach.
    scroll = require<kv::ScrollView>("shipScroll");
    scroll->setContent(scrollContent);
    wire("shipsNext", [this] { setShips(); });
    wire("shipsAll", [this] { setAllShips(); });
    wire("shipsClose", [] { closeOptions(); });
}

void MissionOptions_ShipsScreen::destroyRows()
{
    for (const kv::NodeRef& row : shipItems) scene().destroy(row.get());
    shipItems.clear();
}

bool MissionOptions_ShipsScreen::shouldShipBeSet(const Ship& s) const
{
    bool offered = MissionModel::offersShip(chosenMission(), s.Id);
    if (!offered && s.Id == MissionModel::kSolarSatellite) spdlog::info("Satellite no");
    return offered;
}

void MissionOptions_ShipsScreen::onShow()
{
    destroyRows();
    // Holding shared pointers keeps these ships alive for setAllShips even if the player's own
    // list is replaced later.
    ships = PlayerManager::instance ? PlayerManager::instance->ships : std::vector<std::shared_ptr<Ship>>{};
    thereAreShips = false;
    for (const auto& ship : ships) {
        if (!ship) continue;
        spdlog::info("{} {}", ship->Id, ship->Name);
        if (!shouldShipBeSet(*ship)) continue;
        kv::Node* row = scene().instantiate(kRowTemplate, *scrollContent);
        if (!row) break;
        // Placed by the rows made so far, not by position in ships, so kinds left out leave no
        // gap: the third row made sits at -10 - 200 * 2 = -410.
        row->setAnchoredPosition({0, kFirstRowY - kRowStep * static_cast<float>(shipItems.size())});
        row->setName("Ship_" + std::to_string(ship->Id));
        shipItems.emplace_back(row);
        if (auto* item = row->behaviour<MissionOptions_ItemShip>()) {
            item->setShipAmount(ship->Available);
            item->shipName->setText(ship->Name);
            item->shipID = ship->Id;
        }
        // Kinds with none at home still get a row, but do not count as ships that can fly.
        if (ship->Available > 0) thereAreShips = true;
    }
    scroll->fitContentHeight(kBottomPadding);
    scroll->setVerticalPosition(1);
    // Speed and cargo return to their defaults each time the screen is shown, so amounts from an
    // earlier mission are not carried into this one. MissionSenders reads the cargo from the
    // player fields reset below.
    if (GameManager* shell = GameManager::instance) {
        shell->speed = "100";
        shell->chosenSpeedMot = "0";
    }
    if (PlayerManager* player = PlayerManager::instance)
        player->sendMetal = player->sendGas = player->sendCrystal = "0";
    if (!thereAreShips) {
        if (GameManager::instance) GameManager::instance->EnableDynamicView(kNoShips, "oneButtonError");
        closeOptions();
    }
}

OrderedTextMap MissionOptions_ShipsScreen::chosenShips() const
{
    OrderedTextMap chosen;
    for (const kv::NodeRef& row : shipItems) {
        auto* item = row ? row->behaviour<MissionOptions_ItemShip>() : nullptr;
        if (!item || item->howManyShips() == 0) continue;
        chosen.emplace_back(std::to_string(item->shipID), std::to_string(item->howManyShips()));
    }
    return chosen;
}

void MissionOptions_ShipsScreen::setShips()
{
    spdlog::info("Setting ships");
    if (PlayerManager::instance) PlayerManager::instance->shipsToSend = chosenShips();
    if (ShipMissionChooserPanel::instance) ShipMissionChooserPanel::instance->nextFromShip();
}

// Takes the full count of each kind it keeps and drops kinds at 0, so 12 ships at home become the
// text "12" under that ship's id.
void MissionOptions_ShipsScreen::setAllShips()
{
    OrderedTextMap all;
    for (const auto& ship : ships) {
        if (!ship) continue;
        spdlog::info("{} {} {}", ship->Id, ship->Name, ship->Available);
        // Only what the mission's screen offers: the universe refuses a transport with spy probes.
        // Solar satellites stay at home.
        if (ship->Available != 0 && ship->Id != MissionModel::kSolarSatellite && shouldShipBeSet(*ship))
            all.emplace_back(std::to_string(ship->Id), std::to_string(ship->Available));
    }
    if (MissionOptions_Parent::instance) MissionOptions_Parent::instance->setShips(all);
    PlayerManager* player = PlayerManager::instance;
    if (!player) return;
    player->shipsToSend = all;
    // Other missions go on through the wizard from here. A space trip needs no target, as it
    // returns to its own planet, so it is sent now with the stored flight time.
    if (chosenMission() != spaceTrip) {
        if (ShipMissionChooserPanel::instance) ShipMissionChooserPanel::instance->nextFromShip();
        return;
    }
    if (MissionSenders::instance)
        MissionSenders::instance->spaceTrip(player->shipsToSend, player->missionMin, player->missionHr);
    closeOptions();
}

// Sends nothing itself: it logs the chosen counts and stores them in the parent, leaving
// PlayerManager::shipsToSend unchanged.
void MissionOptions_ShipsScreen::sendMission()
{
    OrderedTextMap chosen = chosenShips();
    for (const auto& [id, count] : chosen) spdlog::info("{} {}", id, count);
    if (MissionOptions_Parent::instance) MissionOptions_Parent::instance->setShips(chosen);
}
