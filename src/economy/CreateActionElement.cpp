#include "economy/CreateActionElement.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "economy/ActionViewController.h"
#include "economy/ChooseNumber_Parent.h"
#include "economy/ItemHelp.h"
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

std::string token() { return PlayerManager::instance ? PlayerManager::instance->SessionToken : std::string(); }

void beep()
{
    if (SoundManager::instance) SoundManager::instance->beep();
}

void message(const std::string& text, const std::string& type)
{
    if (GameManager::instance) GameManager::instance->EnableDynamicView(text, type);
}

// "success" is true (a JSON true, nothing else).
bool succeeded(const kv::JsonValue& response)
{
    return response.has("success") && response["success"].isBool() && response["success"].asBool();
}

// Runs `fn` on every record of `list` whose Id is `id`.
template <typename Record, typename Fn>
void forEachRecord(std::vector<std::shared_ptr<Record>>& list, int id, Fn fn)
{
    for (auto& record : list)
        if (record->Id == id) fn(*record);
}

// The last record of `list` whose Id is `id`; `kept` when there is none.
template <typename Record>
void lastWithId(const std::vector<std::shared_ptr<Record>>& list, int id, std::shared_ptr<Record>& kept)
{
    for (const auto& record : list)
        if (record->Id == id) kept = record;
}

}  // namespace

std::string CreateActionElement::rowName(const std::string& kind, int id) { return kind + "_" + std::to_string(id); }

void CreateActionElement::setItem(const std::string& kind, int itemId)
{
    id = itemId;
    node().setName(rowName(kind, itemId));
}

void CreateActionElement::onCreate()
{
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
    speedUpEvent = whileAlive([this] { RequestSpeedUp(); });
    if (GameManager::instance) rowKind = GameManager::instance->actionType;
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
    numBuyOptions = 1;
}

void CreateActionElement::update(double dt)
{
    if (platform().input.keyPressed("I")) {
        if (GameManager* shell = GameManager::instance) shell->totalHr = shell->totalMin = shell->totalSec = 0;
        callGetBuildingTime();
    }
    if (speedUpDelay > 0) speedUpDelay -= dt;
}

void CreateActionElement::onHide()
{
    cancelInvoke(m_refresh);
    m_refresh = 0;
}

CallbackEventHandler CreateActionElement::reply(void (CreateActionElement::*handler)(const kv::JsonValue&))
{
    return whileAlive([this, handler](const kv::JsonValue& response) { (this->*handler)(response); });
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
        colour.a = on ? 1.0f : kFaded;
        picture->setColor(colour);
    }
}

void CreateActionElement::setBuildColour(bool canOrder)
{
    if (!upg->image()) return;
    kv::Color colour = canOrder ? kWhite : kRed;
    colour.a = upg->image()->color().a;
    upg->image()->setColor(colour);
}

void CreateActionElement::countOrder(int delta)
{
    if (GameManager* shell = GameManager::instance)
        shell->numActionElemSendingRequest = std::max(0, shell->numActionElemSendingRequest + delta);
}

bool CreateActionElement::isThereAnyWork() const
{
    return GameManager::instance && GameManager::instance->numActionElemSendingRequest > 0;
}

std::string CreateActionElement::currentPlanetId() const
{
    return ActionViewController::instance ? ActionViewController::instance->currentPlanetId() : std::string();
}

std::string CreateActionElement::firstPlanetId() const
{
    return ActionViewController::instance ? ActionViewController::instance->firstPlanetId() : std::string();
}

std::string CreateActionElement::processType() const { return C_ActionType::processType(rowKind); }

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
    GameManager* shell = GameManager::instance;
    ActionViewController* view = ActionViewController::instance;
    if (!shell || !view || shell->CurrentView != shell->actionView) return;
    if (node().parent() != view->mainContainer) node().setParent(*view->mainContainer, false);
}

