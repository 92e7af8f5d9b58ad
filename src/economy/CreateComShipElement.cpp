/*
 * Runs one commander ship row: it fills the row from the ship's record and turns its buttons into
 * server orders. SetElement fixes the planet, then refreshes name, buttons and picture. Train and
 * upgrade first open a popup with two choices, the normal order and the one paid in credits, and
 * the chosen one sends the ship's id with the stored planet. Cancelling takes two requests, as the
 * queue must be fetched to find the process to cancel. Replies to orders go to the list, not to
 * the row.
 */
#include "economy/CreateComShipElement.h"

#include <spdlog/spdlog.h>

#include "api/NetworkManager.h"
#include "economy/ActionRowList.h"
#include "economy/ActionViewPopUp.h"
#include "economy/EconomyReplies.h"
#include "economy/ItemHelp.h"
#include "platform/Node.h"
#include "platform/Scene.h"
#include "shell/GameManager.h"
#include "shell/ItemField.h"
#include "shell/LanguageManager.h"
#include "shell/PlayerManager.h"
#include "shell/SoundManager.h"
#include "ui/Generic_TextChange.h"

// The list's handler for an order reply; nothing once the list is gone.
CallbackEventHandler CreateComShipElement::toList() const
{
    // Captures a weak reference to the list and not the row, so a reply still reaches the list
    // when the row that sent the order has been destroyed.
    return [list = m_list](const kv::JsonValue& response) {
        if (auto shown = list.lock()) shown->commanderShipOrdered(response);
    };
}

void CreateComShipElement::bindNodes()
{
    // SetComShipInfo and the picture handler use these pointers without testing them, so binding
    // has to come before the first fill.
    nameText = require<kv::Text>("Name");
    image = require<kv::Image>("Image");
    train = require("Train");
    upg = require("Upg");
    cancel = require("Cancel");
}

void CreateComShipElement::SetButtonsFunction()
{
    wire("Train", [this] { OnTrainClick(); });
    wire("Upg", [this] { OnUpgClick(1); });
    wire("Cancel", [this] { OnCancelClick(); });
    wire("getHelp", [this] { getHelp(); });
}

// The row is shown as it is made, before the view hands it its list: the planet is taken when the
// view first fills it.
void CreateComShipElement::onShow() { planetId.clear(); }

void CreateComShipElement::SetElement()
{
    // Taken once per showing: later refreshes keep the id, so the row's orders stay with the
    // planet it was first filled for. While the id is still empty, each fill tries again.
    if (planetId.empty()) planetId = currentPlanetId();
    SetParent();
    SetComShipInfo();
    SetBuildingImage();
}

void CreateComShipElement::SetComShipInfo()
{
    if (!comShip) return;
    nameText->setText(comShip->Name);
    // Training also covers repair: a built ship that is dead and not queued can be pressed, a
    // built living one cannot, and being in the queue blocks both cases.
    setPressable(train, (!comShip->IsBuilt || comShip->IsDead) && !comShip->InQueue);
    setPressable(upg, !comShip->UpgInProgress);
    setPressable(cancel, comShip->hasSomethingToCancel());
}

void CreateComShipElement::SetBuildingImage()
{
    NetworkManager* network = NetworkManager::instance;
    if (!comShip || !network || comShip->PicUrl == m_picture) return;
    // Remembers the address when the load is requested, so the repeated refreshes don't request
    // the same picture again.
    m_picture = comShip->PicUrl;
    // The texture arrives later, hence the whileAlive guard around `this`. A null or empty texture
    // leaves the present picture in place.
    network->loadImage(m_picture, whileAlive([this](std::shared_ptr<const kv::Texture> texture) {
                           if (texture && !texture->empty()) image->setTexture(std::move(texture));
                       }),
                       tasks());
}

std::string CreateComShipElement::trainText(const CommanderShip& s)
{
    // In pieces, each a text ID, so that a language can word the parts around the figures.
    return tr("Building will last ") + s.BuildTime + tr(" and cost you ") + s.BuildMetal + tr(" Metal, ") +
           s.BuildCrystal + tr(" Crystal and ") + s.BuildGas + tr(" Gas. Or you can instant buy it for ") +
           s.BuildCredits + tr(" Credits!");
}

std::string CreateComShipElement::repairText(const CommanderShip& s)
{
    return tr("Normal repair will last ") + s.RepairTime + tr(" and cost you ") + s.RepairMetal + tr(" Metal, ") +
           s.RepairCrystal + tr(" Crystal and ") + s.RepairGas + tr(" Gas. Or choose instant repair for ") +
           s.RepairCredits + tr(" Credits!");
}

std::string CreateComShipElement::upgradeText(const CommanderShip& s)
{
    // The word "seconds" is part of this text, whereas the build and repair texts put their time
    // in without a unit.
    return tr("Normal upgrade will last ") + s.UpgTime + tr(" seconds and cost you ") + s.UpgMetal + tr(" Metal, ") +
           s.UpgCrystal + tr(" Crystal and ") + s.UpgGas + tr(" Gas. Or choose buy instant upgrade for ") +
           s.UpgCredits + tr(" Credits!");
}

