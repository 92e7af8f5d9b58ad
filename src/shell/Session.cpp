/*
 * Offers a session only when the request layer, the player store and a non-empty token are all
 * present.
 */
#include "shell/Session.h"

#include "api/NetworkManager.h"
#include "shell/PlayerManager.h"

std::optional<Session> Session::current()
{
    if (!NetworkManager::instance || !PlayerManager::instance || PlayerManager::instance->SessionToken.empty())
        return std::nullopt;
    return Session{*NetworkManager::instance, PlayerManager::instance->SessionToken};
}
