#include "ui/PlanetViewController.h"

#include <spdlog/spdlog.h>

#include "api/NetworkManager.h"
#include "platform/Node.h"
#include "platform/Scene.h"
#include "shell/GameManager.h"
#include "shell/LocalizedText.h"
#include "shell/PlayerManager.h"
#include "shell/SoundManager.h"
#include "ui/PlanetText.h"

PlanetViewController* PlanetViewController::instance = nullptr;

namespace {

// The lists of the action view that the planet view opens.
constexpr const char* kBuildings = "Buildings";
constexpr const char* kSciences = "Sciences";
constexpr const char* kUpgrades = "Upgrades";
constexpr const char* kShips = "Ships";
constexpr const char* kDefences = "Defences";

void wire(kv::Node* node, std::function<void()> action)
{
    if (!node) return;
    if (!node->button()) {
        spdlog::error("Layout: '{}' should be a button", node->path());
        return;
    }
    node->button()->onClick.add(std::move(action));
}

}  // namespace

PlanetViewController::~PlanetViewController()
{
    if (instance == this) instance = nullptr;
}

void PlanetViewController::onCreate()
{
    instance = this;
    PlanetNameContainer = require(param("PlanetNameContainer", "Header/PlanetNameContainer"));
    PlanetImage = require(param("PlanetImage", "Header/PlanetImage"));
    MetalPanel = require(param("MetalPanel", "Resources/MetalPanel"));
    MineralsPanel = require(param("MineralsPanel", "Resources/MineralsPanel"));
    GasPanel = require(param("GasPanel", "Resources/GasPanel"));
    EnergyPanel = require(param("EnergyPanel", "Resources/EnergyPanel"));
    ScrapPanel = require(param("ScrapPanel", "Resources/ScrapPanel"));
    HangarPanel = require(param("HangarPanel", "Resources/HangarPanel"));
    CreditsAmount = require(param("CreditsAmount", "Account/CreditsAmount"));
    StarsAmount = require(param("StarsAmount", "Account/StarsAmount"));
    CapsulesAmount = require(param("CapsulesAmount", "Account/CapsulesAmount"));
    searchFunction = require(param("searchFunction", "Tools/searchFunction"));
    fleetActivityFunction = require(param("fleetActivityFunction", "Tools/fleetActivityFunction"));
    searchIcon = require(param("searchIcon", "Tools/searchFunction/searchIcon"));
    fleetActivityIcon = require(param("fleetActivityIcon", "Tools/fleetActivityFunction/fleetActivityIcon"));
    bg = param("bg", bg);
    teamBg = param("teamBg", teamBg);
    wireButtons();
}

void PlanetViewController::wireButtons()
{
    struct Binding {
        const char* name;
        void (PlanetViewController::*operation)();
    };
    const Binding bindings[] = {
        {"OnPlanetClicked", &PlanetViewController::OnPlanetClicked},
        {"OnAttackClicked", &PlanetViewController::OnAttackClicked},
        {"OnBuildingsClicked", &PlanetViewController::OnBuildingsClicked},
        {"OnResearchesClicked", &PlanetViewController::OnResearchesClicked},
        {"OnUpgradesClicked", &PlanetViewController::OnUpgradesClicked},
        {"OnShipsClicked", &PlanetViewController::OnShipsClicked},
        {"OnDefencesClicked", &PlanetViewController::OnDefencesClicked},
    };
    for (const auto& binding : bindings) {
        kv::Node* button = node().findDescendant(param(binding.name, binding.name));
        if (!button) {
            require(binding.name);  // logs and records the missing control
            continue;
        }
        wire(button, [this, operation = binding.operation] { (this->*operation)(); });
    }
    wire(searchFunction, [this] { openSearch(); });
    wire(fleetActivityFunction, [this] { openFleetActivity(); });
}

void PlanetViewController::onShow()
{
    if (SoundManager::instance) SoundManager::instance->panelOpen();
    showEntryControls(true);
    LocalizedText::localizeShown(scene());
    if (!takeChosenPlanet()) {
        // Not from inside this view's own showing: the next frame leaves it.
        invoke(0, [this] { leaveForMissingPlanet(); });
        return;
    }
    if (PlanetNameContainer && PlanetNameContainer->image())
        PlanetNameContainer->image()->setSprite(currentPlanet.IsTeam != 0 ? teamBg : bg);
    SetUpPlanet();
    SetBg();
    cancelInvoke(m_refresh);
    m_refresh = invokeRepeating(0, kRefreshSeconds, [this] { GetPlanetsInfo(); });
}

void PlanetViewController::onHide()
{
    showEntryControls(false);
    cancelInvoke();
    m_refresh = 0;
}

void PlanetViewController::onDestroy()
{
    if (instance == this) instance = nullptr;
}

void PlanetViewController::showEntryControls(bool on)
{
    for (kv::Node* control : {searchFunction, fleetActivityFunction, searchIcon, fleetActivityIcon})
        if (control) control->setActive(on);
}

bool PlanetViewController::takeChosenPlanet()
{
    const auto* player = PlayerManager::instance;
    int chosen = GameManager::instance ? GameManager::instance->chosenPlanetID : -1;
    m_hasPlanet = player && chosen >= 0 && static_cast<std::size_t>(chosen) < player->planets.size();
    if (m_hasPlanet) currentPlanet = player->planets[chosen];
    return m_hasPlanet;
}

void PlanetViewController::leaveForMissingPlanet()
{
    GameManager* shell = GameManager::instance;
    if (!node().shown() || !shell) return;
    spdlog::info("The chosen planet {} is no longer in the list", shell->chosenPlanetID);
    shell->EnableDynamicView(kPlanetGoneMessage, "oneButtonError");
    shell->ChangeView(shell->planetView, shell->gameView);
}