void CreateActionElement::setLevels(const std::string& first, const std::string& second)
{
    if (!m_levelLabel) {
        levelText->setText(first + second);
        return;
    }
    m_levelLabel->specialString = second;
    m_levelLabel->LocalizedIDs({first, second});
}

void CreateActionElement::refreshBuilding()
{
    if (dontShowButton || !building) return;
    nameText->setText(building->Name);
    std::string level = std::to_string(building->Level);
    setLevels(textId("Level "), level);
    if (building->InProgress) {
        show(upg2, false);
        show(upg3, false);
        show(speedUp, speedUpDelay <= 0);
        show(demolish, false);
    } else {
        if (!isThereAnyWork()) {
            show(upg, true);
            setBuildColour(building->CanUpgrade);
        }
        if (numBuyOptions == 3) {
            show(upg2, true);
            show(upg3, true);
        }
        show(speedUp, false);
        show(demolish, true);
    }
    show(cancel, true);
    setPressable(cancel, building->InProgress || !building->QueueId.empty());
    SetBuildingImage();
}

void CreateActionElement::refreshUpgrade()
{
    if (!upgrade) return;
    nameText->setText(upgrade->Name);
    std::string level = std::to_string(upgrade->Level);
    setLevels(textId("Level "), level);
    if (upgrade->InProgress) {
        show(upg2, false);
        show(upg3, false);
        show(speedUp, speedUpDelay <= 0);
        show(demolish, false);
    } else {
        if (numBuyOptions == 3) {
            show(upg, true);
            show(upg2, true);
            show(upg3, true);
        }
        show(speedUp, false);
        show(demolish, true);
        setPressable(demolish, false);
        if (!upgrade->CanUpgrade) setBuildColour(false);
    }
    show(cancel, true);
    setPressable(cancel, upgrade->InProgress || !upgrade->QueueId.empty());
    SetBuildingImage();
}

void CreateActionElement::refreshScience()
{
    if (!science) return;
    nameText->setText(science->Name);
    std::string level = std::to_string(science->Level);
    setLevels(textId("Level "), level);
    if (science->InProgress) {
        show(speedUp, true);
        show(demolish, false);
    } else {
        show(speedUp, false);
        if (!isThereAnyWork()) {
            show(upg, true);
            setBuildColour(science->CanUpgrade);
        }
        show(demolish, true);
        setPressable(demolish, false);
        if (!science->CanUpgrade) setBuildColour(false);
    }
    show(cancel, true);
    setPressable(cancel, science->InProgress || !science->QueueId.empty());
    SetBuildingImage();
}

void CreateActionElement::refreshShip()
{
    if (!ship) return;
    nameText->setText(ship->Name);
    std::string available = std::to_string(ship->Available);
    setLevels(textId("Available: "), " " + available);
    show(demolish, false);
    show(cancel, true);
    bool queued = !ship->QueueId.empty();
    if (queued) {
        show(upg, true);
        setBuildColour(true);
        show(upg2, false);
        show(upg3, false);
        show(speedUp, speedUpDelay <= 0);
    } else if (ship->CanConstruct) {
        show(upg, true);
        setBuildColour(true);
        setPressable(upg, true);
        show(speedUp, false);
    } else {
        show(upg, true);
        setBuildColour(false);
    }
    setPressable(cancel, queued);
    SetBuildingImage();
}

void CreateActionElement::refreshDefence()
{
    if (!defence) return;
    SetInProgressInfo();
    nameText->setText(defence->Name);
    std::string available = std::to_string(defence->Available);
    setLevels(textId("Level:"), " " + available);
    show(upg, true);
    show(demolish, false);
    show(cancel, true);
    setPressable(cancel, defence->InProgress || !defence->QueueId.empty());
    if (defence->InProgress) {
        setBuildColour(true);
        show(speedUp, true);
    } else {
        show(speedUp, false);
    }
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
    if (image->sprite() != picture) image->setSprite(picture);
}

// Orders.

