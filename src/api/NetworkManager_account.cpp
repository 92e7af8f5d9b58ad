// Account, player, news and ranking calls, and the handler of the automatic re-login.
#include <spdlog/spdlog.h>

#include "api/NetworkManager.h"
#include "api/RequestTask.h"
#include "platform/Clock.h"
#include "platform/Platform.h"
#include "shell/GameManager.h"
#include "shell/LocalDataManager.h"
#include "shell/PlayerManager.h"

void NetworkManager::login(const std::string& username, const std::string& password, const std::string& gameId,
                           const std::string& server, CallbackEventHandler callback)
{
    auto task =
        sendRequest("?method=auth_login", std::move(callback), false,
                    {"user", username, "pass", password, "game_id", this->gameId, "world_id", this->server}, {});
    task->secretReply = true;
    start(task);
}

void NetworkManager::automaticRelogin()
{
    showMessage("500 Internal Server Error.", "oneButtonError");
    hideIndicator();
    if (!LocalDataManager::instance) {
        spdlog::warn("Re-login: no stored login to use");
        return;
    }
    std::string user = LocalDataManager::instance->LoadData("userName");
    std::string pass = LocalDataManager::instance->LoadData("userPass");
    spdlog::info("Re-login after an HTTP 500");
    login(user, pass, gameId, server, [this](const kv::JsonValue& reply) { onLogin(reply); });
}

void NetworkManager::onLogin(const kv::JsonValue& response)
{
    if (response.at(0).text() != "False") {
        if (response.at(1).text() == "Cannot resolve destination host")
            showMessage("Cannot connect to server", "noConnection");
        spdlog::info("Re-login failed");
        return;
    }
    auto* shell = GameManager::instance;
    if (LocalDataManager::instance)
        LocalDataManager::instance->SaveData("loginTime", kv::formatLocalTime(platform().clock.wallNow()));
    if (shell) shell->startTimer = true;

    if (PlayerManager::instance) {
        auto& player = *PlayerManager::instance;
        player.SessionToken = response.at(1).text();
        kv::JsonValue account = response.at(2);
        player.PlayerName = account["user"].text();
        player.Credits = account["credits"].text();
        player.Stars = account["stars"].text();
        player.raceId = account["race_id"].text();
    }
    spdlog::info("Re-login succeeded");
    if (shell) shell->ChangeView(shell->loginView, shell->gameView);
    if (hooks.loggedIn) hooks.loggedIn();
}

void NetworkManager::GetRanking(const std::string& token, const std::string& gameId, const std::string& server,
                                CallbackEventHandler callback)
{
    start(sendPostRequest("?method=Dev_Ranking", std::move(callback), authHeader(token),
                          {{"game_id", this->gameId}, {"world_id", this->server}}, true));
}
