/*
 * Shows the chosen planet from a copy of its list entry and keeps that copy fresh by polling.
 * Creation looks up the elements and wires the buttons; each showing copies the planet, draws it
 * and starts a repeating round of three requests. Each reply is stored in PlayerManager first, and
 * the screen is then redrawn from there. The chosen index and the list live outside this view and
 * can change under it, so both are checked again on showing and after a planets reply. The buttons
 * leave through GameManager, except the search, which opens on top.
 */
#include "ui/PlanetViewController.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "api/NetworkManager.h"
#include "platform/Node.h"
#include "platform/SaturatingMath.h"
#include "platform/Scene.h"
#include "shell/C_ActionType.h"
#include "shell/CapsulesReply.h"
#include "shell/GameManager.h"
#include "shell/LocalizedText.h"
#include "shell/PlayerManager.h"
#include "shell/SoundManager.h"
#include "ui/PlanetHeader.h"
#include "ui/PlanetText.h"

void PlanetViewController::onCreate()
{
    claimInstance(this);
    PlanetNameContainer = require<kv::Image>("PlanetNameContainer");
    PlanetName = require<kv::Text>("PlanetName");
    PlanetImage = require<kv::Image>("PlanetImage");
    MetalAmount = require<kv::Text>("MetalAmount");
    MineralsAmount = require<kv::Text>("MineralsAmount");
    GasAmount = require<kv::Text>("GasAmount");
    EnergyAmount = require<kv::Text>("EnergyAmount");
    ScrapAmount = require<kv::Text>("ScrapAmount");
    HangarAmount = require<kv::Text>("HangarAmount");
    m_metalBar = require("MetalProgressBar");
    m_mineralsBar = require("MineralsProgressBar");
    m_gasBar = require("GasProgressBar");
    m_populationBar = require("PopulationProgressBar");
    CreditsAmount = require<kv::Text>("CreditsAmount");
    StarsAmount = require<kv::Text>("StarsAmount");
    CapsulesAmount = require<kv::Text>("CapsulesAmount");
    searchFunction = require("searchFunction");
    fleetActivityFunction = require("fleetActivityFunction");
    searchIcon = require("searchIcon");
    fleetActivityIcon = require("fleetActivityIcon");
    m_fleetActivity = requireInScene("fleetActivityView");
    bg = param("bg", bg);
    teamBg = param("teamBg", teamBg);
    wireButtons();
}

void PlanetViewController::wireButtons()
{
    wire("OnPlanetClicked", [this] { OnPlanetClicked(); });
    wire("OnAttackClicked", [this] { OnAttackClicked(); });
    wire("OnBuildingsClicked", [this] { OnBuildingsClicked(); });
    wire("OnResearchesClicked", [this] { OnResearchesClicked(); });
    wire("OnUpgradesClicked", [this] { OnUpgradesClicked(); });
    wire("OnShipsClicked", [this] { OnShipsClicked(); });
    wire("OnDefencesClicked", [this] { OnDefencesClicked(); });
    wire("searchFunction", [this] { openSearch(); });
    wire("fleetActivityFunction", [this] { openFleetActivity(); });
}

void PlanetViewController::onShow()
{
    if (SoundManager::instance) SoundManager::instance->panelOpen();
    showEntryControls(true);
    LocalizedText::localizeShown(scene());
    // On failure nothing is drawn and no refresh starts, so elements still holding an earlier
    // planet are not touched in the frame before the view is left.
    if (!takeChosenPlanet()) {
        // Not from inside this view's own showing: the next frame leaves it.
        invoke(0, [this] { leaveForMissingPlanet(); });
        return;
    }
    PlanetNameContainer->setSprite(currentPlanet.IsTeam != 0 ? teamBg : bg);
    SetUpPlanet();
    SetBg();
    // After onHide the id is 0. The cancel matters when the view is shown again without having
    // been hidden: two timers would otherwise run and double the requests.
    cancelInvoke(m_refresh);
    // The first round is due with no delay, so what was drawn just above from the stored list is
    // soon replaced by the server's values; the next ones follow every 10 seconds.
    m_refresh = invokeRepeating(0, kRefreshSeconds, [this] { GetPlanetsInfo(); });
}

void PlanetViewController::onHide()
{
    showEntryControls(false);
    // Given no id, this drops the leave that onShow may have deferred as well as the refresh, so
    // neither acts on a hidden view.
    cancelInvoke();
    m_refresh = 0;
}

void PlanetViewController::onDestroy() { releaseInstance(); }

