#include "ui/GameViewController.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "api/NetworkManager.h"
#include "platform/Node.h"
#include "platform/Platform.h"
#include "platform/SaturatingMath.h"
#include "platform/Scene.h"
#include "platform/SystemServices.h"
#include "platform/TimerThread.h"
#include "shell/Attack.h"
#include "shell/GameManager.h"
#include "shell/ListCap.h"
#include "shell/LocalizedText.h"
#include "shell/Planet.h"
#include "shell/PlayerManager.h"
#include "shell/SoundManager.h"
#include "ui/AttacksReply.h"
#include "ui/CreatePlanet.h"

// The factory is a replaceable member, read at each onShow(), so a replacement takes effect from
// the next showing.
GameViewController::GameViewController()
    : makeAttackTimer([](std::chrono::milliseconds interval, std::function<void()> tick) {
          return std::make_unique<kv::TimerThread>(interval, std::move(tick));
      })
{
}

GameViewController::~GameViewController()
{
    // Members are destroyed in reverse order of declaration, so closestAttackTime goes before
    // attackTimer. The timer has to be stopped here, or it would still be running while the
    // countdown it ticks is destroyed.
    if (attackTimer) attackTimer->stop();
}

void GameViewController::onCreate()
{
    claimInstance(this);
    attackTime = require<kv::Text>("attackTime");
    safePanel = require("safePanel");
    attackedPanel = require("attackedPanel");
    shoppingView = require("shoppingView");
    shopIcon = require("shopIcon");
    // A view of its own: it stays on screen when this view goes.
    messageIcon = requireInScene("messagesIcon");
    battleReportIcon = require("battleReportIcon");
    // The scroll view's content, found by its tag: the scroll view names it "Content".
    kv::Node* tagged = scene().findWithTag(kContainerTag);
    // The same string serves as the tag and, when no node carries that tag, as the node name to
    // look for.
    m_container = tagged ? tagged : require(kContainerTag);
    // The race window belongs to the registration views; without it the dialog still asks.
    chooseRaceWindow = scene().find("chooseRaceWindow");
    wire("EnableMenuView", [] {
        if (GameManager::instance) GameManager::instance->EnableMenuView();
    });
    if (GameManager::instance) keep(GameManager::instance->onDropPlanetRows.add([this] { deletePlanets(); }));
}

void GameViewController::onStart()
{
    // Polling and the countdown go on while the application is in the background.
    platform().system.setRunInBackground(true);
}

void GameViewController::onShow()
{
    if (SoundManager::instance) SoundManager::instance->panelOpen();
    // The indicator stays on until a planets reply or onHide() turns it off; an attacks reply
    // alone does not.
    if (GameManager::instance) show(GameManager::instance->loadingSpinnyThing, true);
    SetBg();
    showEntryControls(true);
    LocalizedText::localizeShown(scene());

    // If the view is shown twice without being hidden, the old timer is stopped before its pointer
    // is replaced.
    if (attackTimer) attackTimer->stop();
    attackTimer = makeAttackTimer(kAttackTimerInterval, [this] { OnAttackTicker(); });
    closestAttackTime.set(0);
    // With both flags cleared, no rows are made until a planets reply and an attacks reply have
    // arrived after this point.
    planetsLoaded = false;
    attacksLoaded = false;

    cancelInvoke(m_poll);
    m_poll = invokeRepeating(0, kPollSeconds, [this] { GetViewInfo(); });
    checkRace();
}

void GameViewController::onHide()
{
    // Its first poll may still be on the way; no other view is waiting on the indicator.
    if (GameManager::instance) show(GameManager::instance->loadingSpinnyThing, false);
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
    releaseInstance();
}

void GameViewController::update(double)
{
    // With no attacks the text is left as it was.
    if (!PlayerManager::instance || PlayerManager::instance->attacksNumber <= 0) return;
    attackTime->setText(attackTimeText());
}

std::string GameViewController::attackTimeText() const { return AttackCountdown::format(closestAttackTime.ticks()); }

void GameViewController::show(kv::Node* node, bool on)
{
    // Optional nodes may be null, such as chooseRaceWindow when the scene has none, so callers
    // pass them unchecked.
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
    // Hiding the view cancels the poll but not requests already sent, which is why both handlers
    // check that the node is still shown.
    const std::string& token = PlayerManager::instance->SessionToken;
    network->getPlayerPlanets(token, network->gameId, network->server,
                              whileAlive([this](const kv::JsonValue& response) { onPlanetsInfo(response); }));
    network->getPlayerAttacks(token, network->gameId, network->server,
                              whileAlive([this](const kv::JsonValue& response) { onAttackInfo(response); }));
}

