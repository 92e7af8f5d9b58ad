/*
 * Settles where a fleet goes and hands three coordinate texts to the chooser. The chooser's
 * mission decides the route: onShow opens the search bounds, a ready list or the typed fields, and
 * startSearch fills the list from a network answer or from the player's own planets. Lists are
 * built through addRow and torn down through destroyRows, so the size of resultObjects tells
 * whether a search found something. Network answers come through callbacks, so rows can appear
 * after the panels have switched.
 */
#include "fleet/MissionOptions_CoodsandSpeed.h"

#include <spdlog/spdlog.h>

#include "api/FleetForm.h"
#include "api/NetworkManager.h"
#include "fleet/FleetReplies.h"
#include "fleet/MissionOptions_ItemPlanet.h"
#include "fleet/MissionTargets.h"
#include "fleet/ShipMissionChooserPanel.h"
#include "platform/InputField.h"
#include "platform/Node.h"
#include "platform/Scene.h"
#include "platform/ScrollView.h"
#include "platform/Text.h"
#include "shell/GameManager.h"
#include "shell/PlayerManager.h"
#include "ui/PlanetText.h"

namespace {

constexpr float kRowX = 0;
// Rows hang downward from here: index 0 sits at -90, index 1 at -290 and index 2 at -490.
constexpr float kFirstRowY = -90;
constexpr float kRowStep = 200;
constexpr float kBottomPadding = 20;

}  // namespace

void MissionOptions_CoodsandSpeed::onCreate()
{
    searchPanel = require("searchPanel");
    resultsPanel = require("resultsPanel");
    specificCordsPanel = require("specificCordsPanel");
    manualCoordsButton = require("manualCoordsButton");
    scrollContent = require("targetContent");
    // The rows' node is what scrolls: it is made as tall as its rows reach.
    targetScroll = require<kv::ScrollView>("targetScroll");
    noTargets = require("noTargets");
    targetScroll->setContent(scrollContent);
    inputUp = require<kv::InputField>("inputUp");
    inputDown = require<kv::InputField>("inputDown");
    c1In = require<kv::InputField>("c1In");
    c2In = require<kv::InputField>("c2In");
    c3In = require<kv::InputField>("c3In");
    wire("startSearch", [this] { startSearch(); });
    wire("manualCoordsButton", [this] { setManual(); });
    wire("chosenCoords", [this] { chosenCoords(); });
    wire("targetClose", [] {
        if (ShipMissionChooserPanel::instance) ShipMissionChooserPanel::instance->closeOptions();
    });
}

// Asked anew on each call, so a change in the chooser takes effect at once, even between a request
// and its answer. Without a chooser the screen behaves as for attack.
MissionType MissionOptions_CoodsandSpeed::mission() const
{
    return ShipMissionChooserPanel::instance ? ShipMissionChooserPanel::instance->ChosenMission : attack;
}

// Undoes what the previous showing left behind before the mission picks its panels: sun support
// hides and locks c3In, and old rows may still be listed.
void MissionOptions_CoodsandSpeed::onShow()
{
    manualCoordsButton->setActive(false);
    c3In->node().setActive(true);
    c3In->setInteractable(true);
    destroyRows();
    switch (mission()) {
        case transport:
        case station:
        case astroploation:
        case recycle:
        case renegadeEspionage:
        case renegadeAttack:
            // These missions need no bounds from the player, so the search starts at once;
            // startSearch turns the results panel on itself.
            searchPanel->setActive(false);
            specificCordsPanel->setActive(false);
            startSearch();
            c3In->setInteractable(true);
            manualCoordsButton->setActive(true);
            break;
        case colonize:
        case sunSupport:
            resultsPanel->setActive(false);
            searchPanel->setActive(false);
            specificCordsPanel->setActive(true);
            loadSaved();
            manualCoordsButton->setActive(true);
            if (mission() == sunSupport) c3In->setInteractable(false);
            break;
        // Attack, espionage and pirate come here. The search panel is not opened yet:
        // getPlayerResources does that once the answer has given the bounds to suggest.
        default: {
            specificCordsPanel->setActive(false);
            resultsPanel->setActive(false);
            NetworkManager* network = NetworkManager::instance;
            if (network)
                network->getPlayerResource(PlayerManager::token(), network->gameId, network->server,
                                           whileAlive([this](const kv::JsonValue& r) { getPlayerResources(r); }));
            break;
        }
    }
    // A sun is addressed by galaxy and system; the position sent is the hidden field's text.
    if (mission() == sunSupport) c3In->node().setActive(false);
}

