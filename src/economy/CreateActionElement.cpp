/*
 * Runs one row of an economy list: shows its item and sends the orders of its buttons. While the
 * row is shown, SetElement repeats; it looks the record up in PlayerManager by id, and
 * ActionRowButtons decides from it which buttons appear. rowKind picks the record, the request and
 * the reply handler. An upgrade or training order raises a counter in GameManager that the rows
 * share; its reply, or giving the order up, lowers it. Replies to changes ask for the list again,
 * and confirmed ones also change the local record, so the row shows the result at once.
 */
#include "economy/CreateActionElement.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "economy/ActionRowButtons.h"
#include "economy/ActionRowList.h"
#include "economy/ChooseNumber_Parent.h"
#include "economy/EconomyListKind.h"
#include "economy/ItemHelp.h"
#include "economy/ItemRecordChanges.h"
#include "economy/RemainingTime.h"
#include "platform/InputState.h"
#include "platform/Node.h"
#include "platform/Platform.h"
#include "platform/Scene.h"
#include "shell/C_ActionType.h"
#include "shell/GameManager.h"
#include "shell/ItemField.h"
#include "shell/LanguageManager.h"
#include "shell/LocalizedText.h"
#include "shell/PlayerManager.h"
#include "shell/SoundManager.h"
#include "ui/Generic_TextChange.h"

namespace {

constexpr kv::Color kWhite{1, 1, 1, 1};
constexpr kv::Color kRed{1, 0, 0, 1};
constexpr float kFaded = 0.35f;

void message(const std::string& text, const std::string& type)
{
    if (GameManager::instance) GameManager::instance->EnableDynamicView(text, type);
}

// "success" is true (a JSON true, nothing else).
bool succeeded(const kv::JsonValue& response)
{
    // The type is tested before the value is read, so a "success" of 1 or the text "true" does not
    // count as success.
    return response.has("success") && response["success"].isBool() && response["success"].asBool();
}

// The last record of `list` whose Id is `id`; `kept` when there is none.
template <typename Record>
void lastWithId(const std::vector<std::shared_ptr<Record>>& list, int id, std::shared_ptr<Record>& kept)
{
    for (const auto& record : list)
        if (record->Id == id) kept = record;
}

}  // namespace

// The name identifies the item when the list makes its rows anew: shownRow and the quantity
// chooser find the new row by it. Kind "K" and id 7 give "K_7"; the same item has to get the same
// name each time.
std::string CreateActionElement::rowName(const std::string& kind, int id) { return kind + "_" + std::to_string(id); }

void CreateActionElement::setItem(const std::string& kind, int itemId)
{
    id = itemId;
    node().setName(rowName(kind, itemId));
}

void CreateActionElement::onCreate()
{
    // The present value is the default text, so a parameter that is left out keeps it. std::stoi
    // throws on text that does not begin with a number.
    amt1 = std::stoi(param("amt1", std::to_string(amt1)));
    amt2 = std::stoi(param("amt2", std::to_string(amt2)));
    amt3 = std::stoi(param("amt3", std::to_string(amt3)));
    numBuyOptions = std::stoi(param("numBuyOptions", std::to_string(numBuyOptions)));
    bindNodes();
    SetButtonsFunction();
}

void CreateActionElement::bindNodes()
{
    nameText = require<kv::Text>("Name");
    levelText = require<kv::Text>("Level");
    m_levelLabel = require("Level")->behaviour<LocalizedText>();
    image = require<kv::Image>("Image");
    upg = require("Upg");
    upg2 = require("Upg2");
    upg3 = require("Upg3");
    speedUp = require("SpeedUp");
    cancel = require("Cancel");
    demolish = require("Demolish");
    // OnUpgClick finds the first build button of the other rows through this group. Upg2 and Upg3
    // are not put in it.
    upg->addGroup(kBuildGroup);
}