void GameViewController::onPlanetsInfo(const kv::JsonValue& response)
{
    if (!node().shown() || !PlayerManager::instance) return;
    if (GameManager::instance) show(GameManager::instance->loadingSpinnyThing, false);
    PlayerManager::instance->takePlanets(response);
    // An array reply still reaches takePlanets() and ends the loading indicator, but it neither
    // sets planetsLoaded nor makes or refreshes rows.
    if (response.isArray()) return;
    planetsLoaded = true;
    if (attacksLoaded) bothArrived();
}

void GameViewController::onAttackInfo(const kv::JsonValue& response)
{
    if (!node().shown() || !PlayerManager::instance) return;
    PlayerManager& player = *PlayerManager::instance;
    std::size_t count = response.count();
    // Set before SetBg(), which reads it to choose the panel. The number comes from the raw reply,
    // not from the attacks whose times could be read.
    player.attacksNumber = kv::saturatingToInt(static_cast<long long>(count));
    SetBg();
    if (count == 0) closestAttackTime.set(0);
    AttacksReply reply = AttacksReply::read(response);
    // An attack whose times cannot be read still counts and marks its planet; the countdown
    // shows the closest of the others.
    if (reply.unreadableTimes > 0)
        spdlog::warn("{} incoming attack(s) with times that are no date-times left out of the countdown",
                     reply.unreadableTimes);
    player.attacks = std::move(reply.attacks);
    // With 3 attacks, one of them unreadable, attacksNumber is 3 and the countdown takes the
    // closest of the other 2. If none can be read, it is set to 0.
    if (count > 0) closestAttackTime.set(reply.closest.value_or(0));
    attacksLoaded = true;
    if (planetsLoaded) bothArrived();
}

void GameViewController::bothArrived()
{
    // Marks come first because the refreshed rows are to show them. Both flags stay true until the
    // next onShow(), so after the first pair every later attacks reply and every non-array planets
    // reply runs this again.
    setAttacksIndicators();
    createPlanets();
    // Rows show the fresh flags now rather than at their next own refresh.
    refreshRows();
}

void GameViewController::OnAttackTicker() { closestAttackTime.tick(); }

void GameViewController::SetBg()
{
    int attacks = PlayerManager::instance ? PlayerManager::instance->attacksNumber : 0;
    // One index decides the background and both panels, so they cannot disagree. Without a
    // PlayerManager the view counts as safe.
    int index = attacks <= 0 ? GameManager::SAFE_BG : GameManager::ATTACKED_BG;
    if (GameManager::instance) GameManager::instance->ChangeBackground(index);
    show(attackedPanel, index == GameManager::ATTACKED_BG);
    show(safePanel, index == GameManager::SAFE_BG);
}

void GameViewController::setAttacksIndicators()
{
    if (PlayerManager::instance) PlayerManager::instance->markAttackedPlanets();
}

// A row removed for a missing planet is still a child until the end of the frame; it does not
// count. A row hidden for its planet's name does count: it stands for that planet.
std::size_t GameViewController::liveRows(const kv::Node& container) const
{
    return std::count_if(container.children().begin(), container.children().end(), [](const auto& child) {
        return !child->destroyQueued() && child->name() != ListCap::kNoteName;
    });
}

void GameViewController::createPlanets()
{
    GameManager* shell = GameManager::instance;
    if (shell && !shell->dontClearPlanets) {
        planets.clear();
        shell->dontClearPlanets = true;
    }
    std::erase_if(planets, [](const kv::NodeRef& row) { return !row; });
    if (!PlayerManager::instance) return;
    std::size_t wanted = PlayerManager::instance->planets.size();
    std::size_t rows = liveRows(*m_container);
    for (; rows < wanted; ++rows) {
        kv::Node* row = scene().instantiate(kRowTemplate, *m_container);
        if (!row) break;
        planets.emplace_back(row);
    }
    // Last in the grid, so that every row keeps its planet's place.
    ListCap::showNote(*m_container, PlayerManager::instance->planetsLeftOut, {}, {kNoteWidth, kNoteHeight});
}

void GameViewController::refreshRows()
{
    for (const auto& child : m_container->children())
        if (auto* row = child->behaviour<CreatePlanet>(); row && child->shown()) row->RefreshInfo();
}

void GameViewController::deletePlanets()
{
    std::vector<kv::NodeRef> rows;
    // The list is emptied before the first row is destroyed, so planets never holds handles to
    // rows being removed.
    rows.swap(planets);
    for (const kv::NodeRef& row : rows) scene().destroy(row.get());
}

void GameViewController::checkRace()
{
    // The id is compared as text, and only "0" brings up the dialog. The check runs at each
    // showing, so the dialog returns until the id changes.
    if (!PlayerManager::instance || PlayerManager::instance->raceId != "0") return;
    show(chooseRaceWindow, true);
    if (GameManager::instance) GameManager::instance->EnableDynamicView(kChooseRaceMessage, "oneButtonError");
}