// Clears the old rows and switches panels before asking, so the list is empty while an answer is
// awaited. Own planets are listed within this call; the other lists are built in the callbacks.
void MissionOptions_CoodsandSpeed::startSearch()
{
    destroyRows();
    searchPanel->setActive(false);
    resultsPanel->setActive(true);
    NetworkManager* network = NetworkManager::instance;
    switch (mission()) {
        case astroploation:
        case recycle:
        case renegadeEspionage:
        case renegadeAttack:
            if (network)
                network->GalaxyFetch(PlayerManager::token(), network->gameId, network->server,
                                     whileAlive([this](const kv::JsonValue& r) { getGalaxyInfo(r); }));
            break;
        case attack:
        case espionage:
        case pirate:
            if (!FleetForm::wholeNumber(inputUp->text()) || !FleetForm::wholeNumber(inputDown->text())) return;
            spdlog::info("Searching....");
            if (network)
                network->GetOpponents(PlayerManager::token(), network->gameId, network->server,
                                      whileAlive([this](const kv::JsonValue& r) { OnOpponentsInfo(r); }),
                                      inputUp->text(), inputDown->text());
            break;
        case transport:
        case station:
            listOwnPlanets();
            break;
        default:
            break;
    }
}

void MissionOptions_CoodsandSpeed::getPlayerResources(const kv::JsonValue& response)
{
    searchPanel->setActive(true);
    // These bounds are only a suggestion: startSearch reads the fields again, with whatever the
    // player has typed over them.
    auto [up, down] = FleetReplies::searchBounds(response);
    inputUp->setText(std::to_string(up));
    inputDown->setText(std::to_string(down));
    manualCoordsButton->setActive(true);
}

void MissionOptions_CoodsandSpeed::clearLists()
{
    for (auto* list : {&targetOptions, &targetNames, &targetScores, &c1, &c2, &c3}) list->clear();
}

// Copies the opponents into parallel lists in which index i stands for the same opponent
// throughout, then builds one row per index. An error adds no rows, so with the list emptied by
// startSearch the nothing-found note appears.
void MissionOptions_CoodsandSpeed::OnOpponentsInfo(const kv::JsonValue& response)
{
    clearLists();
    if (response.has("error")) {
        showWhetherFound();
        return;
    }
    opponents.clear();
    for (const kv::JsonValue& result : response["results"].elements()) opponents.emplace_back(result);
    for (const Opponent& o : opponents) {
        targetNames.push_back(o.getName());
        targetScores.push_back(o.getScore());
        c1.push_back(o.c1());
        c2.push_back(o.c2());
        c3.push_back(o.c3());
        targetOptions.push_back(o.getName() + " " + o.getScore());
    }
    // An earlier answer may have filled the list since startSearch cleared it; the new rows start
    // again at index 0 and would lie on top of the old ones.
    destroyRows();
    for (std::size_t i = 0; i < targetOptions.size(); ++i) {
        MissionOptions_ItemPlanet* row = addRow(i);
        if (!row) return;
        row->planetScore->setFontSize(29);
        row->playerName->setText(targetNames[i]);
        row->planetScore->setText(targetScores[i]);
        row->planetCoords->setText(c1[i] + ":" + c2[i] + ":" + c3[i]);
        row->setCoords(c1[i], c2[i], c3[i]);
    }
    showWhetherFound();
    manualCoordsButton->setActive(true);
}

void MissionOptions_CoodsandSpeed::getGalaxyInfo(const kv::JsonValue& response)
{
    clearLists();
    if (response.has("error")) {
        showWhetherFound();
        return;
    }
    // The mission is read again when the answer arrives. If the chooser has since moved to one
    // that takes no galaxy objects, such as attack, no rows are added and the note stays as it
    // was.
    if (!MissionTargets::wanted(mission())) return;
    std::vector<FleetReplies::Target> targets = MissionTargets::of(response, mission());
    for (std::size_t k = 0; k < targets.size(); ++k) {
        const FleetReplies::Target& target = targets[k];
        MissionOptions_ItemPlanet* row = addRow(k);
        if (!row) return;
        row->playerName->setText(target.name);
        row->planetScore->setFontSize(22);
        // With no score, the row keeps the text it came with.
        if (!target.score.empty()) row->planetScore->setText(target.score);
        row->planetCoords->setText(target.c1 + ":" + target.c2 + ":" + target.c3);
        row->setCoords(target.c1, target.c2, target.c3);
    }
    showWhetherFound();
}

