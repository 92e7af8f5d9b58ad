/*
 * Shows one list of the chosen planet's items, such as buildings or ships, and keeps it current.
 * onShow picks the planet and GetInfo sends the requests; the list's reply replaces the records,
 * asks for the queue and makes the rows, or leaves that to the queue's reply when rows are already
 * there. The ship list also waits for the commander ships, and whichever reply comes second builds
 * it. Requests carry the visit they were made in, so late replies can be told apart. The remaining
 * time lives in GameManager, and the list is fetched again when it runs out.
 */
#include "economy/ActionViewController.h"

#include <cmath>

#include <algorithm>
#include <map>

#include <spdlog/spdlog.h>

#include "api/NetworkManager.h"
#include "economy/ActionRowList.h"
#include "economy/ActionViewPopUp.h"
#include "economy/CreateActionElement.h"
#include "economy/CreateComShipElement.h"
#include "economy/EconomyListKind.h"
#include "economy/EconomyReplies.h"
#include "economy/ItemHelp.h"
#include "economy/RemainingTime.h"
#include "platform/Clock.h"
#include "platform/Node.h"
#include "platform/OneColumnGrid.h"
#include "platform/Platform.h"
#include "platform/Scene.h"
#include "platform/ScrollView.h"
#include "shell/C_ActionType.h"
#include "shell/GameManager.h"
#include "shell/ItemField.h"
#include "shell/LanguageManager.h"
#include "shell/PlayerManager.h"
#include "shell/SoundManager.h"
#include "ui/ContainerResizer.h"
#include "ui/DynamicViewController.h"
#include "ui/Generic_TextChange.h"
#include "ui/PlanetText.h"

namespace {

// More items than any list of the game has: a longer reply is cut there.
constexpr std::size_t kMaxItems = 100;

// Stable, so records with the same Id keep the order they came in.
template <typename Record>
void sortById(std::vector<std::shared_ptr<Record>>& list)
{
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a->Id < b->Id; });
}

// What the rows see of this view.
class ActionViewRowLink : public ActionRowList {
public:
    explicit ActionViewRowLink(ActionViewController& view) : m_view(view) {}

    std::string currentPlanetId() const override { return m_view.currentPlanetId(); }
    std::string firstPlanetId() const override { return m_view.firstPlanetId(); }
    kv::Node* shownContainer() const override
    {
        const GameManager* shell = GameManager::instance;
        bool shown = shell && shell->CurrentView == shell->actionView;
        return shown ? m_view.mainContainer : nullptr;
    }
    void refreshList() override { m_view.pushedRefresh(); }
    void askQueue() override { m_view.askRowQueue(); }
    void addRemainingTime(int hours, int minutes, int seconds) override
    {
        m_view.addRemainingTime(hours, minutes, seconds);
    }
    void commanderShipOrdered(const kv::JsonValue& response) override { m_view.OnComShipTrain(response); }

private:
    // A plain reference will do because the view drops its shared pointer to this link in
    // onDestroy, and the rows hold only weak ones.
    ActionViewController& m_view;
};

}  // namespace

template <typename Fn>
auto ActionViewController::forThisVisit(Fn fn)
{
    // The visit is noted when the request is made and compared when the reply comes. A late reply
    // still reaches fn, with false as its second argument, so each handler decides what it does
    // then.
    return whileAlive([this, visit = m_visit.current(), fn = std::move(fn)](const kv::JsonValue& response) {
        fn(response, m_visit.isLatest(visit));
    });
}