void CreateActionElement::SetButtonsFunction()
{
    wire("Upg", [this] { OnUpgClick(amt1); });
    wire("Upg2", [this] { OnUpgClick(amt2); });
    wire("Upg3", [this] { OnUpgClick(amt3); });
    wire("SpeedUp", [this] { OnSpeedUpClick(); });
    wire("Cancel", [this] { confirmCancel(); });
    wire("Demolish", [this] { OnDemolishClick(); });
    wire("getElementHelp", [this] { getElementHelp(); });
}

void CreateActionElement::onShow()
{
    speedUpEvent = boostOfThisItem();
    // Kept in the row, because actionType is shared and changes when the player opens another
    // list; the row's records, requests and replies go by the kind it had when it was shown.
    if (GameManager::instance) rowKind = GameManager::instance->actionType;
    // A repeat still running from before is stopped first, otherwise two of them would refresh the
    // same row.
    cancelInvoke(m_refresh);
    m_refresh = invokeRepeating(0, kRefreshSeconds, [this] { SetElement(); });
}

void CreateActionElement::onStart()
{
    show(upg2, false);
    show(upg3, false);
    if (rowKind == C_ActionType::SHIPS) return;
    show(upg, true);
    if (rowKind == C_ActionType::DEFENCES) return;
    // Ship and defence rows have returned by now and keep the number from the parameter. With 1,
    // the reply handlers, which test for 3, do not bring Upg2 and Upg3 back for the other kinds.
    numBuyOptions = 1;
}

void CreateActionElement::update(double dt)
{
    if (platform().input.keyPressed("I")) {
        if (GameManager* shell = GameManager::instance) shell->totalHr = shell->totalMin = shell->totalSec = 0;
        callGetBuildingTime();
    }
    // May end slightly below zero, which does no harm: rowState asks only whether it is above
    // zero.
    if (speedUpDelay > 0) speedUpDelay -= dt;
}

void CreateActionElement::onHide()
{
    cancelInvoke(m_refresh);
    m_refresh = 0;
}

CallbackEventHandler CreateActionElement::reply(void (CreateActionElement::*handler)(const kv::JsonValue&))
{
    // For questions that change nothing on the server: an answer that comes after the row is gone
    // can simply be dropped.
    return whileAlive([this, handler](const kv::JsonValue& response) { (this->*handler)(response); });
}

CallbackEventHandler CreateActionElement::changeReply(void (CreateActionElement::*handler)(const kv::JsonValue&))
{
    // Shared by the two closures below. The inner one is skipped without a sign when the row is
    // gone, so the outer one needs this flag to know whether the row took the reply.
    auto handled = std::make_shared<bool>(false);
    auto inRow = whileAlive([this, handler, handled](const kv::JsonValue& response) {
        *handled = true;
        (this->*handler)(response);
    });
    // Holds the list and the name by value and not the row, as this part has to work after the row
    // is destroyed. The list is held weakly; if it is gone or not shown, there is nothing to
    // fetch.
    return [inRow, handled, list = m_list, row = node().name()](const kv::JsonValue& response) {
        inRow(response);
        if (*handled) return;
        auto shown = list.lock();
        if (!shown || !shown->shownContainer()) return;
        spdlog::info("{}: a change was answered after the row was made anew; the list is fetched again", row);
        shown->refreshList();
    };
}

void CreateActionElement::show(kv::Node* node, bool on)
{
    if (node) node->setActive(on);
}

// A button that cannot be pressed is drawn faded, so that the player sees it before trying.
void CreateActionElement::setPressable(kv::Node* node, bool on)
{
    if (!node || !node->button()) return;
    node->button()->setInteractable(on);
    if (kv::Image* picture = node->image()) {
        kv::Color colour = picture->color();
        // Fading touches only the alpha, so the white or red that setBuildColour gave the picture
        // stays.
        colour.a = on ? 1.0f : kFaded;
        picture->setColor(colour);
    }
}

void CreateActionElement::setBuildColour(bool canOrder)
{
    if (!upg->image()) return;
    kv::Color colour = canOrder ? kWhite : kRed;
    // The present alpha is carried over, or a change of colour would undo the fading of a button
    // that cannot be pressed.
    colour.a = upg->image()->color().a;
    upg->image()->setColor(colour);
}

