#include "account/RegisterView_Parent.h"

#include <spdlog/spdlog.h>

#include "account/LoginViewController.h"
#include "api/NetworkManager.h"
#include "platform/Node.h"
#include "platform/Scene.h"
#include "shell/GameManager.h"
#include "shell/PlayerManager.h"
#include "shell/SoundManager.h"

RegisterView_Parent* RegisterView_Parent::instance = nullptr;

namespace {

std::string textOf(const kv::Node* node)
{
    if (!node) return "";
    if (node->inputField()) return node->inputField()->text();
    return node->text() ? node->text()->text() : "";
}

void setInput(kv::Node* node, const std::string& text)
{
    if (node && node->inputField()) node->inputField()->setText(text);
}

std::string sessionToken() { return PlayerManager::instance ? PlayerManager::instance->SessionToken : ""; }

void beep()
{
    if (SoundManager::instance) SoundManager::instance->beep();
}

}  // namespace

RegisterView_Parent::~RegisterView_Parent()
{
    if (instance == this) instance = nullptr;
}

// One of the view's own nodes: the path its parameter gives, or the first node of that name below it.
kv::Node* RegisterView_Parent::field(const std::string& name)
{
    std::string path = param(name);
    if (!path.empty()) return require(path);
    if (kv::Node* found = node().findDescendant(name)) return found;
    return require(name);
}

// A node of the login view: the path its parameter gives, or the one node of that name.
kv::Node* RegisterView_Parent::loginField(const std::string& name)
{
    std::string path = param(name);
    if (!path.empty()) return require(path);
    if (kv::Node* found = scene().find(name)) return found;
    return require("/" + name);
}

void RegisterView_Parent::wire(const std::string& name, std::function<void()> action)
{
    kv::Node* button = field(name);
    if (button && button->button()) button->button()->onClick.add(std::move(action));
}

void RegisterView_Parent::onCreate()
{
    if (instance && instance != this) spdlog::warn("A second registration view on '{}'", node().path());
    instance = this;
    email = field("email");
    userText = field("userText");
    passText = field("passText");
    emailPanel = field("emailPanel");
    racePanel = field("racePanel");
    username = loginField("username");
    password = loginField("password");

    wire("submitRegistration", [this] { submitRegistration(); });
    for (int race = 1; race <= 3; ++race) wire("setRace" + std::to_string(race), [this, race] { setRace(race); });
    wire("closeWindow", [this] { closeWindow(); });
    wire("AccountTab", [this] {
        beep();
        showPanel(true);
    });
    wire("RaceTab", [this] {
        beep();
        showPanel(false);
    });
    // The re-login of the request layer ends here as well as the login view's own login.
    if (NetworkManager::instance)
        NetworkManager::instance->hooks.loggedIn = [] {
            if (instance) instance->loggedIn();
        };
}

void RegisterView_Parent::onShow()
{
    showPanel(true);
    setInput(userText, textOf(username));
    setInput(passText, textOf(password));
}

void RegisterView_Parent::onDestroy()
{
    if (instance != this) return;
    instance = nullptr;
    if (NetworkManager::instance) NetworkManager::instance->hooks.loggedIn = nullptr;
}

void RegisterView_Parent::showPanel(bool account)
{
    if (emailPanel) emailPanel->setActive(account);
    if (racePanel) racePanel->setActive(!account);
}

void RegisterView_Parent::showMessage(const std::string& text)
{
    if (GameManager::instance)
        GameManager::instance->EnableDynamicView(text, kMessageType);
    else
        spdlog::error("No shell to show '{}'", text);
}

void RegisterView_Parent::submitRegistration()
{
    beep();
    auto* shell = GameManager::instance;
    auto* network = NetworkManager::instance;
    if (!shell || !network) {
        spdlog::error("Registration needs the shell and the NetworkManager");
        return;
    }
    shell->regEmail = textOf(email);
    shell->regUser = textOf(userText);
    shell->regPass = textOf(passText);
    network->register_(sessionToken(), network->gameId, network->server, [](const kv::JsonValue& response) {
        if (instance) instance->registerCallback(response);
    });
}

void RegisterView_Parent::registerCallback(const kv::JsonValue& response)
{
    if (response.dump().find("error") != std::string::npos && response["error"].text() == "True")
        showMessage(response["message"].text());
    if (response["result"].text() != "True") {
        showMessage(kRegistrationFailed);
        return;
    }
    settingRace = false;
    showMessage(kRegistered);
    showPanel(true);
    closeWindow();
}

void RegisterView_Parent::setRace(int x)
{
    raceSet = x;
    settingRace = true;
    if (LoginViewController::instance)
        LoginViewController::instance->login();
    else
        spdlog::error("No login view to log in before the race is set");
}

void RegisterView_Parent::loggedIn()
{
    if (node().shown() && settingRace) assignRace();
}

void RegisterView_Parent::assignRace()
{
    auto* network = NetworkManager::instance;
    if (!network) {
        spdlog::error("No NetworkManager to set the race");
        return;
    }
    network->setRace(sessionToken(), network->gameId, network->server, std::to_string(raceSet),
                     [](const kv::JsonValue& response) {
                         if (instance) instance->raceCallback(response);
                     });
}

void RegisterView_Parent::raceCallback(const kv::JsonValue& response)
{
    if (response.dump().find(":true}") == std::string::npos) return;
    settingRace = false;
    // The login before it read race 0; the rest of the session shows the chosen race's pictures.
    if (PlayerManager::instance) PlayerManager::instance->raceId = std::to_string(raceSet);
    showMessage(kRaceSet);
    showPanel(true);
    closeWindow();
}

void RegisterView_Parent::closeWindow()
{
    beep();
    node().setActive(false);
}
