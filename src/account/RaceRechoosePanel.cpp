/*
 * Sends the race a player picks and closes the window when the server accepts it. chooseRace()
 * writes the race into PlayerManager first and then sends it; the answer comes back to
 * raceCallback().
 */
#include "account/RaceRechoosePanel.h"

#include <string>

#include <spdlog/spdlog.h>

#include "api/NetworkManager.h"
#include "platform/Node.h"
#include "shell/PlayerManager.h"

void RaceRechoosePanel::onCreate()
{
    for (int race = 1; race <= 3; ++race) wire("chooseRace" + std::to_string(race), [this, race] { chooseRace(race); });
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
    network->setRace(player ? player->SessionToken : "", network->gameId, network->server, race,
                     whileAlive([this](const kv::JsonValue& response) { raceCallback(response); }));
}

void RaceRechoosePanel::raceCallback(const kv::JsonValue& response)
{
    // Accepted means a JSON true that ends an object in the dumped text, as in {"result":true}; a
    // quoted "true" leaves the window open.
    if (response.dump().find(":true}") != std::string::npos) node().setActive(false);
}