void ActionViewController::onCreate()
{
    claimInstance(this);
    header.bind(*this);
    mainContainer = require("mainContainer");
    m_scroll = require("ListScroll");
    helpWindow = require("helpWindow");
    helpButton = require("helpButton");
    timeRemaining = require<kv::Text>("timeRemaining");
    listTitle = require<kv::Text>("listTitle");
    if (kv::ScrollView* scroll = m_scroll->scrollView()) scroll->setContent(mainContainer);
    // Without the parameter the member's default is used. A value given must begin with a whole
    // number, or std::stoi throws.
    elementHeight = std::stoi(param("elementHeight", std::to_string(elementHeight)));
    elementSpacing = std::stoi(param("elementSpacing", std::to_string(elementSpacing)));
    header.plateImage = param("planetContainerImage", header.plateImage);
    header.teamPlateImage = param("planetContainerTeamImage", header.teamPlateImage);
    m_rowLink = std::make_shared<ActionViewRowLink>(*this);
    wire("OnBackButtonClick", [this] { OnBackButtonClick(); });
    wire("pushedRefresh", [this] { pushedRefresh(); });
    wire("helpButton", [this] { openHelp(); });
    wire("callGetBuildingTime", [this] { callGetBuildingTime(); });
    if (GameManager::instance)
        keep(GameManager::instance->onLeaveUpgradeScreen.add(whileAlive([this] { OnBackButtonClick(); })));
}

void ActionViewController::onDestroy()
{
    // Dropped first: from here on a row finds its weak reference expired instead of reaching a
    // view that is going away.
    m_rowLink.reset();
    releaseInstance();
}

// The cancel confirmation acts on the row it was opened for, if that row still lives.
void ActionViewController::hookDialog()
{
    GameManager* shell = GameManager::instance;
    auto* dialog = shell && shell->dynamicView ? shell->dynamicView->behaviour<DynamicViewController>() : nullptr;
    // The hook captures nothing and works on whichever row it is given, so one set at an earlier
    // opening still serves.
    if (!dialog || dialog->hooks.cancelRow) return;
    dialog->hooks.cancelRow = [](kv::Node& row) {
        if (auto* element = row.behaviour<CreateActionElement>(); element && element->alive()) element->OnCancelClick();
    };
}

void ActionViewController::onShow()
{
    // Replies still on their way belong to the previous opening. A rebuild waiting for one of them
    // is forgotten too, or it would be carried over into this visit.
    m_visit.forget();
    m_rebuildAfterQueue.clear();
    // Set back by a whole spacing so that the first ask goes out: even with the clock at 0 the gap
    // equals kRowQueueSpacing, which is not less than it.
    m_rowQueueAskedAt = -kRowQueueSpacing;
    hookDialog();
    if (SoundManager::instance) SoundManager::instance->panelOpen();
    helpButton->setActive(true);
    helpWindow->setActive(false);
    if (!takeChosenPlanet()) {
        // Leaving changes the view, so it is put off with invoke instead of being done in the
        // middle of onShow.
        invoke(0, [this] { leaveForMissingPlanet(); });
        return;
    }
    // Cleared before GetInfo, because requestList reads listRequested and comShipsReady to decide
    // what to ask for.
    listRequested = shipsReady = comShipsReady = false;
    std::string actionType = GameManager::instance ? GameManager::instance->actionType : "";
    const EconomyListKind* kind = EconomyListKind::find(actionType);
    listTitle->setText(kind ? tr(kind->title) : "");
    header.showPlanet(currentPlanet);
    header.showStocks(currentPlanet);
    PlanetHeader::showBackground();
    GetInfo();
    showIndicator(true);
}

void ActionViewController::onHide()
{
    timeRemaining->setText("");
    showTimer = false;
    helpButton->setActive(false);
    helpWindow->setActive(false);
    for (const auto& row : mainContainer->children()) scene().destroy(row.get());
    // Drops the leave that onShow may have put off.
    cancelInvoke();
    if (PlayerManager* player = PlayerManager::instance) {
        player->buildings.clear();
        player->upgrades.clear();
        player->sciences.clear();
        player->ships.clear();
        // OnCommanderShipsInfo only updates and adds ships, so those left here would turn up again
        // at the next opening.
        player->comShips.clear();
        player->defences.clear();
    }
    showIndicator(false);
    // Otherwise update would go on asking for a list that is no longer shown.
    doRetry = false;
    if (GameManager* shell = GameManager::instance) {
        shell->numActionElemSendingRequest = 0;
        // Left with the list: a later error of another view must not send that view here.
        shell->isInUpgradeScreen = false;
        // The rows add their times to these totals, so the next list has to start from zero.
        shell->totalHr = shell->totalMin = shell->totalSec = 0;
    }
}