void CreateActionElement::countOrder(int delta)
{
    // The floor of zero keeps an extra decrease from hiding a later order: at 0, a -1 leaves 0 and
    // the next +1 gives 1. Without it the count would go to -1 and back to 0, and isThereAnyWork
    // would miss the order.
    if (GameManager* shell = GameManager::instance)
        shell->numActionElemSendingRequest = std::max(0, shell->numActionElemSendingRequest + delta);
}

bool CreateActionElement::isThereAnyWork() const
{
    return GameManager::instance && GameManager::instance->numActionElemSendingRequest > 0;
}

std::string CreateActionElement::currentPlanetId() const
{
    auto list = m_list.lock();
    return list ? list->currentPlanetId() : std::string();
}

std::string CreateActionElement::firstPlanetId() const
{
    auto list = m_list.lock();
    return list ? list->firstPlanetId() : std::string();
}

const EconomyListKind* CreateActionElement::listKind() const { return EconomyListKind::find(rowKind); }

std::string CreateActionElement::processType() const
{
    const EconomyListKind* kind = listKind();
    return kind ? kind->processType : "";
}

void CreateActionElement::refreshList()
{
    if (auto list = m_list.lock()) list->refreshList();
}

// The kind is tested together with its record, so a row whose record has not been found yet gives
// an empty id instead of reading through a null pointer.
std::string CreateActionElement::queueId() const
{
    if (rowKind == C_ActionType::BUILDINGS && building) return building->QueueId;
    if (rowKind == C_ActionType::SCIENCES && science) return science->QueueId;
    if (rowKind == C_ActionType::UPGRADES && upgrade) return upgrade->QueueId;
    if (rowKind == C_ActionType::SHIPS && ship) return ship->QueueId;
    if (rowKind == C_ActionType::DEFENCES && defence) return defence->QueueId;
    return "";
}

// Refresh.

void CreateActionElement::lookUpRecord()
{
    // When the list holds no record with this id, the pointer stays as it was, so the row goes on
    // showing its last known item while a list is being replaced. The refresh methods return early
    // as long as there is none.
    const PlayerManager* player = PlayerManager::instance;
    if (!player) return;
    if (rowKind == C_ActionType::BUILDINGS) lastWithId(player->buildings, id, building);
    if (rowKind == C_ActionType::SCIENCES) lastWithId(player->sciences, id, science);
    if (rowKind == C_ActionType::UPGRADES) lastWithId(player->upgrades, id, upgrade);
    if (rowKind == C_ActionType::SHIPS) lastWithId(player->ships, id, ship);
    if (rowKind == C_ActionType::DEFENCES) lastWithId(player->defences, id, defence);
}

void CreateActionElement::SetElement()
{
    lookUpRecord();
    SetParent();
    if (rowKind == C_ActionType::BUILDINGS) refreshBuilding();
    if (rowKind == C_ActionType::UPGRADES) refreshUpgrade();
    if (rowKind == C_ActionType::SCIENCES) refreshScience();
    if (rowKind == C_ActionType::SHIPS) refreshShip();
    if (rowKind == C_ActionType::DEFENCES) refreshDefence();
}

void CreateActionElement::SetParent()
{
    auto list = m_list.lock();
    kv::Node* container = list ? list->shownContainer() : nullptr;
    // This runs with each refresh, so a row that already sits under the shown container is left
    // where it is.
    if (container && node().parent() != container) node().setParent(*container, false);
}

void CreateActionElement::setLevels(const std::string& first, const std::string& second)
{
    // Without a LocalizedText on the node the two pieces are joined as they stand, "Level " and
    // "3" to "Level 3". With one they are handed over apart, so that the wording can be treated as
    // a text id of its own.
    if (!m_levelLabel) {
        levelText->setText(first + second);
        return;
    }
    m_levelLabel->specialString = second;
    m_levelLabel->LocalizedIDs({first, second});
}

ActionRowButtons::Row CreateActionElement::rowState() const
{
    return {isThereAnyWork(), speedUpDelay > 0, numBuyOptions};
}