void CreateComShipElement::OnTrainClick()
{
    if (!comShip) return;
    auto popup = std::make_shared<ActionViewPopUp>(scene());
    // Both the build and the repair popup use this pair of handlers; only the labels and the
    // description differ.
    popup->SetButtonsCallbacks(whileAlive([this] { OnTrain(); }), whileAlive([this] { OnBuyTrain(); }));
    // Tested before IsDead, so a ship that isn't built gets the build offer whatever its IsDead
    // flag says.
    if (!comShip->IsBuilt) {
        popup->SetButtonsNames("Train", "Buy");
        popup->DescriptionText(trainText(*comShip));
    } else if (comShip->IsDead) {
        popup->SetButtonsNames("Repair", "Instant");
        popup->DescriptionText(repairText(*comShip));
    } else {
        return;  // a built, living ship has nothing to train
    }
    popup->Create();
}

void CreateComShipElement::OnTrain()
{
    // The same call orders a first build and a repair; the request doesn't say which.
    if (NetworkManager* network = NetworkManager::instance; network && comShip)
        network->TrainCommanderShip(PlayerManager::token(), comShip->Id, planetId, toList());
}

void CreateComShipElement::OnBuyTrain()
{
    if (NetworkManager* network = NetworkManager::instance; network && comShip)
        network->BuyCommanderShip(PlayerManager::token(), comShip->Id, planetId, toList());
}

// The button number is ignored, since the row has a single upgrade button.
void CreateComShipElement::OnUpgClick(int)
{
    if (!comShip) return;
    auto popup = std::make_shared<ActionViewPopUp>(scene());
    popup->SetButtonsCallbacks(whileAlive([this] { OnUp(); }), whileAlive([this] { OnUpBuy(); }));
    popup->SetButtonsNames("Upgrade", "Instant");
    popup->DescriptionText(upgradeText(*comShip));
    popup->Create();
}

void CreateComShipElement::OnUp()
{
    if (NetworkManager* network = NetworkManager::instance; network && comShip)
        network->StartCommanderShipUpgrade(PlayerManager::token(), comShip->Id, planetId, toList());
}

void CreateComShipElement::OnUpBuy()
{
    if (NetworkManager* network = NetworkManager::instance; network && comShip)
        network->BuyCommanderShipUpgrade(PlayerManager::token(), comShip->Id, planetId, toList());
}

void CreateComShipElement::OnCancelClick()
{
    if (SoundManager::instance) SoundManager::instance->beep();
    NetworkManager* network = NetworkManager::instance;
    if (!network || !comShip || !comShip->hasSomethingToCancel()) return;
    // InQueue decides which queue is asked: when set, the build queue is fetched, even if an
    // upgrade is also in progress. Otherwise whatever can be cancelled is taken to be an upgrade.
    bool upgradeRuns = !comShip->InQueue;
    // The choice is captured by value, so the cancel call matches the queue that was fetched even
    // if the ship's flags change before the reply.
    auto next = whileAlive([this, upgradeRuns](const kv::JsonValue& queue) { cancelFrom(queue, upgradeRuns); });
    if (upgradeRuns)
        network->GetCommanderShipUpgradeQueue(PlayerManager::token(), next);
    else
        network->GetCommanderShipQueue(PlayerManager::token(), next);
}

std::string CreateComShipElement::processIn(const kv::JsonValue& queue) const
{
    // Reads comShip without a test; the caller has to make sure it is set.
    return EconomyReplies::processOf(queue, "commander_ship_id", comShip->Id);
}

void CreateComShipElement::cancelFrom(const kv::JsonValue& queue, bool upgradeQueue)
{
    NetworkManager* network = NetworkManager::instance;
    // Checked again because this runs on a later reply, not within the click.
    if (!network || !comShip) return;
    std::string process = processIn(queue);
    if (process.empty()) {
        spdlog::info("Commander ship {} has nothing in its queue to cancel", comShip->Id);
        return;
    }
    // Cancelling names the process found in the queue, not the ship, and each queue has its own
    // cancel call.
    if (upgradeQueue)
        network->CancelCommanderShipUpgrade(PlayerManager::token(), process, toList());
    else
        network->CancelCommanderShip(PlayerManager::token(), process, toList());
}

void CreateComShipElement::getHelp()
{
    // Looks the help up by the row's id, so it doesn't need the ship's record. Without a text the
    // box stays as it is.
    auto text = ItemHelp::commanderShip(id);
    GameManager* shell = GameManager::instance;
    if (!text || !shell || !shell->dynamicBoxBoxView) return;
    shell->dynamicBoxBoxView->setActive(true);
    if (auto* changer = shell->dynamicBoxBoxView->behaviour<Generic_TextChange>()) changer->changeText(*text);
}