void PlanetViewController::showEntryControls(bool on)
{
    for (kv::Node* control : {searchFunction, fleetActivityFunction, searchIcon, fleetActivityIcon})
        control->setActive(on);
}

bool PlanetViewController::takeChosenPlanet()
{
    const auto* player = PlayerManager::instance;
    // Without a GameManager the index counts as -1, which fails the range check below just as a
    // lost planet does.
    int chosen = GameManager::instance ? GameManager::instance->chosenPlanetID : -1;
    // The order matters: the player is tested before its list is measured, and the sign before the
    // cast, which would turn -1 into a huge unsigned number. With three planets, 0 to 2 pass,
    // while 3 and -1 fail.
    m_hasPlanet = player && chosen >= 0 && static_cast<std::size_t>(chosen) < player->planets.size();
    // A copy, not a reference: replacing the list later cannot leave the view pointing into freed
    // entries. When the check fails, currentPlanet keeps its earlier values and only m_hasPlanet
    // tells that they are out of date.
    if (m_hasPlanet) currentPlanet = player->planets[chosen];
    return m_hasPlanet;
}

void PlanetViewController::leaveForMissingPlanet()
{
    GameManager* shell = GameManager::instance;
    // When deferred from onShow this runs later, and the player may have left by then; changing
    // the view now would pull them away from the screen they opened.
    if (!node().shown() || !shell) return;
    spdlog::info("The chosen planet {} is no longer in the list", shell->chosenPlanetID);
    shell->EnableDynamicView(kPlanetGoneMessage, "oneButtonError");
    shell->ChangeView(shell->planetView, shell->gameView);
}

// Sends three independent requests. Their replies may come in any order, so each handler stores
// and redraws only its own part. The callbacks capture this view, which is why each is wrapped in
// whileAlive.
void PlanetViewController::GetPlanetsInfo()
{
    NetworkManager* network = NetworkManager::instance;
    if (!network || !PlayerManager::instance) {
        spdlog::error("The planet view cannot refresh: no NetworkManager or PlayerManager");
        return;
    }
    const std::string& token = PlayerManager::instance->SessionToken;
    network->getPlayerPlanets(token, network->gameId, network->server,
                              whileAlive([this](const kv::JsonValue& response) { OnPlanetsInfo(response); }));
    network->getPlayerAttacks(token, network->gameId, network->server,
                              whileAlive([this](const kv::JsonValue& response) { OnAttackInfo(response); }));
    network->GetCapsules(token, network->gameId, network->server,
                         whileAlive([this](const kv::JsonValue& response) { OnCapsulesInfo(response); }));
}

// Replies that come after the view was left change nothing: another view owns the screen then.
void PlanetViewController::OnPlanetsInfo(const kv::JsonValue& response)
{
    if (!node().shown() || !PlayerManager::instance) return;
    // The new list must be in place before the index is looked up again, or the check would pass
    // on the old list and a lost planet would go unnoticed.
    PlayerManager::instance->takePlanets(response);
    if (!takeChosenPlanet()) {
        // Called directly, unlike in onShow: this runs from a reply, not in the middle of the
        // view's own showing.
        leaveForMissingPlanet();
        return;
    }
    // Only the amounts, bars and name follow a refresh; the picture and the frame behind the name
    // stay as onShow set them.
    SetResources();
    setName();
}

void PlanetViewController::OnAttackInfo(const kv::JsonValue& response)
{
    if (!node().shown() || !PlayerManager::instance) return;
    // A count too large for an int stops at the int's limit instead of wrapping to a negative
    // number.
    PlayerManager::instance->attacksNumber = kv::saturatingToInt(static_cast<long long>(response.count()));
    SetBg();
}

void PlanetViewController::OnCapsulesInfo(const kv::JsonValue& response)
{
    if (!node().shown() || !PlayerManager::instance) return;
    PlayerManager::instance->Capsules = std::to_string(CapsulesReply::sum(response));
    SetAccountResources();
}

void PlanetViewController::SetUpPlanet()
{
    PlanetImage->setSprite(PlanetText::picture(currentPlanet));
    setName();
    SetResources();
    SetAccountResources();
}

void PlanetViewController::setName() { PlanetName->setText(PlanetText::nameAndCoordinates(currentPlanet)); }