void CreateActionElement::apply(const ActionRowButtons& buttons)
{
    // An unset value is not the same as false: it leaves the button in its present state.
    auto set = [](kv::Node* button, std::optional<bool> on) {
        if (on) show(button, *on);
    };
    set(upg, buttons.build);
    set(upg2, buttons.build2);
    set(upg3, buttons.build3);
    set(speedUp, buttons.boost);
    set(demolish, buttons.demolish);
    set(cancel, buttons.cancel);
    if (buttons.buildWhite) setBuildColour(*buttons.buildWhite);
    if (buttons.buildPressable) setPressable(upg, *buttons.buildPressable);
    if (buttons.demolishPressable) setPressable(demolish, *buttons.demolishPressable);
    if (buttons.cancelPressable) setPressable(cancel, *buttons.cancelPressable);
}

void CreateActionElement::refreshBuilding()
{
    // While a building order is unanswered the row is not refreshed, so the buttons keep the state
    // OnUpgClick left. The other kinds do go on refreshing; for them the pending order reaches
    // ActionRowButtons through rowState.
    if (dontShowButton || !building) return;
    nameText->setText(building->Name);
    setLevels(textId("Level "), std::to_string(building->Level));
    apply(ActionRowButtons::building(*building, rowState()));
    SetBuildingImage();
}

void CreateActionElement::refreshUpgrade()
{
    if (!upgrade) return;
    nameText->setText(upgrade->Name);
    setLevels(textId("Level "), std::to_string(upgrade->Level));
    apply(ActionRowButtons::upgrade(*upgrade, rowState()));
    SetBuildingImage();
}

void CreateActionElement::refreshScience()
{
    if (!science) return;
    nameText->setText(science->Name);
    setLevels(textId("Level "), std::to_string(science->Level));
    apply(ActionRowButtons::science(*science, rowState()));
    SetBuildingImage();
}

void CreateActionElement::refreshShip()
{
    if (!ship) return;
    nameText->setText(ship->Name);
    setLevels(textId("Available: "), " " + std::to_string(ship->Available));
    apply(ActionRowButtons::ship(*ship, rowState()));
    SetBuildingImage();
}

void CreateActionElement::refreshDefence()
{
    if (!defence) return;
    SetInProgressInfo();
    nameText->setText(defence->Name);
    setLevels(textId("Level:"), " " + std::to_string(defence->Available));
    apply(ActionRowButtons::defence(*defence, rowState()));
    SetBuildingImage();
}

void CreateActionElement::SetBuildingImage()
{
    if (rowKind == C_ActionType::BUILDINGS && building) SetImage(building->PicUrl);
    if (rowKind == C_ActionType::SCIENCES && science) SetImage(science->PicUrl);
    if (rowKind == C_ActionType::UPGRADES && upgrade) SetImage(upgrade->PicUrl);
    if (rowKind == C_ActionType::SHIPS && ship) SetImage(ship->PicUrl);
    if (rowKind == C_ActionType::DEFENCES && defence) SetImage(defence->PicUrl);
}

void CreateActionElement::SetImage(const std::string& picture)
{
    // The refresh repeats, so the sprite is set only when the picture has really changed.
    if (image->sprite() != picture) image->setSprite(picture);
}

// Orders.

