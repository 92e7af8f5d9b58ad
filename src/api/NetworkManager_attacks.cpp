// The incoming attacks call.
#include "api/NetworkManager.h"
#include "api/RequestTask.h"

void NetworkManager::getPlayerAttacks(const std::string& token, const std::string& gameId, const std::string& server,
                                      CallbackEventHandler callback)
{
    // The request always names the session's own universe and world; the arguments are not sent.
    start(sendRequest("?method=player_attacks_fetch", observed(StateReply::Attacks, "", std::move(callback)), true,
                      {"game_id", this->gameId, "world_id", this->server}, authHeader(token)));
}