// The fill never reaches past its frame. A share too narrow for the fill's rounded ends keeps the
// ends' width and shows only its share of it, cut off, so that the bar keeps the frame's shape
// instead of drawing the ends squeezed into a sliver at its edge.
void PlanetViewController::setBar(kv::Node* fill, double fraction)
{
    kv::Node* frame = fill->parent();
    // Without a parent there is no width to take a share of, so the bar is left as it is.
    if (!frame) return;
    kv::Vec2 size = frame->size();
    float width = size.x * PlanetText::barFraction(fraction);
    kv::Image* image = fill->image();
    float ends = image ? (image->borderLeft + image->borderRight) * fill->scale().x : 0;
    // In a frame narrower than both ends together, the fill would otherwise stick out of it.
    ends = std::min(ends, size.x);
    // Take a frame 400 wide and ends of 60 in total. A share of 0.5 gives a width of 200, drawn in
    // full. A share of 0.05 gives 20, so the fill is made 60 wide and shows 20/60, a third of it.
    // Ends of 0 also go this way, which covers a fill without an image and keeps the division
    // below from dividing by zero.
    if (width >= ends || ends <= 0) {
        fill->setSize({width, size.y});
        // Undoes the cut that an earlier, smaller share may have left on the same image.
        if (image) image->setFillAmount(1);
        return;
    }
    fill->setSize({ends, size.y});
    // No null check is needed here: ends is above 0 only when there is an image.
    image->setFillAmount(width / ends);
}

void PlanetViewController::SetResources()
{
    const Planet& p = currentPlanet;
    MetalAmount->setText(std::to_string(p.metal));
    setBar(m_metalBar, p.metalPercent);
    MineralsAmount->setText(std::to_string(p.crystal));
    setBar(m_mineralsBar, p.crystalPercent);
    GasAmount->setText(std::to_string(p.gas));
    setBar(m_gasBar, p.gasPercent);
    EnergyAmount->setText(std::to_string(p.energy));
    ScrapAmount->setText(std::to_string(p.recycle));
    HangarAmount->setText(std::to_string(p.popUsed));
    setBar(m_populationBar, p.popUsedPercent);
}

void PlanetViewController::SetAccountResources()
{
    const auto* player = PlayerManager::instance;
    if (!player) return;
    CreditsAmount->setText(player->Credits);
    StarsAmount->setText(player->Stars);
    CapsulesAmount->setText(player->Capsules);
}

void PlanetViewController::SetBg() { PlanetHeader::showBackground(); }

bool PlanetViewController::ozoneAllows()
{
    if (!currentPlanet.ozoneProblem) return true;
    // The notice is raised here, so a caller that gets false has only to return.
    if (GameManager::instance) GameManager::instance->EnableDynamicView(kOzoneMessage, "oneButtonError");
    return false;
}

void PlanetViewController::OnPlanetClicked()
{
    if (GameManager* shell = GameManager::instance) shell->ChangeView(shell->planetView, shell->gameView);
}

void PlanetViewController::OnAttackClicked()
{
    if (!ozoneAllows()) return;
    if (GameManager* shell = GameManager::instance) shell->ChangeView(shell->planetView, shell->attackView);
}

void PlanetViewController::openActionList(const char* actionType, int numBuyOptions)
{
    if (!ozoneAllows()) return;
    if (!GameManager::instance) return;
    // Both values are set before the view changes, so that they are already in place when the
    // action view is shown.
    GameManager::instance->numBuyOptions = numBuyOptions;
    GameManager::instance->actionType = actionType;
    NavigateToActionView();
}

void PlanetViewController::OnBuildingsClicked() { openActionList(C_ActionType::BUILDINGS, 1); }
void PlanetViewController::OnResearchesClicked() { openActionList(C_ActionType::SCIENCES, 1); }
void PlanetViewController::OnUpgradesClicked() { openActionList(C_ActionType::UPGRADES, 1); }
// Ships and defences pass 3 buy options, while the other three lists pass 1.
void PlanetViewController::OnShipsClicked() { openActionList(C_ActionType::SHIPS, 3); }
void PlanetViewController::OnDefencesClicked() { openActionList(C_ActionType::DEFENCES, 3); }

void PlanetViewController::NavigateToActionView()
{
    // Leaves whichever view is current instead of naming the planet view, so this public method
    // does not depend on being called from here.
    if (GameManager* shell = GameManager::instance) shell->ChangeView(shell->CurrentView, shell->actionView);
}

void PlanetViewController::openSearch()
{
    if (SoundManager::instance) SoundManager::instance->beep();
    // Shown over this view, which stays the current one: closing the search returns to it.
    if (GameManager* shell = GameManager::instance; shell && shell->searchView) shell->searchView->setActive(true);
}

void PlanetViewController::openFleetActivity()
{
    if (SoundManager::instance) SoundManager::instance->beep();
    if (GameManager* shell = GameManager::instance) shell->ChangeView(shell->planetView, m_fleetActivity);
}