void CreateActionElement::OnUpgClick(int num)
{
    SoundManager::playBeep();
    // Hides the first build button of the rows throughout the scene, not just this one, so that a
    // second order is not started from them at the same moment.
    for (kv::Node* button : scene().findInGroup(kBuildGroup)) button->setActive(false);
    NetworkManager* network = NetworkManager::instance;
    GameManager* shell = GameManager::instance;
    if (!network || !shell) return;
    NetworkManager& n = *network;
    const EconomyListKind* kind = listKind();
    // Orders sent straight from the row, each with its reply.
    struct Direct {
        bool hasRecord;
        void (CreateActionElement::*replied)(const kv::JsonValue&);
    };
    // The last case also takes in ships and defences. lookUpRecord fills `upgrade` only while the
    // row is an upgrade row, so hasRecord is false for a ship or defence row and it goes on to its
    // own branch below.
    Direct direct =
        rowKind == C_ActionType::BUILDINGS  ? Direct{building != nullptr, &CreateActionElement::OnUpgCallback}
        : rowKind == C_ActionType::SCIENCES ? Direct{science != nullptr, &CreateActionElement::OnScienceUpgradeResponse}
                                            : Direct{upgrade != nullptr, &CreateActionElement::OnShipUpgradeResponse};
    if (kind && kind->order && direct.hasRecord) {
        // Counted and flagged before the order goes out, because the reply undoes both; set
        // afterwards, they would stay behind if the reply came during the call.
        countOrder(1);
        dontShowButton = true;
        std::string planet = kind->onFirstPlanet ? firstPlanetId() : currentPlanetId();
        kind->order(n, PlayerManager::token(), id, planet, num, changeReply(direct.replied));
    } else if (rowKind == C_ActionType::SHIPS && ship) {
        countOrder(1);
        dontShowButton = true;
        // The chooser takes the item and the planet from here and not from the row, so both are
        // set before it opens. Id 12 is stored as "12" and parsed back when the order is sent.
        shell->thingToBuild = std::to_string(ship->Id);
        shell->planetID = currentPlanetId();
        openChooser(ChooseNumber_Parent::ship);
    } else if (rowKind == C_ActionType::DEFENCES && defence) {
        countOrder(1);
        dontShowButton = true;
        shell->thingToBuild = std::to_string(defence->Id);
        shell->planetID = currentPlanetId();
        // Until this is cleared, confirmCancel asks nothing and onGetQueCallback does not mark the
        // item as in progress. It ends kDefenceWait after the reply, or at once when the order is
        // given up.
        waitForResponse = true;
        if (!defence->isShield()) {
            // A shield is ordered singly, without asking for a count, and only with Available at 1
            // or more.
            openChooser(ChooseNumber_Parent::defence);
        } else if (defence->Available >= 1) {
            n.TrainDefence(PlayerManager::token(), n.gameId, n.server, defence->Id, currentPlanetId(), 1,
                           changeReply(&CreateActionElement::OnDefenceTrainResponse));
        } else {
            // Nothing to order: the row does not stay waiting for a reply that never comes.
            orderAbandoned();
        }
    } else {
        spdlog::warn("Row '{}' has no item to order", node().name());
        show(upg, true);
    }
}

// Without a chooser nobody would send the order or report it as given up, so the row takes it back
// itself.
void CreateActionElement::openChooser(int buildType)
{
    if (ChooseNumber_Parent* chooser = ChooseNumber_Parent::instance)
        chooser->open(buildType, *this);
    else
        orderAbandoned();
}

// Takes back what OnUpgClick set up, so it is to be called once for an order that was counted but
// not sent; a second call would take another row's order off the count. The flags are cleared
// before SetElement, which then has the last word on the buttons.
void CreateActionElement::orderAbandoned()
{
    countOrder(-1);
    dontShowButton = false;
    waitForResponse = false;
    show(upg, true);
    SetElement();
}

// The common part of the order replies: takes the order off the count and returns true only for a
// confirmed one, so the callers touch the record after a true. showBuild is false for buildings,
// whose button waits for the next refresh to decide.
bool CreateActionElement::orderReplied(const kv::JsonValue& response, bool showBuild)
{
    // Whatever the answer, the server's list decides what every row shows next.
    refreshList();
    countOrder(-1);
    dontShowButton = false;
    show(upg, showBuild);
    if (showBuild && numBuyOptions == 3) {
        show(upg2, true);
        show(upg3, true);
    }
    // A reply with no "success" at all is a refusal that brings its own text, or "Unknown error."
    // when it has no message. If the key is there, its value alone decides.
    if (!response.has("success")) {
        std::string text = response.has("message") ? ItemField::text(response["message"]) : "Unknown error.";
        message(text, "notEnoughResources");
        return false;
    }
    return succeeded(response);
}

void CreateActionElement::OnUpgCallback(const kv::JsonValue& response) { levelOrdered(response, false); }

