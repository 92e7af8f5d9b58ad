/*
 * Fills ChoicePopUp with the worlds listed for the current game and puts the chosen one into
 * NetworkManager, then destroys the popup.
 */
#include "account/UniversePopUp.h"

#include <spdlog/spdlog.h>

#include "api/NetworkManager.h"
#include "shell/GameManager.h"

UniversePopUp::UniversePopUp(kv::Scene& scene) : ChoicePopUp(scene, kElementsPerRow, kSizeOfScreenWidth, kLabelSize) {}

std::vector<std::string> UniversePopUp::choices() const
{
    if (!GameManager::instance || !NetworkManager::instance) return {};
    const auto& universes = GameManager::instance->universes;
    // find() adds no entry to the catalogue for an unknown gameId, and the caller gets its own
    // copy of the list.
    auto found = universes.find(NetworkManager::instance->gameId);
    return found == universes.end() ? std::vector<std::string>{} : found->second;
}

void UniversePopUp::selectLanguage(const std::string& server)
{
    if (NetworkManager::instance)
        NetworkManager::instance->server = server;
    else
        spdlog::error("No NetworkManager to take the world '{}'", server);
    DestroyObject();
}
