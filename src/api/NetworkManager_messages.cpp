// The message calls.
#include <spdlog/spdlog.h>

#include "api/NetworkManager.h"
#include "api/RequestTask.h"

void NetworkManager::getPlayerMessages(const std::string& token, const std::string& gameId, const std::string& server,
                                       const std::string& type, CallbackEventHandler callback)
{
    spdlog::info("Getting messages...");
    // The braces form one flat list of alternating keys and values, so an added parameter needs
    // both halves. The caller's callback goes in unwrapped.
    start(sendRequest("?method=Player_Messages_fetch", std::move(callback), true,
                      {"game_id", this->gameId, "world_id", this->server, "action", "viewMessages", "type", type},
                      authHeader(token)));
}

void NetworkManager::getNumMessages(const std::string& token, const std::string& gameId, const std::string& server,
                                    CallbackEventHandler callback)
{
    spdlog::info("Getting messages...");
    // The same server method as in getPlayerMessages, but action and type go out with empty
    // values, and the callback passes through observed with StateReply::MessageCounts before
    // sendRequest gets it.
    start(sendRequest("?method=Player_Messages_fetch", observed(StateReply::MessageCounts, "", std::move(callback)),
                      true, {"game_id", this->gameId, "world_id", this->server, "action", "", "type", ""},
                      authHeader(token)));
}