// The record runs the reply's process, at the level it gives.
void CreateActionElement::levelOrdered(const kv::JsonValue& response, bool showBuild)
{
    if (!orderReplied(response, showBuild)) return;
    message(textId("Success!"), "oneButtonError");
    kv::JsonValue process = response["process"];
    std::string processId = ItemField::text(process["id"]);
    int level = ItemField::integer(process["level"]);
    // The record is changed from the reply, so SetElement can show the running process without
    // waiting for the list requested in orderReplied.
    if (PlayerManager::instance) ItemRecordChanges::ordered(*PlayerManager::instance, rowKind, id, processId, level);
    SetElement();
}

void CreateActionElement::OnScienceUpgradeResponse(const kv::JsonValue& response) { levelOrdered(response, true); }

void CreateActionElement::OnShipUpgradeResponse(const kv::JsonValue& response) { levelOrdered(response, true); }

void CreateActionElement::OnShipTrainResponse(const kv::JsonValue& response)
{
    if (!orderReplied(response, true)) return;
    message(textId("Success!"), "oneButtonError");
    std::string processId = ItemField::text(response["process"]["id"]);
    // Training has no level, so 0 is passed in its place.
    if (PlayerManager::instance) ItemRecordChanges::ordered(*PlayerManager::instance, rowKind, id, processId, 0);
    SetElement();
    // Comes after SetElement on purpose: one build button is shown whatever the refresh decided,
    // Upg3 when the row has three buy options and Upg otherwise.
    show(numBuyOptions == 3 ? upg3 : upg, true);
}

void CreateActionElement::OnDefenceTrainResponse(const kv::JsonValue& response)
{
    // Set before the refusal check below, since a refused order has to end the wait too.
    // Cancelling the earlier timer makes the wait run from the latest reply.
    cancelInvoke(m_endWait);
    m_endWait = invoke(kDefenceWait, [this] { endWaitForResponse(); });
    if (!orderReplied(response, true)) return;
    std::string processId = ItemField::text(response["process"]["id"]);
    // The message depends on the result: it is shown only if `ordered` returns more than 0.
    if (PlayerManager::instance && ItemRecordChanges::ordered(*PlayerManager::instance, rowKind, id, processId, 0) > 0)
        message(textId("Success!"), "oneButtonError");
    SetElement();
    show(upg, true);
}

// Cancelling and demolishing.

void CreateActionElement::confirmCancel()
{
    // The flag is set only for defence rows, so the other kinds get past this line.
    if (waitForResponse) return;
    if (GameManager::instance)
        GameManager::instance->EnableDynamicViewForObject(kCancelQuestion, "confirmCancelBuilding", &node());
}

void CreateActionElement::OnCancelClick()
{
    SoundManager::playBeep();
    for (kv::Node* button : {upg, upg2, upg3, speedUp}) show(button, false);
    NetworkManager* network = NetworkManager::instance;
    if (!network) return;
    NetworkManager& n = *network;
    const EconomyListKind* kind = listKind();
    if (!kind) return;
    // A defence row takes no orders until its cancel is answered and the wait is over.
    if (rowKind == C_ActionType::DEFENCES) waitForResponse = true;
    (n.*kind->cancel)(PlayerManager::token(), n.gameId, n.server, queueId(),
                      changeReply(&CreateActionElement::OnCancelResponse));
}

void CreateActionElement::OnCancelResponse(const kv::JsonValue& response)
{
    bool isDefence = rowKind == C_ActionType::DEFENCES;
    if (isDefence) {
        // Refused or not, the row takes orders again after the wait.
        cancelInvoke(m_endWait);
        m_endWait = invoke(kDefenceWait, [this] { endWaitForResponse(); });
    }
    refreshList();
    // A refused cancel leaves the local record alone; the list requested above then shows how
    // things stand.
    if (!succeeded(response)) {
        spdlog::info("Something went wrong with cancel bulding upgrade");
        return;
    }
    PlayerManager* player = PlayerManager::instance;
    if (!player) return;
    ItemRecordChanges::cancelled(*player, rowKind, id);
    SetElement();
}

