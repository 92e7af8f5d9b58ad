// The server list: which universes the portal offers and their world numbers.
#include <spdlog/spdlog.h>

#include "api/NetworkManager.h"
#include "api/ServerListReply.h"
#include "platform/CallbackGuard.h"
#include "platform/Platform.h"

namespace {

// A failed server list waits this long before the next probe, so a broken portal is not hammered.
constexpr double kServerListRetryPause = 2.0;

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
    for (auto& universe : ServerListReply::read(response))
        m_game.storeUniverse(universe.key, std::move(universe.worlds));
}