bool ActionViewController::takeChosenPlanet()
{
    const PlayerManager* player = PlayerManager::instance;
    int chosen = GameManager::instance ? GameManager::instance->chosenPlanetID : -1;
    // chosenPlanetID is an index into planets, not a planet's id: with three planets 0 to 2 pass,
    // and 3 or the -1 used without a shell fails. On failure currentPlanet stays as it was.
    if (!player || chosen < 0 || static_cast<std::size_t>(chosen) >= player->planets.size()) return false;
    currentPlanet = player->planets[chosen];
    return true;
}

void ActionViewController::leaveForMissingPlanet()
{
    // The call may come late, when the player has already gone elsewhere.
    if (!node().shown()) return;
    spdlog::info("The action view's planet is no longer in the list");
    OnBackButtonClick();
}

std::string ActionViewController::currentPlanetId() const { return currentPlanet.id; }

std::string ActionViewController::firstPlanetId() const
{
    const PlayerManager* player = PlayerManager::instance;
    return player && !player->planets.empty() ? player->planets.front().id : std::string();
}

bool ActionViewController::showsList(const std::string& list) const
{
    const GameManager* shell = GameManager::instance;
    // All three are needed: the list can change while the view stays, and a reply for one list
    // must not fill another.
    return shell && shell->CurrentView == &node() && node().shown() && shell->actionType == list;
}

void ActionViewController::showIndicator(bool on)
{
    if (GameManager::instance && GameManager::instance->loadingSpinnyThing)
        GameManager::instance->loadingSpinnyThing->setActive(on);
}

void ActionViewController::GetInfo()
{
    showIndicator(true);
    // Armed before the checks below, so a missing manager is also tried again after kRetrySeconds.
    // OnListInfo and OnComShipsUpgInfo disarm it.
    doRetry = true;
    retryTimer = kRetrySeconds;
    NetworkManager* network = NetworkManager::instance;
    if (!network || !GameManager::instance) {
        spdlog::error("The action view cannot ask for its list: no NetworkManager or GameManager");
        return;
    }
    requestList(GameManager::instance->actionType);
    // The attacks and the planets belong to the player and not to one list, so these two handlers
    // ignore the visit and check only that the view is shown.
    network->getPlayerAttacks(PlayerManager::token(), network->gameId, network->server,
                              forThisVisit([this](const kv::JsonValue& r, bool) { OnAttackInfo(r); }));
    network->getPlayerPlanets(PlayerManager::token(), network->gameId, network->server,
                              forThisVisit([this](const kv::JsonValue& r, bool) { OnPlanetsInfo(r); }));
}

void ActionViewController::requestList(const std::string& actionType)
{
    const EconomyListKind* kind = EconomyListKind::find(actionType);
    if (!kind) return;
    NetworkManager& n = *NetworkManager::instance;
    GameManager::instance->isInUpgradeScreen = kind->upgradeScreen;
    // For such a list nothing more is sent until OnListInfo has cleared listRequested.
    if (kind->oneRequestAtATime && listRequested) return;
    // The list's entry names both the planet to ask for and the NetworkManager method to call, so
    // a new list needs no branch here.
    std::string planet = kind->onFirstPlanet ? firstPlanetId() : currentPlanetId();
    (n.*kind->fetch)(PlayerManager::token(), n.gameId, n.server, planet,
                     forThisVisit([this, kind](const kv::JsonValue& r, bool now) {
                         if (now)
                             OnListInfo(*kind, r);
                         else
                             showIndicator(false);
                     }));
    listRequested = true;
    if (actionType != C_ActionType::SHIPS) return;
    // The shipyard lists the commander ships after the ships.
    n.GetCommanderShips(PlayerManager::token(), currentPlanetId(),
                        forThisVisit([this](const kv::JsonValue& r, bool now) {
                            if (now) OnCommanderShipsInfo(r);
                        }));
    // At the first fetch this is still false, and OnCommanderShipsInfo sends the request itself
    // once there are ships to fill.
    if (comShipsReady)
        n.CommanderShipUpgradeFetch(PlayerManager::token(), forThisVisit([this](const kv::JsonValue& r, bool now) {
                                        if (now)
                                            OnComShipsUpgInfo(r);
                                        else
                                            showIndicator(false);
                                    }));
}