void PlanetViewController::GetPlanetsInfo()
{
    NetworkManager* network = NetworkManager::instance;
    if (!network || !PlayerManager::instance) {
        spdlog::error("The planet view cannot refresh: no NetworkManager or PlayerManager");
        return;
    }
    const std::string& token = PlayerManager::instance->SessionToken;
    network->getPlayerPlanets(token, network->gameId, network->server, [](const kv::JsonValue& response) {
        if (instance) instance->OnPlanetsInfo(response);
    });
    network->getPlayerAttacks(token, network->gameId, network->server, [](const kv::JsonValue& response) {
        if (instance) instance->OnAttackInfo(response);
    });
    network->GetCapsules(token, network->gameId, network->server, [](const kv::JsonValue& response) {
        if (instance) instance->OnCapsulesInfo(response);
    });
}

// Replies that come after the view was left change nothing: another view owns the screen then.
void PlanetViewController::OnPlanetsInfo(const kv::JsonValue& response)
{
    if (!node().shown() || !PlayerManager::instance) return;
    buildPlanetList(response, PlayerManager::instance->planets);
    if (!takeChosenPlanet()) {
        leaveForMissingPlanet();
        return;
    }
    SetResources();
    setName();
}

void PlanetViewController::OnAttackInfo(const kv::JsonValue& response)
{
    if (!node().shown() || !PlayerManager::instance) return;
    PlayerManager::instance->attacksNumber = static_cast<int>(response.count());
    SetBg();
}

void PlanetViewController::OnCapsulesInfo(const kv::JsonValue& response)
{
    if (!node().shown() || !PlayerManager::instance) return;
    long long sum = 0;
    for (std::size_t k = 0; k < response.count(); ++k) sum += response.at(k).asInt();
    PlayerManager::instance->Capsules = std::to_string(sum);
    SetAccountResources();
}

void PlanetViewController::SetUpPlanet()
{
    if (PlanetImage && PlanetImage->image()) PlanetImage->image()->setSprite(PlanetText::picture(currentPlanet));
    setName();
    SetResources();
    SetAccountResources();
}

void PlanetViewController::setName()
{
    kv::Node* text = PlanetNameContainer ? PlanetNameContainer->find("Text") : nullptr;
    if (text && text->text()) text->text()->setText(PlanetText::nameAndCoordinates(currentPlanet));
}

void PlanetViewController::setAmount(kv::Node* panel, int amount)
{
    kv::Node* text = panel ? panel->find("Amount") : nullptr;
    if (text && text->text()) text->text()->setText(std::to_string(amount));
}

void PlanetViewController::setBar(kv::Node* panel, const char* bar, double fraction)
{
    kv::Node* frame = panel ? panel->find("ProgressBar") : nullptr;
    kv::Node* inner = frame ? frame->find(bar) : nullptr;
    if (!inner) return;
    kv::Vec2 size = frame->size();
    inner->setSize({size.x * PlanetText::barFraction(fraction), size.y});
}

void PlanetViewController::SetResources()
{
    const Planet& p = currentPlanet;
    setAmount(MetalPanel, p.metal);
    setBar(MetalPanel, "MetalProgressBar", p.metalPercent);
    setAmount(MineralsPanel, p.crystal);
    setBar(MineralsPanel, "MineralsProgressBar", p.crystalPercent);
    setAmount(GasPanel, p.gas);
    setBar(GasPanel, "GasProgressBar", p.gasPercent);
    setAmount(EnergyPanel, p.energy);
    setAmount(ScrapPanel, p.recycle);
    setAmount(HangarPanel, p.popUsed);
    setBar(HangarPanel, "PopulationProgressBar", p.popUsedPercent);
}

void PlanetViewController::SetAccountResources()
{
    const auto* player = PlayerManager::instance;
    if (!player) return;
    const std::pair<kv::Node*, const std::string*> amounts[] = {
        {CreditsAmount, &player->Credits}, {StarsAmount, &player->Stars}, {CapsulesAmount, &player->Capsules}};
    for (const auto& [node, value] : amounts)
        if (node && node->text()) node->text()->setText(*value);
}

void PlanetViewController::SetBg()
{
    int attacks = PlayerManager::instance ? PlayerManager::instance->attacksNumber : 0;
    if (GameManager::instance)
        GameManager::instance->ChangeBackground(attacks <= 0 ? GameManager::SAFE_BG : GameManager::ATTACKED_BG);
}

bool PlanetViewController::ozoneAllows()
{
    if (!currentPlanet.ozoneProblem) return true;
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

void PlanetViewController::openActionList(const char* actionType)
{
    if (!ozoneAllows()) return;
    if (!GameManager::instance) return;
    GameManager::instance->actionType = actionType;
    NavigateToActionView();
}

void PlanetViewController::OnBuildingsClicked() { openActionList(kBuildings); }
void PlanetViewController::OnResearchesClicked() { openActionList(kSciences); }
void PlanetViewController::OnUpgradesClicked() { openActionList(kUpgrades); }
void PlanetViewController::OnShipsClicked() { openActionList(kShips); }
void PlanetViewController::OnDefencesClicked() { openActionList(kDefences); }

void PlanetViewController::NavigateToActionView()
{
    if (GameManager* shell = GameManager::instance) shell->ChangeView(shell->CurrentView, shell->actionView);
}

void PlanetViewController::openSearch()
{
    if (SoundManager::instance) SoundManager::instance->beep();
    if (GameManager* shell = GameManager::instance) shell->NavigateToView(shell->searchView);
}

void PlanetViewController::openFleetActivity()
{
    if (SoundManager::instance) SoundManager::instance->beep();
    if (GameManager* shell = GameManager::instance) shell->ChangeView(shell->planetView, shell->attackView);
}
