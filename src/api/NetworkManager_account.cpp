// Account, player, news and ranking calls, and the handler of the automatic re-login.
#include <spdlog/spdlog.h>

#include "api/LoginReply.h"
#include "api/NetworkManager.h"
#include "api/RequestTask.h"
#include "platform/Clock.h"
#include "platform/Platform.h"
#include "platform/TextId.h"

namespace {

// Builds the login request but does not start it, so a caller can still hook into the task first,
// as sessionLost does with `ended`. Universe and world are read from the manager's fields, which
// must be set before a login.
std::shared_ptr<RequestTask> loginTask(NetworkManager& network, const std::string& username,
                                       const std::string& password, CallbackEventHandler callback)
{
    // Names and values alternate in one flat list, so a missing value would shift every pair after
    // it. A login carries no token, hence the empty header list.
    auto task = network.sendRequest(
        "?method=auth_login", std::move(callback), false,
        {"user", username, "pass", password, "game_id", network.gameId, "world_id", network.server}, {});
    task->secretReply = true;
    return task;
}

}  // namespace

// The reply goes straight to the caller's callback; onLogin and m_relogins take part in the
// automatic re-login, not in this one.
void NetworkManager::login(const std::string& username, const std::string& password, const std::string& gameId,
                           const std::string& server, CallbackEventHandler callback)
{
    start(loginTask(*this, username, password, std::move(callback)));
}

void NetworkManager::sessionLost(bool serverError)
{
    const kv::Clock& clock = platform().clock;
    if (!m_relogins.mayStart(clock.now())) {
        spdlog::debug("Session lost; a re-login is under way or pausing ({} s after the last)", m_relogins.pause());
        return;
    }
    if (serverError) showMessage(textId("500 Internal Server Error."), "oneButtonError");
    m_game.hideLoadingIndicator();
    GameLink::StoredLogin stored = m_game.storedLogin();
    spdlog::info("Re-login after an HTTP {}", serverError ? 500 : 401);
    auto task = loginTask(*this, stored.user, stored.pass, [this](const kv::JsonValue& reply) { onLogin(reply); });
    task->ended = [this, &clock] { m_relogins.ended(clock.now()); };
    m_relogins.started(clock.now());
    start(task);
}

void NetworkManager::onLogin(const kv::JsonValue& response)
{
    auto reply = LoginReply::read(response);
    if (!reply) return;
    if (!reply->succeeded) {
        if (reply->message == LoginReply::kCannotResolve)
            showMessage(textId("Cannot connect to server"), "noConnection");
        spdlog::info("Re-login failed");
        return;
    }
    spdlog::info("Re-login succeeded");
    m_game.loggedInAgain(*reply, platform().clock);
}

void NetworkManager::GetRanking(const std::string& token, const std::string& gameId, const std::string& server,
                                CallbackEventHandler callback)
{
    // The parameters hide the fields of the same name, so `this->` is what selects the session's
    // universe and world.
    start(sendPostRequest("?method=Dev_Ranking", std::move(callback), authHeader(token),
                          {{"game_id", this->gameId}, {"world_id", this->server}}, true));
}

void NetworkManager::register_(const std::string& token, const std::string& gameId, const std::string& server,
                               CallbackEventHandler callback)
{
    GameLink::Registration reg = m_game.registration();
    start(sendRequest("?method=Auth_Register", std::move(callback), true,
                      {"game_id", this->gameId, "world_id", this->server, "server", gameId, "user", reg.user, "pass",
                       reg.pass, "email", reg.email, "promo", "", "terms", "1"},
                      authHeader(token)));
}

void NetworkManager::setRace(const std::string& token, const std::string& gameId, const std::string& server,
                             const std::string& race, CallbackEventHandler callback)
{
    start(sendRequest("?method=Player_Race_Set", std::move(callback), true,
                      {"game_id", this->gameId, "world_id", this->server, "race_id", race}, authHeader(token)));
}

void NetworkManager::getPlayerPlanets(const std::string& token, const std::string& gameId, const std::string& server,
                                      CallbackEventHandler callback)
{
    start(sendRequest("?method=Player_Planets_Fetch", std::move(callback), true,
                      {"game_id", this->gameId, "world_id", this->server}, authHeader(token)));
}

void NetworkManager::GetCapsules(const std::string& token, const std::string& gameId, const std::string& server,
                                 CallbackEventHandler callback)
{
    start(sendRequest("?method=Premium_Capsules_Fetch", std::move(callback), true,
                      {"game_id", this->gameId, "world_id", this->server}, authHeader(token)));
}

void NetworkManager::getPlayerResource(const std::string& token, const std::string& gameId, const std::string& server,
                                       CallbackEventHandler callback)
{
    start(sendPostRequest("?method=Dev_Player", std::move(callback), authHeader(token),
                          {{"game_id", this->gameId}, {"world_id", this->server}, {"action", "playerInfo"}}, true));
}

// Unlike the player calls above, this one sends the gameId it is given and needs no token.
void NetworkManager::getLatestNews(const std::string& gameId, const std::string& limit, CallbackEventHandler callback)
{
    start(sendRequest("?method=News_Fetch", std::move(callback), false, {"game_id", gameId, "limit", limit}, {}));
}