void CreateActionElement::OnUpgClick(int num)
{
    beep();
    for (kv::Node* button : scene().findInGroup(kBuildGroup)) button->setActive(false);
    NetworkManager* network = NetworkManager::instance;
    GameManager* shell = GameManager::instance;
    if (!network || !shell) return;
    NetworkManager& n = *network;
    if (rowKind == C_ActionType::BUILDINGS && building) {
        countOrder(1);
        dontShowButton = true;
        n.ConstructBuilding(token(), n.gameId, n.server, currentPlanetId(), building->Id, num,
                            reply(&CreateActionElement::OnUpgCallback));
    } else if (rowKind == C_ActionType::SCIENCES && science) {
        countOrder(1);
        dontShowButton = true;
        n.UpgradeSciences(token(), n.gameId, n.server, science->Id, firstPlanetId(),
                          reply(&CreateActionElement::OnScienceUpgradeResponse));
    } else if (rowKind == C_ActionType::UPGRADES && upgrade) {
        countOrder(1);
        dontShowButton = true;
        n.UpgradeShip(token(), n.gameId, n.server, upgrade->Id, firstPlanetId(),
                      reply(&CreateActionElement::OnShipUpgradeResponse));
    } else if (rowKind == C_ActionType::SHIPS && ship) {
        countOrder(1);
        dontShowButton = true;
        shell->thingToBuild = std::to_string(ship->Id);
        shell->planetID = currentPlanetId();
        openChooser(ChooseNumber_Parent::ship);
    } else if (rowKind == C_ActionType::DEFENCES && defence) {
        countOrder(1);
        dontShowButton = true;
        shell->thingToBuild = std::to_string(defence->Id);
        shell->planetID = currentPlanetId();
        waitForResponse = true;
        if (!defence->isShield()) {
            openChooser(ChooseNumber_Parent::defence);
        } else if (defence->Available >= 1) {
            n.TrainDefence(token(), n.gameId, n.server, defence->Id, currentPlanetId(), 1,
                           reply(&CreateActionElement::OnDefenceTrainResponse));
        } else {
            // Nothing to order: the row does not stay waiting for a reply that never comes.
            orderAbandoned();
        }
    } else {
        spdlog::warn("Row '{}' has no item to order", node().name());
        show(upg, true);
    }
}

void CreateActionElement::openChooser(int buildType)
{
    if (ChooseNumber_Parent* chooser = ChooseNumber_Parent::instance)
        chooser->open(buildType, *this);
    else
        orderAbandoned();
}

void CreateActionElement::orderAbandoned()
{
    countOrder(-1);
    dontShowButton = false;
    waitForResponse = false;
    show(upg, true);
    SetElement();
}

bool CreateActionElement::orderReplied(const kv::JsonValue& response, bool showBuild)
{
    countOrder(-1);
    dontShowButton = false;
    show(upg, showBuild);
    if (showBuild && numBuyOptions == 3) {
        show(upg2, true);
        show(upg3, true);
    }
    if (!response.has("success")) {
        std::string text = response.has("message") ? ItemField::text(response["message"]) : "Unknown error.";
        message(text, "notEnoughResources");
        return false;
    }
    return succeeded(response);
}

void CreateActionElement::OnUpgCallback(const kv::JsonValue& response)
{
    if (!orderReplied(response, false)) return;
    message(textId("Success!"), "oneButtonError");
    kv::JsonValue process = response["process"];
    std::string processId = ItemField::text(process["id"]);
    int level = ItemField::integer(process["level"]);
    if (PlayerManager::instance)
        forEachRecord(PlayerManager::instance->buildings, id, [&](Building& b) {
            b.CanUpgrade = false;
            b.QueueId = processId;
            b.Level = level;
        });
    SetElement();
    if (ActionViewController::instance) ActionViewController::instance->pushedRefresh();
}

