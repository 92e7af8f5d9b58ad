#include "ui/GameViewController.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "api/NetworkManager.h"
#include "fleet/Attack.h"
#include "platform/Node.h"
#include "platform/Platform.h"
#include "platform/Scene.h"
#include "platform/SystemServices.h"
#include "shell/GameManager.h"
#include "shell/LocalizedText.h"
#include "shell/Planet.h"
#include "shell/PlayerManager.h"
#include "shell/SoundManager.h"
#include "ui/CreatePlanet.h"
#include "ui/TimerThread.h"

GameViewController* GameViewController::instance = nullptr;

GameViewController::GameViewController()
    : makeAttackTimer([](std::chrono::milliseconds interval, std::function<void()> tick) {
          return std::make_unique<TimerThread>(interval, std::move(tick));
      })
{
}

GameViewController::~GameViewController()
{
    if (attackTimer) attackTimer->stop();
    if (instance == this) instance = nullptr;
}

void GameViewController::onCreate()
{
    instance = this;
    attackTime = require(param("attackTime", "attackedPanel/attackTime"));
    safePanel = require(param("safePanel", "safePanel"));
    attackedPanel = require(param("attackedPanel", "attackedPanel"));
    shoppingView = require(param("shoppingView", "IconBar/shoppingView"));
    shopIcon = require(param("shopIcon", "IconBar/shoppingView/shopIcon"));
    messageIcon = require(param("messageIcon", "IconBar/messagesIcon"));
    battleReportIcon = require(param("battleReportIcon", "IconBar/battleReportIcon"));
    // The race window belongs to the registration views; without it the dialog still asks.
    chooseRaceWindow = scene().find(param("chooseRaceWindow", "chooseRaceWindow"));
    kv::Node* menu = require(param("EnableMenuView", "TopBar/EnableMenuView"));
    if (menu && menu->button())
        menu->button()->onClick.add([] {
            if (GameManager::instance) GameManager::instance->EnableMenuView();
        });

    m_alive = std::make_shared<GameViewController*>(this);
    scene().addDestroyObserver([alive = std::weak_ptr<GameViewController*>(m_alive)](kv::Node& node) {
        if (auto self = alive.lock()) std::erase((*self)->planets, &node);
    });
}

void GameViewController::onStart()
{
    // Polling and the countdown go on while the application is in the background.
    platform().system.setRunInBackground(true);
}

void GameViewController::onShow()
{
    if (SoundManager::instance) SoundManager::instance->panelOpen();
    if (GameManager::instance) show(GameManager::instance->loadingSpinnyThing, true);
    SetBg();
    showEntryControls(true);
    LocalizedText::localizeShown(scene());

    if (attackTimer) attackTimer->stop();
    attackTimer = makeAttackTimer(kAttackTimerInterval, [this] { OnAttackTicker(); });
    closestAttackTime.set(0);
    planetsLoaded = false;
    attacksLoaded = false;

    cancelInvoke(m_poll);
    m_poll = invokeRepeating(0, kPollSeconds, [this] { GetViewInfo(); });
    checkRace();
}

void GameViewController::onHide()
{
    showEntryControls(false);
    if (attackTimer) {
        attackTimer->stop();
        attackTimer.reset();
    }
    cancelInvoke(m_poll);
    m_poll = 0;
}

void GameViewController::onDestroy()
{
    if (attackTimer) attackTimer->stop();
    attackTimer.reset();
    if (instance == this) instance = nullptr;
}

void GameViewController::update(double)
{
    if (!PlayerManager::instance || PlayerManager::instance->attacksNumber <= 0) return;
    if (attackTime && attackTime->text()) attackTime->text()->setText(attackTimeText());
}

std::string GameViewController::attackTimeText() const { return AttackCountdown::format(closestAttackTime.ticks()); }

void GameViewController::show(kv::Node* node, bool on)
{
    if (node) node->setActive(on);
}

void GameViewController::showEntryControls(bool on)
{
    GameManager* shell = GameManager::instance;
    for (kv::Node* control : {shoppingView, shopIcon, battleReportIcon}) show(control, on);
    if (shell)
        for (kv::Node* control : {shell->rankingButton, shell->chatIconButton, shell->repairButton}) show(control, on);
    // The message icon stays when the view goes.
    if (on) show(messageIcon, true);
}