void ActionViewController::pushedRefresh()
{
    showIndicator(true);
    GetInfo();
}

void ActionViewController::update(double dt)
{
    // GetInfo winds the timer up again, so an unanswered list is asked for once every
    // kRetrySeconds and not in every frame.
    if (doRetry && retryTimer <= 0) {
        spdlog::info("RETRYING INFORMATION");
        GetInfo();
    }
    if (retryTimer > 0) retryTimer -= dt;
    // Last: a list it asks for gets its whole retry time.
    countDown(dt);
}

void ActionViewController::countDown(double dt)
{
    if (!showTimer) return;
    timeRemainingTimer -= dt;
    if (timeRemainingTimer > 0) return;
    // Every whole second that passed counts, also when a frame came late (a stall, a paused app).
    double seconds = std::floor(-timeRemainingTimer) + 1;
    // At -2.3 the step is floor(2.3) + 1 = 3 seconds, which leaves 0.7 until the next one; at
    // exactly 0 it is 1 second. The timer is therefore above 0 again after a single step.
    timeRemainingTimer += seconds;
    GameManager* shell = GameManager::instance;
    if (!shell) return;
    RemainingTime::Parts total{shell->totalHr, shell->totalMin, shell->totalSec};
    // showTimer stays on at zero, so without this the finished total would fetch the list again
    // every second.
    bool wasRunning = total.hours > 0 || total.minutes > 0 || total.seconds > 0;
    RemainingTime::subtract(total, seconds);
    shell->totalHr = total.hours;
    shell->totalMin = total.minutes;
    shell->totalSec = total.seconds;
    timeRemaining->setText(RemainingTime::text(total));
    // The queue is done: the rows show what it built instead of a speed-up and a cancel for it.
    bool done = total.hours == 0 && total.minutes == 0 && total.seconds == 0;
    if (wasRunning && done) pushedRefresh();
}

void ActionViewController::addRemainingTime(int hours, int minutes, int seconds)
{
    GameManager* shell = GameManager::instance;
    if (!shell) return;
    // The total is a sum over the rows: each call adds to what the earlier ones left, and the
    // first one starts the countdown.
    RemainingTime::Parts total{shell->totalHr, shell->totalMin, shell->totalSec};
    RemainingTime::add(total, {hours, minutes, seconds});
    shell->totalHr = total.hours;
    shell->totalMin = total.minutes;
    shell->totalSec = total.seconds;
    timeRemaining->setText(RemainingTime::text(total));
    showTimer = true;
    // The time just read holds for the coming second.
    timeRemainingTimer = 1;
}

void ActionViewController::callGetBuildingTime()
{
    // The rows report their times again through addRemainingTime, so a total that was not zeroed
    // would count them twice.
    if (GameManager* shell = GameManager::instance) shell->totalHr = shell->totalMin = shell->totalSec = 0;
    for (const auto& child : mainContainer->children())
        if (auto* row = child->behaviour<CreateActionElement>(); row && !child->destroyQueued())
            row->callGetBuildingTime();
}

// List replies.

void ActionViewController::OnListInfo(const EconomyListKind& list, const kv::JsonValue& response)
{
    // Done before any check, so that a reply ignored below still lets the next request out.
    if (list.oneRequestAtATime) listRequested = false;
    showIndicator(false);
    doRetry = false;
    // The player may have switched to another list since the request; its records must not be
    // replaced for a list nobody sees.
    if (!showsList(list.name) || !PlayerManager::instance) return;
    // Some replies hold their items in the first member and others are the items themselves; the
    // list's entry says which.
    list.records.replace(*PlayerManager::instance,
                         EconomyReplies::items(list.itemsInFirstMember ? response.at(0) : response, kMaxItems));
    // Noted before makeRows. If the commander ships are not there yet, their reply sees this flag
    // and builds the rows.
    if (list.name == std::string_view(C_ActionType::SHIPS)) shipsReady = true;
    askForQueue(list);
    // A list fetched again (after an order, a cancel, a boost, a refresh) is rebuilt once its queue
    // is read too: until then the rows keep the processes they know, so none shows an item running
    // without the process to boost or cancel.
    if (!rowsOf(list.name).empty()) {
        // OnQueueInfo compares its list with this name and makes the rows.
        m_rebuildAfterQueue = list.name;
        return;
    }
    // The first time there are no rows to keep, so they appear at once and the queue's reply
    // updates the records later.
    makeRows(list);
}