// Sciences and ship upgrades: the record is in progress at the level the reply gives.
template <typename Record>
void CreateActionElement::levelOrdered(const kv::JsonValue& response, std::vector<std::shared_ptr<Record>>& list)
{
    if (!orderReplied(response, true)) return;
    message(textId("Success!"), "oneButtonError");
    kv::JsonValue process = response["process"];
    std::string processId = ItemField::text(process["id"]);
    int level = ItemField::integer(process["level"]);
    forEachRecord(list, id, [&](Record& record) {
        record.InProgress = true;
        record.CanUpgrade = false;
        record.QueueId = processId;
        record.Level = level;
    });
    SetElement();
    // The order took resources: the header shows what is left.
    if (ActionViewController::instance) ActionViewController::instance->pushedRefresh();
}

void CreateActionElement::OnScienceUpgradeResponse(const kv::JsonValue& response)
{
    if (PlayerManager::instance) levelOrdered(response, PlayerManager::instance->sciences);
}

void CreateActionElement::OnShipUpgradeResponse(const kv::JsonValue& response)
{
    if (PlayerManager::instance) levelOrdered(response, PlayerManager::instance->upgrades);
}

void CreateActionElement::OnShipTrainResponse(const kv::JsonValue& response)
{
    if (!orderReplied(response, true)) return;
    message(textId("Success!"), "oneButtonError");
    std::string processId = ItemField::text(response["process"]["id"]);
    if (PlayerManager::instance)
        forEachRecord(PlayerManager::instance->ships, id, [&](Ship& s) { s.QueueId = processId; });
    SetElement();
    show(numBuyOptions == 3 ? upg3 : upg, true);
    if (ActionViewController::instance) ActionViewController::instance->pushedRefresh();
}

void CreateActionElement::OnDefenceTrainResponse(const kv::JsonValue& response)
{
    cancelInvoke(m_endWait);
    m_endWait = invoke(kDefenceWait, [this] { endWaitForResponse(); });
    ActionViewController* view = ActionViewController::instance;
    bool success = orderReplied(response, true);
    if (!response.has("success")) {
        if (view) view->pushedRefresh();
        return;
    }
    if (!success) return;
    std::string processId = ItemField::text(response["process"]["id"]);
    if (PlayerManager::instance)
        forEachRecord(PlayerManager::instance->defences, id, [&](Defence& d) {
            message(textId("Success!"), "oneButtonError");
            d.InProgress = true;
            d.QueueId = processId;
        });
    SetElement();
    show(upg, true);
    if (view) view->pushedRefresh();
}

// Cancelling and demolishing.

void CreateActionElement::confirmCancel()
{
    if (waitForResponse) return;
    if (GameManager::instance)
        GameManager::instance->EnableDynamicViewForObject(kCancelQuestion, "confirmCancelBuilding", &node());
}

void CreateActionElement::OnCancelClick()
{
    beep();
    for (kv::Node* button : {upg, upg2, upg3, speedUp}) show(button, false);
    NetworkManager* network = NetworkManager::instance;
    if (!network) return;
    NetworkManager& n = *network;
    auto done = reply(&CreateActionElement::OnCancelResponse);
    std::string process = queueId();
    if (rowKind == C_ActionType::BUILDINGS) n.CancelBuildingUpgrade(token(), n.gameId, n.server, process, done);
    if (rowKind == C_ActionType::SCIENCES) n.CancelSciences(token(), n.gameId, n.server, process, done);
    if (rowKind == C_ActionType::UPGRADES) n.CancelUpgrades(token(), n.gameId, n.server, process, done);
    if (rowKind == C_ActionType::SHIPS) n.CancelShipTraining(token(), n.gameId, n.server, process, done);
    if (rowKind == C_ActionType::DEFENCES) {
        waitForResponse = true;
        n.CancelDefenceTrain(token(), n.gameId, n.server, process, done);
    }
}