void MissionOptions_CoodsandSpeed::listOwnPlanets()
{
    destroyRows();
    if (!PlayerManager::instance) return;
    const auto& planets = PlayerManager::instance->planets;
    // The planet the fleet leaves from is no target: it would fly out and land where it started.
    int from = GameManager::instance ? GameManager::instance->chosenPlanetID : -1;
    for (std::size_t i = 0; i < planets.size(); ++i) {
        // Without a shell, from is -1, which matches no index, so no planet is left out.
        if (static_cast<int>(i) == from) continue;
        // The row count, not i, sets the place, so the skipped planet leaves no gap: with three
        // planets and from at 1, planet 2 takes index 1 and sits at -290.
        MissionOptions_ItemPlanet* row = addRow(resultObjects.size());
        if (!row) return;
        const Planet& planet = planets[i];
        std::string x = PlanetText::shortest(planet.coordinates[0]);
        std::string y = PlanetText::shortest(planet.coordinates[1]);
        std::string z = PlanetText::shortest(planet.coordinates[2]);
        row->planetScore->setFontSize(29);
        row->planetScore->setText("");
        row->playerName->setText(planet.name);
        row->planetCoords->setText(x + ":" + y + ":" + z);
        row->setCoords(x, y, z);
    }
    showWhetherFound();
    manualCoordsButton->setActive(true);
}

// The row goes into resultObjects before its behaviour is looked up, so destroyRows can remove it
// even when this returns null. Callers stop listing on null.
MissionOptions_ItemPlanet* MissionOptions_CoodsandSpeed::addRow(std::size_t index)
{
    kv::Node* row = scene().instantiate(kRowTemplate, *scrollContent);
    if (!row) return nullptr;
    row->setAnchoredPosition({kRowX, kFirstRowY - kRowStep * static_cast<float>(index)});
    resultObjects.emplace_back(row);
    fitRows();
    return row->behaviour<MissionOptions_ItemPlanet>();
}

// Has to run after each change to the rows. Only destroyRows calls it with an empty list, because
// addRow stores its row first, so adding rows does not reset the scroll position.
void MissionOptions_CoodsandSpeed::fitRows()
{
    targetScroll->fitContentHeight(kBottomPadding);
    // A new list starts at its first row.
    if (resultObjects.empty()) targetScroll->setVerticalPosition(1);
}

void MissionOptions_CoodsandSpeed::showWhetherFound() { noTargets->setActive(resultObjects.empty()); }

void MissionOptions_CoodsandSpeed::destroyRows()
{
    noTargets->setActive(false);
    for (const kv::NodeRef& row : resultObjects) scene().destroy(row.get());
    resultObjects.clear();
    fitRows();
}

void MissionOptions_CoodsandSpeed::loadSaved()
{
    const GameManager* shell = GameManager::instance;
    if (!shell) return;
    spdlog::info("{} {} {}", shell->savedC1, shell->savedC2, shell->savedC3);
    c1In->setText(shell->savedC1);
    c2In->setText(shell->savedC2);
    c3In->setText(shell->savedC3);
}

void MissionOptions_CoodsandSpeed::setManual()
{
    searchPanel->setActive(false);
    resultsPanel->setActive(false);
    specificCordsPanel->setActive(true);
    loadSaved();
}

// The chooser must hold the coordinates before openShipOptions moves the wizard on, since
// MissionSenders::send takes the target from there. c3In is read even while sun support hides it.
void MissionOptions_CoodsandSpeed::chosenCoords()
{
    ShipMissionChooserPanel* chooser = ShipMissionChooserPanel::instance;
    if (!chooser) return;
    chooser->c1 = c1In->text();
    chooser->c2 = c2In->text();
    chooser->c3 = c3In->text();
    chooser->openShipOptions();
}