void GameViewController::GetViewInfo()
{
    NetworkManager* network = NetworkManager::instance;
    if (!network || !PlayerManager::instance) {
        spdlog::error("The game view cannot ask for its planets: no NetworkManager or PlayerManager");
        return;
    }
    const std::string& token = PlayerManager::instance->SessionToken;
    // Replies may come after this view is gone (end of a run); they reach it through instance.
    network->getPlayerPlanets(token, network->gameId, network->server, [](const kv::JsonValue& response) {
        if (instance) instance->onPlanetsInfo(response);
    });
    network->getPlayerAttacks(token, network->gameId, network->server, [](const kv::JsonValue& response) {
        if (instance) instance->onAttackInfo(response);
    });
}

void GameViewController::onPlanetsInfo(const kv::JsonValue& response)
{
    if (!node().shown() || !PlayerManager::instance) return;
    if (GameManager::instance) show(GameManager::instance->loadingSpinnyThing, false);
    buildPlanetList(response, PlayerManager::instance->planets);
    if (response.isArray()) return;
    planetsLoaded = true;
    if (attacksLoaded) bothArrived();
}

void GameViewController::onAttackInfo(const kv::JsonValue& response)
{
    if (!node().shown() || !PlayerManager::instance) return;
    PlayerManager& player = *PlayerManager::instance;
    std::size_t count = response.count();
    player.attacks.assign(count, Attack{});
    player.attacksNumber = static_cast<int>(count);
    SetBg();
    if (count == 0) closestAttackTime.set(0);
    for (std::size_t i = 0; i < count; ++i) {
        kv::JsonValue record = response.at(i);
        player.attacks[i] = Attack(record);
        std::string arrival = record["forward_time"].text();
        std::string now = record["server_time"].text();
        auto remaining = AttackCountdown::remaining(arrival, now);
        if (!remaining) throw kv::JsonReadError("attack times '" + arrival + "', '" + now + "' are no date-times");
        if (i == 0 || *remaining < closestAttackTime.ticks()) closestAttackTime.set(*remaining);
    }
    attacksLoaded = true;
    if (planetsLoaded) bothArrived();
}

void GameViewController::bothArrived()
{
    setAttacksIndicators();
    createPlanets();
    // Rows show the fresh flags now rather than at their next own refresh.
    refreshRows();
}

void GameViewController::OnAttackTicker() { closestAttackTime.tick(); }

void GameViewController::SetBg()
{
    int attacks = PlayerManager::instance ? PlayerManager::instance->attacksNumber : 0;
    int index = attacks <= 0 ? GameManager::SAFE_BG : GameManager::ATTACKED_BG;
    if (GameManager::instance) GameManager::instance->ChangeBackground(index);
    show(attackedPanel, index == GameManager::ATTACKED_BG);
    show(safePanel, index == GameManager::SAFE_BG);
}

void GameViewController::setAttacksIndicators()
{
    if (!PlayerManager::instance) return;
    PlayerManager& player = *PlayerManager::instance;
    for (const Attack& attack : player.attacks)
        for (Planet& planet : player.planets)
            if (attack.dePlanetId() == planet.id) planet.isAttacked = true;
}

// A row removed for a missing planet is still a child until the end of the frame; it does not
// count. A row hidden for its planet's name does count: it stands for that planet.
std::size_t GameViewController::liveRows(const kv::Node& container) const
{
    return std::count_if(container.children().begin(), container.children().end(),
                         [](const auto& child) { return !child->destroyQueued(); });
}

void GameViewController::createPlanets()
{
    GameManager* shell = GameManager::instance;
    if (shell && !shell->dontClearPlanets) {
        planets.clear();
        shell->dontClearPlanets = true;
    }
    kv::Node* container = scene().findWithTag(kContainerTag);
    if (!container || !PlayerManager::instance) return;
    std::size_t wanted = PlayerManager::instance->planets.size();
    std::size_t rows = liveRows(*container);
    for (; rows < wanted; ++rows) {
        kv::Node* row = scene().instantiate(kRowTemplate, *container);
        if (!row) return;
        planets.push_back(row);
    }
}

void GameViewController::refreshRows()
{
    kv::Node* container = scene().findWithTag(kContainerTag);
    if (!container) return;
    for (const auto& child : container->children())
        if (auto* row = child->behaviour<CreatePlanet>(); row && child->shown()) row->RefreshInfo();
}

void GameViewController::deletePlanets()
{
    std::vector<kv::Node*> rows;
    rows.swap(planets);
    for (kv::Node* row : rows) scene().destroy(row);
}

void GameViewController::checkRace()
{
    if (!PlayerManager::instance || PlayerManager::instance->raceId != "0") return;
    show(chooseRaceWindow, true);
    if (GameManager::instance) GameManager::instance->EnableDynamicView(kChooseRaceMessage, "oneButtonError");
}
