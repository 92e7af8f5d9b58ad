#include "fleet/DataObject_FleetActivity.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "api/NetworkManager.h"
#include "fleet/InfoBox.h"
#include "platform/Node.h"
#include "platform/Text.h"
#include "shell/GameManager.h"
#include "shell/PlayerManager.h"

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

void DataObject_FleetActivity::fill(const kv::JsonValue& fleet)
{
    long long fleetId = fleet["id"].asInt();
    long long arrive = fleet["time1"].asInt();
    long long back = fleet["time2"].asInt();
    id = static_cast<int>(fleetId);
    node().setName("Fleet_" + std::to_string(fleetId));
    missionType = fleet["fleetType"].text();
    textMissionType->setText(missionType);
    textFrom->setText("From: " + fleet["at_c1"].text() + ":" + fleet["at_c2"].text() + ":" + fleet["at_c3"].text());
    textTo->setText("To: " + fleet["de_c1"].text() + ":" + fleet["de_c2"].text() + ":" + fleet["de_c3"].text());
    textTime1->setText("Arrive: " + durationText(arrive));
    textTime2->setText("Return: " + durationText(back));
}

std::string DataObject_FleetActivity::durationText(long long t)
{
    long long h = std::max(0LL, t / 3600);
    long long m = std::max(0LL, t / 60 - 60 * (t / 3600));
    long long s = std::max(0LL, t - 60 * (t / 60));
    return std::to_string(h) + ":" + std::to_string(m) + ":" + std::to_string(s);
}

void DataObject_FleetActivity::recallFleet()
{
    NetworkManager* network = NetworkManager::instance;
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
    if (GameManager::instance)
        GameManager::instance->EnableDynamicView(recallAccepted(response) ? kRecallOk : kRecallFailed,
                                                 "oneButtonError");
}

bool DataObject_FleetActivity::recallAccepted(const kv::JsonValue& response)
{
    return response.has("result") && response["result"].dump() == "true";
}

std::string DataObject_FleetActivity::fleetInfoText(const kv::JsonValue& response)
{
    kv::JsonValue f = response["fleetInfo"];
    std::string text = "From: " + f["at_c1"].text() + ":" + f["at_c2"].text() + ":" + f["at_c3"].text() + "\n";
    text += "To: " + f["de_c1"].text() + ":" + f["de_c2"].text() + ":" + f["de_c3"].text() + "\n";
    text += "Scrap Motivation: " + response.at(0)["scrap_motivation"].text() + "\n\n";
    text += "SHIPS:\n";
    for (const kv::JsonValue& ship : response["ships"].elements())
        text += ship["name"].text() + " " + ship["count"].text() + "\n";
    text += "\nCARGO:\n";
    text += "Metal: " + f["metal"].text() + "\n";
    text += "Crystal: " + f["crystal"].text() + "\n";
    text += "Gas: " + f["gas"].text() + "\n";
    text += "Scrap: " + f["scrap"].text() + "\n";
    text += "Cargo: " + f["cargo"].text() + "\n";
    text += "\n";
    text += "Arrives: " + f["arrives"].text() + "\n";
    text += "Home: " + f["home"].text() + "\n";
    text += "Population: " + f["pop"].text() + "\n";
    return text;
}

void DataObject_FleetActivity::fleetInfoFeedback(const kv::JsonValue& response)
{
    spdlog::info("Info response {}", response.dump());
    InfoBox::show(fleetInfoText(response));
}