void ActionViewController::makeRows(const EconomyListKind& list)
{
    // Callers check that there is a PlayerManager before they come here.
    PlayerManager& player = *PlayerManager::instance;
    std::string_view name = list.name;
    std::vector<int> ids;
    auto idsOf = [&ids](const auto& records) {
        for (const auto& record : records) ids.push_back(record->Id);
    };
    if (name == C_ActionType::UPGRADES) {
        CreateUpgrade();
    } else if (name == C_ActionType::SHIPS) {
        // Without the commander ships nothing is made yet; OnCommanderShipsInfo does it when they
        // arrive.
        if (comShipsReady) CreateShips(true);
    } else {
        if (name == C_ActionType::BUILDINGS) idsOf(player.buildings);
        if (name == C_ActionType::SCIENCES) idsOf(player.sciences);
        if (name == C_ActionType::DEFENCES) idsOf(player.defences);
        CreateBuilding(list.name, ids.size(), ids);
    }
}

// Commander ships: records are found by their number, so that a reply with gaps or in another order
// still fills the right ones and the list never holds an empty slot.
namespace {

std::shared_ptr<CommanderShip> shipWithId(std::vector<std::shared_ptr<CommanderShip>>& ships, int id)
{
    for (auto& ship : ships)
        if (ship->Id == id) return ship;
    return nullptr;
}

}  // namespace

void ActionViewController::OnCommanderShipsInfo(const kv::JsonValue& response)
{
    if (!showsList(C_ActionType::SHIPS) || !PlayerManager::instance || !NetworkManager::instance) return;
    auto& ships = PlayerManager::instance->comShips;
    const std::string& host = NetworkManager::instance->config().imageHost;
    kv::JsonValue list = response.at(0);
    // Checked before any ship is touched, so a reply without a list changes nothing.
    if (!list.isObject()) throw kv::JsonReadError("the commander ship reply holds no list");
    std::size_t taken = 0;
    for (const auto& [key, object] : list.members()) {
        auto number = EconomyReplies::commanderShipNumber(key);
        // Members without a number are not counted: up to 100 numbered ones are taken and the
        // 101st is left out.
        if (!number || ++taken > kMaxItems) {
            spdlog::warn("Commander ship list: the member '{}' is left out", key.substr(0, 16));
            continue;
        }
        // A known ship is updated in place because its row shares the record; a new object would
        // leave the row showing the old one until it was filled again.
        if (auto known = shipWithId(ships, *number))
            known->SetComShipInfo(object, host);
        else
            ships.push_back(std::make_shared<CommanderShip>(object, host));
    }
    // New ships were added at the end, and CreateShips lays the rows out in the order of this
    // list.
    sortById(ships);
    NetworkManager& n = *NetworkManager::instance;
    // Only the first reply asks for the upgrades, as they need ships to go to. Later fetches, from
    // requestList or OnComShipTrain, ask for both themselves.
    if (!comShipsReady)
        n.CommanderShipUpgradeFetch(PlayerManager::token(), forThisVisit([this](const kv::JsonValue& r, bool now) {
                                        if (now)
                                            OnComShipsUpgInfo(r);
                                        else
                                            showIndicator(false);
                                    }));
    // Set after the test above, which uses it to recognise the first reply.
    comShipsReady = true;
    if (shipsReady) CreateShips(false);
}