void CreateActionElement::OnDemolishClick()
{
    SoundManager::playBeep();
    NetworkManager* network = NetworkManager::instance;
    if (!network || rowKind != C_ActionType::BUILDINGS || !building) return;
    network->DemolishBuilding(PlayerManager::token(), network->gameId, network->server, building->Id, currentPlanetId(),
                              changeReply(&CreateActionElement::OnDemolishResponse));
}

void CreateActionElement::OnDemolishResponse(const kv::JsonValue& response)
{
    refreshList();
    show(upg, true);
    if (numBuyOptions == 3) {
        show(upg2, true);
        show(upg3, true);
    }
    // A refusal carries "error"; a malformed request says "success": false. Neither lowers a level.
    if (response.has("error") || (response.has("success") && !succeeded(response))) {
        spdlog::info("Something went wrong with demolishing building");
        return;
    }
    // A reply with neither "error" nor "success" gets here as well and counts as done.
    if (PlayerManager::instance) ItemRecordChanges::demolished(*PlayerManager::instance, id);
    SetElement();
}

// The defence queue.

void CreateActionElement::SetInProgressInfo()
{
    // The list asks once for all its rows and hands each the reply (onGetQueCallback).
    if (auto list = m_list.lock()) list->askQueue();
}

void CreateActionElement::onGetQueCallback(const kv::JsonValue& response)
{
    if (!defence || !response.has("processes")) return;
    for (const kv::JsonValue& entry : response["processes"].elements()) {
        std::string item = entry.has("defence_id") ? entry["defence_id"].text() : "";
        // Cleared for each entry and set again only by a match. While the row waits for an order
        // or a cancel, entries are passed over and the flag stays false.
        defence->InProgress = false;
        if (item.empty() || waitForResponse) continue;
        kv::JsonValue parsed = entry["defence_id"];
        int itemId = 0;
        try {
            itemId = ItemField::integer(parsed);
        } catch (const kv::JsonReadError&) {
            // An id that cannot be read as an integer skips its entry only; the rest of the queue
            // is still searched.
            continue;
        }
        if (itemId == defence->Id) {
            defence->InProgress = true;
            // Has to stop here, because the next entry would clear the flag again. With ids 4, 7
            // and 9 in the queue and item 7, the second entry sets it and the third is not looked
            // at.
            break;
        }
    }
    SetBuildingImage();
}

void CreateActionElement::endWaitForResponse()
{
    // Cleared before the queue is asked for, as onGetQueCallback ignores matching entries while it
    // is set.
    waitForResponse = false;
    SetInProgressInfo();
}

// Boost.

void CreateActionElement::OnSpeedUpClick()
{
    SoundManager::playBeep();
    NetworkManager* network = NetworkManager::instance;
    if (!network) return;
    // "0" only asks: the answer's message becomes the question put to the player, and
    // RequestSpeedUp sends "1" after a yes. Nothing has changed yet, so the plain reply is enough.
    network->SpeedUp(PlayerManager::token(), network->gameId, network->server, queueId(), processType(), "0",
                     reply(&CreateActionElement::SpeedUpConfirmResponse));
}

void CreateActionElement::SpeedUpConfirmResponse(const kv::JsonValue& response)
{
    std::string text = response.has("message") ? ItemField::text(response["message"]) : "";
    // A refused question is no question: one button, no way to say yes to it.
    if (response.has("success") && !succeeded(response)) {
        message(text.empty() ? textId("Something went wrong.") : text, "oneButtonError");
        return;
    }
    speedUpEvent = boostOfThisItem();
    if (GameManager::instance) GameManager::instance->EnableDynamicView(text, "speedUp", speedUpEvent);
}

// The list may make its rows anew while the question waits: "Yes" boosts the item through the row
// that shows it then, and does nothing once the list is left.
std::function<void()> CreateActionElement::boostOfThisItem() const
{
    return [list = m_list, name = node().name()] {
        if (CreateActionElement* row = shownRow(list, name)) row->RequestSpeedUp();
    };
}