void CreateActionElement::OnCancelResponse(const kv::JsonValue& response)
{
    bool isDefence = rowKind == C_ActionType::DEFENCES;
    if (isDefence) {
        // Refused or not, the row takes orders again after the wait.
        cancelInvoke(m_endWait);
        m_endWait = invoke(kDefenceWait, [this] { endWaitForResponse(); });
    }
    if (!succeeded(response)) {
        spdlog::info("Something went wrong with cancel bulding upgrade");
        return;
    }
    PlayerManager* player = PlayerManager::instance;
    if (!player) return;
    if (rowKind == C_ActionType::BUILDINGS)
        forEachRecord(player->buildings, id, [](Building& b) {
            b.InProgress = false;
            b.CanUpgrade = true;
            b.QueueId.clear();
            b.Level = std::max(0, b.Level - 1);
            b.CanBeDemolished = b.Level != 0;
        });
    auto idle = [](auto& record) {
        record.InProgress = false;
        record.CanUpgrade = true;
        record.QueueId.clear();
    };
    if (rowKind == C_ActionType::SCIENCES) forEachRecord(player->sciences, id, idle);
    if (rowKind == C_ActionType::UPGRADES) forEachRecord(player->upgrades, id, idle);
    if (rowKind == C_ActionType::SHIPS)
        forEachRecord(player->ships, id, [](Ship& s) {
            s.QueueId.clear();
            s.CanConstruct = true;
        });
    if (isDefence)
        forEachRecord(player->defences, id, [](Defence& d) {
            d.QueueId.clear();
            d.CanConstruct = true;
            d.InProgress = false;
        });
    SetElement();
    // What the order took comes back: the header shows it.
    if (ActionViewController::instance) ActionViewController::instance->pushedRefresh();
}

void CreateActionElement::OnDemolishClick()
{
    beep();
    NetworkManager* network = NetworkManager::instance;
    if (!network || rowKind != C_ActionType::BUILDINGS || !building) return;
    network->DemolishBuilding(token(), network->gameId, network->server, building->Id, currentPlanetId(),
                              reply(&CreateActionElement::OnDemolishResponse));
}

void CreateActionElement::OnDemolishResponse(const kv::JsonValue& response)
{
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
    if (PlayerManager::instance)
        forEachRecord(PlayerManager::instance->buildings, id, [](Building& b) {
            b.Level = std::max(0, b.Level - 1);
            b.CanBeDemolished = b.Level != 0;
        });
    SetElement();
}

// The defence queue.

void CreateActionElement::SetInProgressInfo()
{
    NetworkManager* network = NetworkManager::instance;
    if (!network) return;
    network->GetQue(token(), network->gameId, network->server, currentPlanetId(),
                    reply(&CreateActionElement::onGetQueCallback));
}

void CreateActionElement::onGetQueCallback(const kv::JsonValue& response)
{
    if (!defence || !response.has("processes")) return;
    for (const kv::JsonValue& entry : response["processes"].elements()) {
        std::string item = entry.has("defence_id") ? entry["defence_id"].text() : "";
        defence->InProgress = false;
        if (item.empty() || waitForResponse) continue;
        kv::JsonValue parsed = entry["defence_id"];
        int itemId = 0;
        try {
            itemId = ItemField::integer(parsed);
        } catch (const kv::JsonReadError&) {
            continue;
        }
        if (itemId == defence->Id) {
            defence->InProgress = true;
            break;
        }
    }
    SetBuildingImage();
}

void CreateActionElement::endWaitForResponse()
{
    waitForResponse = false;
    SetInProgressInfo();
}

// Boost.