void ActionViewController::OnComShipsUpgInfo(const kv::JsonValue& response)
{
    showIndicator(false);
    doRetry = false;
    if (!showsList(C_ActionType::SHIPS) || !PlayerManager::instance) return;
    auto& ships = PlayerManager::instance->comShips;
    kv::JsonValue list = response.at(0);
    for (const auto& [key, object] : list.members()) {
        auto number = EconomyReplies::commanderShipNumber(key);
        // Upgrade data for a ship that is not in the list is passed over; no ship is made from it.
        if (auto known = number ? shipWithId(ships, *number) : nullptr) known->SetUpgInfo(object);
    }
    if (shipsReady && comShipsReady) CreateShips(false);
}

void ActionViewController::OnComShipTrain(const kv::JsonValue& response)
{
    // A refused order only shows its message. Nothing is fetched, since the lists did not change.
    if (GameManager::HandleResponse(response) == GameManager::ERROR) {
        auto popup = std::make_shared<ActionViewPopUp>(scene());
        std::string message = response.has("message") ? ItemField::text(response["message"]) : "Unknown error.";
        popup->DescriptionText("ERROR!\n" + message);
        popup->Create();
        return;
    }
    kv::JsonValue success = response["success"];
    // Only a real JSON true counts; a missing member, a number or a text ends here.
    if (!success.isBool() || !success.asBool()) return;
    NetworkManager* network = NetworkManager::instance;
    if (!network || !node().shown()) return;
    // Both replies are needed: one renews the ships, the other their upgrade data, and each fills
    // the rows again.
    network->GetCommanderShips(PlayerManager::token(), currentPlanetId(),
                               forThisVisit([this](const kv::JsonValue& r, bool now) {
                                   if (now) OnCommanderShipsInfo(r);
                               }));
    network->CommanderShipUpgradeFetch(PlayerManager::token(), forThisVisit([this](const kv::JsonValue& r, bool now) {
                                           if (now) OnComShipsUpgInfo(r);
                                       }));
}

// The reply to an upgrade order is treated just as one to a training order, errors included.
void ActionViewController::OnComShipUpgrade(const kv::JsonValue& response) { OnComShipTrain(response); }

// Queues.

void ActionViewController::askRowQueue()
{
    // The rows poll together (and twice as they are made): asks closer than this share a reply.
    double at = platform().clock.now();
    if (at - m_rowQueueAskedAt < kRowQueueSpacing) return;
    m_rowQueueAskedAt = at;
    NetworkManager* network = NetworkManager::instance;
    if (!network || !GameManager::instance) return;
    // The list is noted now: if the player switches before the reply, it goes to rows of the list
    // that asked and not to those of the new one.
    std::string list = GameManager::instance->actionType;
    network->GetQue(PlayerManager::token(), network->gameId, network->server, currentPlanetId(),
                    forThisVisit([this, list](const kv::JsonValue& r, bool now) {
                        if (!now) return;
                        for (kv::Node* row : rowsOf(list))
                            if (auto* element = row->behaviour<CreateActionElement>()) element->onGetQueCallback(r);
                    }));
}

void ActionViewController::askForQueue(const EconomyListKind& list)
{
    NetworkManager* network = NetworkManager::instance;
    if (!network) return;
    // Copied into the reply's handler, which looks the list up again by this name.
    std::string name = list.name;
    network->GetProcessQueue(PlayerManager::token(), network->gameId, network->server, list.processType,
                             forThisVisit([this, name](const kv::JsonValue& r, bool now) {
                                 if (now) OnQueueInfo(name, r);
                             }));
}

void ActionViewController::OnQueueInfo(const std::string& listName, const kv::JsonValue& response)
{
    const EconomyListKind* list = EconomyListKind::find(listName);
    // A reply for a list no longer shown is dropped before its entries are read.
    if (!list || !EconomyReplies::queueListed(response) || !showsList(listName) || !PlayerManager::instance) return;
    // Read whole before anything changes: a bad entry makes the reply change nothing.
    std::vector<EconomyReplies::QueueEntry> entries =
        EconomyReplies::queueEntries(response, EconomyReplies::queueItemKey(listName), kMaxItems);
    list->records.matchQueue(*PlayerManager::instance, entries, currentPlanet.id, list->queueOnPlanet,
                             list->queueReplaces);
    // At a first fetch OnListInfo has already made the rows, so matching the records was all there
    // was to do.
    if (m_rebuildAfterQueue != listName) return;
    m_rebuildAfterQueue.clear();
    makeRows(*list);
}

