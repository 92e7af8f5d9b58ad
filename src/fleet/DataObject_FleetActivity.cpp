/*
 * Shows one fleet as a row and sends the recall and details requests of its two buttons. onCreate
 * has to run before fill, which writes through the text pointers bound there; fill also stores the
 * id that both requests send. The replies go to static handlers through lambdas that capture
 * nothing, so they do not depend on the row. A recall answer ends in a GameManager view, a details
 * answer in the InfoBox.
 */
#include "fleet/DataObject_FleetActivity.h"

#include <spdlog/spdlog.h>

#include "api/NetworkManager.h"
#include "fleet/InfoBox.h"
#include "platform/Node.h"
#include "platform/Text.h"
#include "shell/GameManager.h"
#include "shell/LanguageManager.h"
#include "shell/PlayerManager.h"

namespace {

// text-ids: begin
// By the order of FleetReplies::kCargo.
constexpr const char* kCargoCaptions[] = {"Metal: ", "Crystal: ", "Gas: ", "Scrap: ", "Cargo: "};
// text-ids: end

}  // namespace

void DataObject_FleetActivity::onCreate()
{
    textMissionType = require<kv::Text>("MissionType");
    textTime1 = require<kv::Text>("Time1");
    textTime2 = require<kv::Text>("Time2");
    textFrom = require<kv::Text>("From");
    textTo = require<kv::Text>("To");
    wire("Recall", [this] { recallFleet(); });
    wire("Details", [this] { fleetInfo(); });
}

// Also runs on a row kept from the previous reply, so it has to overwrite every text it shows; a
// field skipped here would keep its old value.
void DataObject_FleetActivity::fill(const FleetReplies::Row& fleet)
{
    id = static_cast<int>(fleet.id);
    node().setName("Fleet_" + std::to_string(fleet.id));
    missionType = fleet.mission;
    textMissionType->setText(missionType);
    textFrom->setText(tr("From: ") + fleet.from);
    textTo->setText(tr("To: ") + fleet.to);
    textTime1->setText(tr("Arrive: ") + fleet.arrive);
    textTime2->setText(tr("Return: ") + fleet.back);
}

void DataObject_FleetActivity::recallFleet()
{
    NetworkManager* network = NetworkManager::instance;
    // The request needs the player's session token as well as the connection, so without either
    // manager the button does nothing.
    if (!network || !PlayerManager::instance) return;
    network->recallFleet(PlayerManager::instance->SessionToken, network->gameId, network->server, std::to_string(id),
                         [](const kv::JsonValue& response) { fleetActivityFeedback(response); });
}

void DataObject_FleetActivity::fleetInfo()
{
    NetworkManager* network = NetworkManager::instance;
    if (!network || !PlayerManager::instance) return;
    network->getFleetInfo(PlayerManager::instance->SessionToken, network->gameId, network->server, std::to_string(id),
                          [](const kv::JsonValue& response) { fleetInfoFeedback(response); });
}

void DataObject_FleetActivity::fleetActivityFeedback(const kv::JsonValue& response)
{
    spdlog::info("Recall response {}", response.dump());
    // Only a reply that recallAccepted recognises shows the success text; all others, error
    // replies included, show the failure text.
    if (GameManager::instance)
        GameManager::instance->EnableDynamicView(FleetReplies::recallAccepted(response) ? kRecallOk : kRecallFailed,
                                                 "oneButtonError");
}

void DataObject_FleetActivity::fleetInfoFeedback(const kv::JsonValue& response)
{
    spdlog::info("Info response {}", response.dump());
    InfoBox::show(detailsText(FleetReplies::details(response)));
}

// Captions go through tr, while names, counts and times appear just as the reply spelled them. The
// text is built in one piece, with blank lines setting the ships and the cargo apart.
std::string DataObject_FleetActivity::detailsText(const FleetReplies::Details& details)
{
    std::string text = tr("From: ") + details.from + "\n";
    text += tr("To: ") + details.to + "\n";
    text += tr("Scrap Motivation: ") + details.scrapMotivation + "\n\n";
    text += tr("SHIPS:") + "\n";
    for (const auto& [name, count] : details.ships) text += name + " " + count + "\n";
    text += "\n" + tr("CARGO:") + "\n";
    // Cargo entry i takes caption i, so kCargoCaptions must be as long as the cargo and in the
    // same order. An extra cargo kind without a caption would read past the end of the array.
    for (std::size_t i = 0; i < details.cargo.size(); ++i) text += tr(kCargoCaptions[i]) + details.cargo[i] + "\n";
    text += "\n";
    text += tr("Arrives: ") + details.arrives + "\n";
    text += tr("Home: ") + details.home + "\n";
    text += tr("Population: ") + details.population + "\n";
    return text;
}
