// The server list: which universes the portal offers and their world numbers.
#include <algorithm>
#include <cctype>

#include <spdlog/spdlog.h>

#include "api/NetworkManager.h"
#include "platform/CallbackGuard.h"
#include "platform/Platform.h"

namespace {

// A failed server list waits this long before the next probe, so a broken portal is not hammered.
constexpr double kServerListRetryPause = 2.0;

std::string lowerCase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

}  // namespace

void NetworkManager::GetServers(CallbackEventHandler callback, bool debug)
{
    kv::HttpRequest request;
    request.url = m_config.portalUrl + "/portal/status/?game=kvt";
    request.headers = {{"game", "kvt"}};
    tasks().add(platform().http.send(std::move(request),
                                     [this, callback = std::move(callback), debug](const kv::HttpResponse& response) {
                                         serversAnswered(response, callback, debug);
                                     }));
}

void NetworkManager::serversAnswered(const kv::HttpResponse& response, const CallbackEventHandler& callback, bool debug)
{
    if (!response.httpOk()) {
        if (debug) spdlog::warn("Server list: {}", response.failureText());
        // The probe asks for the list again once it succeeds.
        invoke(kServerListRetryPause, [this] { CheckInternetConnection(); });
        return;
    }
    if (debug) spdlog::debug("Server list: {}", response.body.substr(0, 300));
    auto parsed = kv::JsonValue::parse(response.body);
    if (!parsed) {
        spdlog::warn("Server list: the reply is not JSON ({} bytes)", response.body.size());
        return;
    }
    if (callback) kv::runGuarded("Server list", [&] { callback(*parsed); });
}

void NetworkManager::SetServers(const kv::JsonValue& response)
{
    for (const auto& [key, universe] : response["universe_list"].members()) {
        for (const auto& [name, value] : universe.members()) {
            if (name != "world_list") continue;
            std::vector<std::string> worlds;
            for (const auto& world : value.elements()) worlds.push_back(world.text());
            m_game.storeUniverse(lowerCase(key), std::move(worlds));
        }
    }
}