// Rows.

std::vector<kv::Node*> ActionViewController::rowsOf(const std::string& group) const
{
    // A destroyed row can stay among the children for a while. It is skipped, or a rebuilt list
    // would seem to hold its old rows as well.
    std::vector<kv::Node*> rows;
    for (const auto& child : mainContainer->children())
        if (!child->destroyQueued() && child->inGroup(group)) rows.push_back(child.get());
    return rows;
}

CreateActionElement* ActionViewController::makeRow(const char* prefab, const std::string& group, int id)
{
    kv::Node* row = scene().instantiate(prefab, *mainContainer);
    if (!row) return nullptr;
    // The group is how rowsOf finds the row again.
    row->addGroup(group);
    auto* element = row->behaviour<CreateActionElement>();
    if (!element) {
        spdlog::error("The row template '{}' has no action row behaviour", prefab);
        // A row without the behaviour could not be filled, so it is removed. Callers get null, as
        // they do when the template cannot be made, and skip the item.
        scene().destroy(row);
        return nullptr;
    }
    // The item and the list are set here, before the caller fills the row with SetElement.
    element->setItem(group, id);
    element->setList(m_rowLink);
    return element;
}

// Every row of the list is made anew from the records just read: a row never shows what an
// earlier reply said.
void ActionViewController::CreateBuilding(const std::string& group, std::size_t items, const std::vector<int>& ids,
                                          bool anew)
{
    if (!anew) {
        addMissingRows(group, items, ids);
        return;
    }
    // A cancel being confirmed goes to the row that shows its item afterwards.
    GameManager* shell = GameManager::instance;
    auto* dialog = shell && shell->dynamicView ? shell->dynamicView->behaviour<DynamicViewController>() : nullptr;
    // The old row is destroyed, so it is remembered by its node's name. The new row's name is
    // compared after SetElement has run.
    std::string confirming;
    for (kv::Node* row : rowsOf(group)) {
        if (dialog && dialog->gameObjectRef.get() == row) confirming = row->name();
        scene().destroy(row);
    }
    for (int id : ids) {
        CreateActionElement* element = makeRow(kRowTemplate, group, id);
        if (!element) continue;
        element->SetElement();
        // A name is remembered only when there is a dialog, so dialog is not null inside this
        // branch.
        if (!confirming.empty() && element->node().name() == confirming)
            dialog->gameObjectRef = kv::NodeRef(&element->node());
    }
    SetContainerSize(static_cast<int>(items));
}

// The commander ships' replies leave the ship rows that are there: only rows still missing are made.
void ActionViewController::addMissingRows(const std::string& group, std::size_t items, const std::vector<int>& ids)
{
    std::vector<kv::Node*> rows = rowsOf(group);
    for (int id : ids) {
        // Rows are matched by item id. One that is found is left untouched and not filled again.
        bool made = std::any_of(rows.begin(), rows.end(), [&](kv::Node* row) {
            auto* element = row->behaviour<CreateActionElement>();
            return element && element->id == id;
        });
        if (!made)
            if (CreateActionElement* element = makeRow(kRowTemplate, group, id)) element->SetElement();
    }
    SetContainerSize(static_cast<int>(items));
}

void ActionViewController::CreateUpgrade()
{
    const auto& list = PlayerManager::instance->upgrades;
    upgradeNames.clear();
    std::vector<int> ids;
    for (const auto& upgrade : list) {
        // The first record of a name gets the row: ids 1 and 2 named "A" and 3 named "B" give rows
        // for 1 and 3, in a container sized for three.
        if (std::find(upgradeNames.begin(), upgradeNames.end(), upgrade->Name) != upgradeNames.end()) continue;
        upgradeNames.push_back(upgrade->Name);
        ids.push_back(upgrade->Id);
    }
    CreateBuilding(C_ActionType::UPGRADES, ids.size(), ids);
    // Sized for every upgrade, those that share a name included.
    SetContainerSize(static_cast<int>(list.size()));
}

