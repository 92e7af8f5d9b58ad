/*
 * Registers an account and sends a race choice, two exchanges with the server that both lean on
 * the login view. submitRegistration() leads to registerCallback(), which on success copies the
 * new name and password into the login form. setRace() only notes the race and starts a login;
 * once that is accepted, loggedIn() sends the race through assignRace(), and raceCallback() takes
 * the answer. settingRace marks a choice that waits for its login; without it loggedIn() merely
 * closes the view.
 */
#include "account/RegisterView_Parent.h"

#include <spdlog/spdlog.h>

#include "account/LoginViewController.h"
#include "api/NetworkManager.h"
#include "platform/Node.h"
#include "platform/Scene.h"
#include "shell/GameManager.h"
#include "shell/PlayerManager.h"
#include "shell/SoundManager.h"

namespace {

std::string sessionToken() { return PlayerManager::instance ? PlayerManager::instance->SessionToken : ""; }

}  // namespace

void RegisterView_Parent::onCreate()
{
    if (instance && instance != this) spdlog::warn("A second registration view on '{}'", node().path());
    claimInstance(this);
    email = require<kv::InputField>("email");
    userText = require<kv::InputField>("userText");
    passText = require<kv::InputField>("passText");
    emailPanel = require("emailPanel");
    racePanel = require("racePanel");

    wire("submitRegistration", [this] { submitRegistration(); });
    // The race is captured by value, so each button keeps its own number from 1 to 3 after the
    // loop ends.
    for (int race = 1; race <= 3; ++race) wire("setRace" + std::to_string(race), [this, race] { setRace(race); });
    wire("closeRegistration", [this] { closeWindow(); });
    wire("AccountTab", [this] {
        SoundManager::playBeep();
        showPanel(true);
    });
    wire("RaceTab", [this] {
        SoundManager::playBeep();
        showPanel(false);
    });
    // The re-login of the request layer ends here as well as the login view's own login.
    if (GameManager::instance) keep(GameManager::instance->onLoggedInAgain.add([this] { loggedIn(); }));
}

void RegisterView_Parent::onShow()
{
    showPanel(true);
    if (auto* login = LoginViewController::instance) {
        userText->setText(login->username->text());
        passText->setText(login->password->text());
    }
}

void RegisterView_Parent::onDestroy() { releaseInstance(); }

void RegisterView_Parent::showPanel(bool account)
{
    emailPanel->setActive(account);
    racePanel->setActive(!account);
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
    SoundManager::playBeep();
    auto* shell = GameManager::instance;
    auto* network = NetworkManager::instance;
    if (!shell || !network) {
        spdlog::error("Registration needs the shell and the NetworkManager");
        return;
    }
    // The email, name and password are not arguments of register_(), so they are put into the
    // shell's fields before the call.
    shell->regEmail = email->text();
    shell->regUser = userText->text();
    shell->regPass = passText->text();
    network->register_(sessionToken(), network->gameId, network->server,
                       whileAlive([this](const kv::JsonValue& response) { registerCallback(response); }));
}

void RegisterView_Parent::registerCallback(const kv::JsonValue& response)
{
    if (response.dump().find("error") != std::string::npos && response["error"].text() == "True")
        showMessage(response["message"].text());
    // Only the exact text "True" counts as success; any other result is treated as a refusal and
    // leaves the view open for another try.
    if (response["result"].text() != "True") {
        // The server's reason tells the player what to change.
        std::string reason = response.has("message") ? response["message"].text() : "";
        // A reason of "Name taken" gives "Registration failed. Name taken"; with no reason the
        // fixed text stands alone, without a trailing space.
        showMessage(reason.empty() ? std::string(kRegistrationFailed)
                                   : std::string(kRegistrationFailed) + " " + reason);
        return;
    }
    // Drops a race choice still waiting from a login that did not go through, so that the next
    // login does not send it.
    settingRace = false;
    showMessage(kRegistered);
    showPanel(true);
    fillLoginForm();
    closeWindow();
}

// So that the race choice, which logs in with the login form, logs in as the new commander.
void RegisterView_Parent::fillLoginForm()
{
    auto* login = LoginViewController::instance;
    if (!login) return;
    login->username->setText(userText->text());
    login->password->setText(passText->text());
}

void RegisterView_Parent::setRace(int x)
{
    // Both values must be set before login() runs, because loggedIn() reads them once the reply is
    // in.
    raceSet = x;
    settingRace = true;
    if (LoginViewController::instance)
        LoginViewController::instance->login();
    else
        spdlog::error("No login view to log in before the race is set");
}

void RegisterView_Parent::loggedIn()
{
    // This runs after other logins too, such as a re-login in the middle of the game, and a hidden
    // view must not react to those.
    if (!node().shown()) return;
    // The request leaves before the view is hidden, and its answer arrives in raceCallback() when
    // the view is already closed.
    if (settingRace) assignRace();
    // The game view is open now: this view would only lie hidden beneath it.
    settingRace = false;
    node().setActive(false);
}

void RegisterView_Parent::assignRace()
{
    auto* network = NetworkManager::instance;
    if (!network) {
        spdlog::error("No NetworkManager to set the race");
        return;
    }
    network->setRace(sessionToken(), network->gameId, network->server, std::to_string(raceSet),
                     whileAlive([this](const kv::JsonValue& response) { raceCallback(response); }));
}

void RegisterView_Parent::raceCallback(const kv::JsonValue& response)
{
    // Success is read from the dumped text: {"result":true} contains ":true}" and passes, while
    // {"result":false} stops here and leaves raceId and the race window untouched.
    if (response.dump().find(":true}") == std::string::npos) return;
    settingRace = false;
    // The game view asked for a race while this one was on its way.
    if (kv::Node* raceWindow = scene().find("chooseRaceWindow")) raceWindow->setActive(false);
    // The login before it read race 0; the rest of the session shows the chosen race's pictures.
    if (PlayerManager::instance) PlayerManager::instance->raceId = std::to_string(raceSet);
    showMessage(kRaceSet);
    showPanel(true);
    closeWindow();
}

void RegisterView_Parent::closeWindow()
{
    // The two callbacks close the view through here as well, so an accepted reply also beeps.
    SoundManager::playBeep();
    node().setActive(false);
}