void CreateActionElement::OnSpeedUpClick()
{
    beep();
    NetworkManager* network = NetworkManager::instance;
    if (!network) return;
    network->SpeedUp(token(), network->gameId, network->server, queueId(), processType(), "0",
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
    speedUpEvent = whileAlive([this] { RequestSpeedUp(); });
    if (GameManager::instance) GameManager::instance->EnableDynamicView(text, "speedUp", speedUpEvent);
}

void CreateActionElement::RequestSpeedUp()
{
    NetworkManager* network = NetworkManager::instance;
    if (!network) return;
    network->SpeedUp(token(), network->gameId, network->server, queueId(), processType(), "1",
                     reply(&CreateActionElement::SpeedUpResponse));
}

void CreateActionElement::SpeedUpResponse(const kv::JsonValue& response)
{
    if (!succeeded(response)) {
        spdlog::info("Something went wrong with speed up building");
        message(textId("Something went wrong."), "oneButtonError");
        return;
    }
    speedUpDelay = kSpeedUpDelay;
    if (PlayerManager* player = PlayerManager::instance) {
        if (rowKind == C_ActionType::BUILDINGS)
            forEachRecord(player->buildings, id, [](Building& b) {
                b.InProgress = false;
                b.CanUpgrade = true;
            });
        if (rowKind == C_ActionType::UPGRADES)
            forEachRecord(player->upgrades, id, [](Upgrade& u) { u.InProgress = false; });
    }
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
    network->SpeedUp(token(), network->gameId, network->server, queueId(), processType(), "0",
                     reply(&CreateActionElement::GetTimeResponse));
}

void CreateActionElement::GetTimeResponse(const kv::JsonValue& response)
{
    if (!response.has("message")) return;
    auto time = RemainingTime::fromBoostMessage(response["message"].text());
    if (!time) return;
    if (ActionViewController::instance)
        ActionViewController::instance->addRemainingTime(time->hours, time->minutes, time->seconds);
    spdlog::info("The time is {} : {} : {}", time->hours, time->minutes, time->seconds);
}

// Help.

void CreateActionElement::getElementHelp()
{
    spdlog::info("Getting info on object id of {}", id);
    auto costs = [](const std::string& metal, const std::string& crystal, const std::string& gas) {
        return "\n\n" + tr("METAL: ") + metal + "\n" + tr("CRYSTAL: ") + crystal + "\n" + tr("GAS: ") + gas;
    };
    if (rowKind == C_ActionType::BUILDINGS) {
        if (auto text = ItemHelp::building(id)) showHelp(*text);
    } else if (rowKind == C_ActionType::SCIENCES && science) {
        if (auto text = ItemHelp::science(id))
            showHelp(*text + costs(science->metal, science->crystal, science->gas) + "\n" + tr("ENERGY: ") +
                     science->energy);
    } else if (rowKind == C_ActionType::SHIPS && ship) {
        if (auto text = ItemHelp::ship(id))
            showHelp(*text + costs(ship->metal, ship->crystal, ship->gas) + "\n" + tr("POPULATION: ") + ship->pop +
                     "\n\n" + tr("Time to build: ") + ship->timeToBuild);
    } else if (rowKind == C_ActionType::DEFENCES && defence) {
        if (auto text = ItemHelp::defence(id))
            showHelp(*text + costs(defence->metal, defence->crystal, defence->gas) + "\n" + tr("POPULATION: ") +
                     defence->pop + "\n\n" + tr("Time to build: ") + defence->timeToBuild);
    } else if (rowKind == C_ActionType::UPGRADES && upgrade) {
        if (auto text = ItemHelp::ship(id))
            showHelp(*text + costs(upgrade->metal, upgrade->crystal, upgrade->gas) + "\n" + tr("UPGRADE POINTS: ") +
                     upgrade->upgradePoints + "\n\n" + tr("Time to build: ") + upgrade->timeToBuild);
    }
}

void CreateActionElement::showHelp(const std::string& text)
{
    GameManager* shell = GameManager::instance;
    if (!shell || !shell->dynamicBoxBoxView) return;
    shell->dynamicBoxBoxView->setActive(true);
    if (auto* changer = shell->dynamicBoxBoxView->behaviour<Generic_TextChange>()) changer->changeText(text);
}