void ActionViewController::CreateShips(bool shipsAnew)
{
    PlayerManager& player = *PlayerManager::instance;
    std::vector<int> ids;
    for (const auto& s : player.ships) ids.push_back(s->Id);
    // With shipsAnew false the ship rows stay and only missing ones are added. The commander ship
    // rows below are kept in both cases.
    CreateBuilding(C_ActionType::SHIPS, player.ships.size(), ids, shipsAnew);
    std::vector<kv::Node*> rows = rowsOf(C_ActionType::COMMANDER_SHIPS);
    for (const auto& record : player.comShips) {
        CreateComShipElement* element = nullptr;
        for (kv::Node* row : rows)
            if (auto* r = row->behaviour<CreateComShipElement>(); r && r->id == record->Id) element = r;
        // The cast gives null when no row could be made or when the template carries another kind
        // of row; the ship is then left out.
        if (!element)
            element = dynamic_cast<CreateComShipElement*>(
                makeRow(kComShipTemplate, C_ActionType::COMMANDER_SHIPS, record->Id));
        if (!element) continue;
        element->comShip = record;
        // Commander ships come after the ships, in their order.
        element->node().setAsLastSibling();
        element->SetElement();
    }
    // CreateBuilding sized the container for the ships alone, so this has to come after it.
    SetContainerSize(static_cast<int>(player.ships.size() + player.comShips.size()));
}

void ActionViewController::SetContainerSize(int childNum)
{
    // The grid gets the same height and spacing as the sum below, so the rows fill the container
    // exactly.
    if (kv::OneColumnGrid* grid = mainContainer->grid()) {
        grid->cellSize = {0, static_cast<float>(elementHeight)};
        grid->spacing = static_cast<float>(elementSpacing);
    }
    // Spacing lies only between rows: 3 rows of 100 with 10 between them need 10 * 2 + 3 * 100 =
    // 320. Zero rows are handled apart, as the sum would give -10.
    float height = childNum > 0 ? static_cast<float>(elementSpacing * (childNum - 1) + childNum * elementHeight) : 0;
    if (auto* resizer = mainContainer->behaviour<ContainerResizer>())
        resizer->resizeContainer(height);
    else
        mainContainer->setSize({mainContainer->size().x, height});
}

// Planets, attacks and the header.

void ActionViewController::OnPlanetsInfo(const kv::JsonValue& response)
{
    if (!node().shown() || !PlayerManager::instance) return;
    PlayerManager::instance->takePlanets(response);
    // currentPlanet is taken again from the list just read, or the header would show the old
    // stocks. The list may have become shorter, so the index can be out of range now.
    if (!takeChosenPlanet()) {
        leaveForMissingPlanet();
        return;
    }
    header.showStocks(currentPlanet);
    header.colourBars(currentPlanet);
}

void ActionViewController::OnAttackInfo(const kv::JsonValue& response)
{
    if (!node().shown() || !PlayerManager::instance) return;
    PlayerManager::instance->attacksNumber = static_cast<int>(response.count());
    PlanetHeader::showBackground();
}

void ActionViewController::openHelp()
{
    helpWindow->setActive(true);
    std::string actionType = GameManager::instance ? GameManager::instance->actionType : "";
    // The text is chosen at each opening, so one window serves whichever list is shown.
    if (auto* changer = helpWindow->behaviour<Generic_TextChange>()) changer->changeText(ItemHelp::list(actionType));
}

void ActionViewController::OnBackButtonClick()
{
    // This is also called when the shell leaves the upgrade screen, and a hidden view must not
    // change the one on display.
    if (!node().shown()) return;
    // The list goes back to its top and shrinks to nothing, so the next one does not open scrolled
    // down.
    mainContainer->setAnchoredPosition({mainContainer->anchoredPosition().x, 0});
    SetContainerSize(0);
    if (GameManager* shell = GameManager::instance) shell->ChangeView(shell->CurrentView, shell->planetView);
}