CreateActionElement* CreateActionElement::shownRow(const std::weak_ptr<ActionRowList>& list, const std::string& name)
{
    auto shown = list.lock();
    kv::Node* container = shown ? shown->shownContainer() : nullptr;
    if (!container) return nullptr;
    for (const auto& child : container->children()) {
        auto* row = child->behaviour<CreateActionElement>();
        // Rows that are queued for destruction can still be children under the same name as their
        // replacement, so the name alone does not settle which row is meant.
        if (row && !child->destroyQueued() && child->name() == name && row->alive()) return row;
    }
    return nullptr;
}

void CreateActionElement::RequestSpeedUp()
{
    NetworkManager* network = NetworkManager::instance;
    if (!network) return;
    // This one changes the item, so it uses changeReply: if the row is replaced before the answer
    // comes, the list is still fetched again.
    network->SpeedUp(PlayerManager::token(), network->gameId, network->server, queueId(), processType(), "1",
                     changeReply(&CreateActionElement::SpeedUpResponse));
}

void CreateActionElement::SpeedUpResponse(const kv::JsonValue& response)
{
    refreshList();
    if (!succeeded(response)) {
        spdlog::info("Something went wrong with speed up building");
        message(textId("Something went wrong."), "oneButtonError");
        return;
    }
    // Set before SetElement, because rowState passes it on as a running delay. The boost button is
    // hidden after the refresh, which could otherwise have shown it again.
    speedUpDelay = kSpeedUpDelay;
    if (PlayerManager::instance) ItemRecordChanges::boosted(*PlayerManager::instance, rowKind, id);
    SetElement();
    show(speedUp, false);
    message(response.has("message") ? ItemField::text(response["message"]) : "", "");
}

// Remaining time.

void CreateActionElement::callGetBuildingTime()
{
    if (GameManager* shell = GameManager::instance) shell->totalHr = shell->totalMin = shell->totalSec = 0;
    NetworkManager* network = NetworkManager::instance;
    if (!network || processType().empty()) return;
    // The remaining time is read out of the message that the boost question returns; with "0"
    // nothing is boosted. A kind that is not known has no process type and has already returned.
    network->SpeedUp(PlayerManager::token(), network->gameId, network->server, queueId(), processType(), "0",
                     reply(&CreateActionElement::GetTimeResponse));
}

void CreateActionElement::GetTimeResponse(const kv::JsonValue& response)
{
    if (!response.has("message")) return;
    // A message in which no time is found adds nothing to the display.
    auto time = RemainingTime::fromBoostMessage(response["message"].text());
    if (!time) return;
    if (auto list = m_list.lock()) list->addRemainingTime(time->hours, time->minutes, time->seconds);
    spdlog::info("The time is {} : {} : {}", time->hours, time->minutes, time->seconds);
}

// Help.

void CreateActionElement::getElementHelp()
{
    spdlog::info("Getting info on object id of {}", id);
    std::optional<std::string> text;
    // Building help needs only the id. The other kinds show costs from their record, so without
    // one there is no text and the help box stays closed.
    if (rowKind == C_ActionType::BUILDINGS) text = ItemHelp::building(id);
    if (rowKind == C_ActionType::SCIENCES && science) text = ItemHelp::withCosts(*science);
    if (rowKind == C_ActionType::SHIPS && ship) text = ItemHelp::withCosts(*ship);
    if (rowKind == C_ActionType::DEFENCES && defence) text = ItemHelp::withCosts(*defence);
    if (rowKind == C_ActionType::UPGRADES && upgrade) text = ItemHelp::withCosts(*upgrade);
    if (text) showHelp(*text);
}

void CreateActionElement::showHelp(const std::string& text)
{
    GameManager* shell = GameManager::instance;
    if (!shell || !shell->dynamicBoxBoxView) return;
    shell->dynamicBoxBoxView->setActive(true);
    // A box without a Generic_TextChange still opens, with the text it had.
    if (auto* changer = shell->dynamicBoxBoxView->behaviour<Generic_TextChange>()) changer->changeText(text);
}
