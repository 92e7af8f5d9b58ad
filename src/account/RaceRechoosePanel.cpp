#include "account/RaceRechoosePanel.h"

#include <memory>
#include <string>

#include <spdlog/spdlog.h>

#include "api/NetworkManager.h"
#include "platform/Node.h"
#include "shell/PlayerManager.h"

RaceRechoosePanel::~RaceRechoosePanel()
{
    if (m_alive) *m_alive = nullptr;
}

void RaceRechoosePanel::onCreate()
{
    m_alive = std::make_shared<RaceRechoosePanel*>(this);
    for (int race = 1; race <= 3; ++race) {
        kv::Node* button = require("chooseRace" + std::to_string(race));
        if (button && button->button()) button->button()->onClick.add([this, race] { chooseRace(race); });
    }
}

void RaceRechoosePanel::onDestroy()
{
    if (m_alive) *m_alive = nullptr;
}

void RaceRechoosePanel::chooseRace(int x)
{
    std::string race = std::to_string(x);
    auto* player = PlayerManager::instance;
    if (player) player->raceId = race;
    auto* network = NetworkManager::instance;
    if (!network) {
        spdlog::error("No NetworkManager to set the race");
        return;
    }
    // The request outlives the panel when the screen goes away first.
    std::weak_ptr<RaceRechoosePanel*> alive = m_alive;
    network->setRace(player ? player->SessionToken : "", network->gameId, network->server, race,
                     [alive](const kv::JsonValue& response) {
                         if (auto panel = alive.lock(); panel && *panel) (*panel)->raceCallback(response);
                     });
}

void RaceRechoosePanel::raceCallback(const kv::JsonValue& response)
{
    if (response.dump().find(":true}") != std::string::npos) node().setActive(false);
}
