/*
 * Sends the typed name and password through NetworkManager and turns the reply into a running
 * session. login() starts the request and onLogin() receives the answer later, starts the session,
 * updates the remembered login, switches to the game view and finally lets the registration view
 * send a race it has waiting. The same login() serves the button, the shell's onResetLogin event
 * and RegisterView_Parent::setRace(), so it sends whatever the two fields hold at that moment. The
 * stored "pNam" links the runs: while it is empty, no login counts as remembered.
 */
#include "account/LoginViewController.h"

#include <iterator>
#include <memory>

#include <spdlog/spdlog.h>

#include "account/LanguagePopUp.h"
#include "account/RegisterView_Parent.h"
#include "account/UniversePopUp.h"
#include "account/UniverseSelector.h"
#include "api/LoginReply.h"
#include "api/NetworkManager.h"
#include "platform/Clock.h"
#include "platform/GamesService.h"
#include "platform/Node.h"
#include "platform/Platform.h"
#include "platform/Scene.h"
#include "platform/SystemServices.h"
#include "shell/GameManager.h"
#include "shell/LocalDataManager.h"
#include "shell/LocalizedText.h"
#include "shell/PlayerManager.h"
#include "shell/SoundManager.h"

namespace {

// Without a store the value is dropped, and the log names the key alone because the value can be a
// password.
void save(const std::string& key, const std::string& value)
{
    if (LocalDataManager::instance)
        LocalDataManager::instance->SaveData(key, value);
    else
        spdlog::error("No LocalDataManager: '{}' is not stored", key);
}

std::string load(const std::string& key)
{
    return LocalDataManager::instance ? LocalDataManager::instance->LoadData(key) : "";
}

}  // namespace

void LoginViewController::onCreate()
{
    claimInstance(this);
    username = require<kv::InputField>("username");
    password = require<kv::InputField>("password");
    rememberMe = require<kv::Toggle>("rememberMe");
    m_showPassword = require<kv::Toggle>("setShowPassword");
    messagePanel = require("messagePanel");
    messagePanelText = require<kv::Text>("messagePanelText");
    messageIcon = require("messageIcon");
    registerWindow = requireInScene("registrationView");
    m_selector = require("UniversePanel")->behaviour<UniverseSelector>();

    wire("login", [this] { login(); });
    wire("Register", [this] { Register(); });
    wire("OnLanguage", [this] { OnLanguage(); });
    wire("OnUniverse", [this] { OnUniverse(); });
    // Wired here, once: showing the view again adds no second count per click.
    wire("Logo", [this] { logoClick(); });
    wireToggle(rememberMe, [this] { checkRememberMe(); });
    wireToggle(m_showPassword, [this] { setShowPassword(); });

    if (GameManager::instance) keep(GameManager::instance->onResetLogin.add([this] { login(); }));
}

void LoginViewController::onShow()
{
    LocalizedText::localizeShown(scene());
    messagePanelText->setText("");
    SetBg();
    messagePanel->setActive(false);
    messageIcon->setActive(false);
}

void LoginViewController::onStart()
{
    // The credential store cannot tell an empty password from none, so "pNam" alone decides.
    if (LocalDataManager::instance && !LocalDataManager::instance->HasKey("pNam")) rememberLogin("", "");
    prefill();
    initGamesService();
}

void LoginViewController::onDestroy() { releaseInstance(); }

void LoginViewController::wireToggle(kv::Toggle* toggle, std::function<void()> action)
{
    keep(toggle->onValueChanged.add(whileAlive([action = std::move(action)](bool) { action(); })));
}

// Forgetting also forgets the password of the last login, which only a remembered login stores.
void LoginViewController::rememberLogin(const std::string& name, const std::string& pass)
{
    // An empty name means forget: the empty values overwrite what was stored, and the universe
    // selector is told to drop its choice too.
    save("pNam", name);
    save("pAs", pass);
    if (name.empty()) save("userPass", "");
    if (m_selector) m_selector->remember(!name.empty());
}

void LoginViewController::prefill()
{
    std::string remembered = load("pNam");
    // The check box follows from the stored name: "Ann" fills both fields and ticks it, an empty
    // name leaves the fields alone and unticks it.
    bool on = !remembered.empty();
    if (on) {
        username->setText(remembered);
        password->setText(load("pAs"));
    }
    rememberMe->setIsOn(on);
}

// Nothing in the login depends on the games service; the chat uses it.
void LoginViewController::initGamesService()
{
    kv::GamesService& games = platform().games;
    games.initialise();
    games.setDebugLog(true);
    games.activate();
}

void LoginViewController::login()
{
    std::string name = username->text();
    std::string pass = password->text();
    save("userName", name);
    // For the re-login of this run; stored only when the player asks to be remembered.
    if (LocalDataManager::instance) LocalDataManager::instance->KeepForSession("userPass", pass);
    NetworkManager* network = NetworkManager::instance;
    if (!network) {
        spdlog::error("No NetworkManager: no login sent");
        return;
    }
    // Shown only after the check above, since without a request no reply would come to hide it
    // again.
    showLoading(true);
    network->login(name, pass, network->gameId, network->server,
                   whileAlive([this](const kv::JsonValue& response) { onLogin(response); }));
    if (SoundManager::instance) SoundManager::instance->comm();
}

// From the tap to the reply (up to the request's time-out): the request layer hides it too when
// the login ends without a reply.
void LoginViewController::showLoading(bool on)
{
    if (GameManager::instance && GameManager::instance->loadingSpinnyThing)
        GameManager::instance->loadingSpinnyThing->setActive(on);
}

void LoginViewController::Register()
{
    if (GameManager::instance) {
        GameManager::instance->regUser = username->text();
        GameManager::instance->regPass = password->text();
    }
    registerWindow->setActive(true);
    SoundManager::playBeep();
}

void LoginViewController::onLogin(const kv::JsonValue& response)
{
    // Hidden first, so that the early returns below cannot leave the spinner on the screen.
    showLoading(false);
    auto reply = LoginReply::read(response);
    if (!reply) return;
    if (!reply->succeeded) {
        if (reply->message == LoginReply::kInvalidLogin)
            WrongUsernameOrPassword();
        else if (reply->message == LoginReply::kCannotResolve)
            showMessage(kCannotConnect, "noConnection");
        spdlog::info("Login refused");
        return;
    }
    auto* shell = GameManager::instance;
    // The session has to be started before the game view opens and before loggedIn() sends a race,
    // which needs the session token.
    GameManager::startSession(*reply, platform().clock);
    messagePanel->setActive(true);
    // Stored only now that the server has accepted the login, so a refused attempt leaves the
    // remembered one alone. With the box off, an accepted login erases whatever was remembered
    // before.
    if (rememberMe->isOn()) {
        rememberLogin(username->text(), password->text());
        save("userPass", password->text());
    } else {
        rememberLogin("", "");
    }
    spdlog::info("Logged in");
    if (shell) shell->ChangeView(shell->loginView, shell->gameView);
    assignRaceIfWaiting();
}

void LoginViewController::assignRaceIfWaiting()
{
    // Called after each accepted login; loggedIn() itself checks whether the registration view is
    // shown and has a race waiting.
    if (auto* registration = registerWindow->behaviour<RegisterView_Parent>()) registration->loggedIn();
}

void LoginViewController::WrongUsernameOrPassword() { messagePanelText->setText(kWrongLogin); }

void LoginViewController::OnLanguage()
{
    if (!GameManager::instance || GameManager::instance->universes.empty()) return;
    std::make_shared<LanguagePopUp>(scene())->Create();
}

void LoginViewController::OnUniverse()
{
    if (!GameManager::instance || GameManager::instance->universes.empty()) return;
    std::make_shared<UniversePopUp>(scene())->Create();
    SoundManager::playBeep();
}

void LoginViewController::setShowPassword()
{
    // The flag starts as false, so the first change makes it true and setPassword(false) shows the
    // typed characters; the next one masks them again.
    showPasswords = !showPasswords;
    password->setPassword(!showPasswords);
    // The check box follows when the flip comes from code rather than a tap.
    m_showPassword->setIsOnWithoutNotify(showPasswords);
}

void LoginViewController::checkRememberMe()
{
    // Clearing the box erases the remembered login at once, while ticking it stores nothing until
    // a login succeeds.
    if (!rememberMe->isOn()) rememberLogin("", "");
}

void LoginViewController::logoClick()
{
    // With a limit of 5, clicks one to four only count; the fifth shows a message and sets the
    // count back to 0, so the next message takes five more.
    if (++easterEggCount < kEasterEggClicks) return;
    constexpr int count = static_cast<int>(std::size(kEasterEggs));
    // With four texts the range asked for is 0 to 3, and a number outside it falls back to the
    // first text instead of reading past the array.
    int pick = platform().system.randomInt(0, count - 1);
    if (pick < 0 || pick >= count) pick = 0;
    showMessage(kEasterEggs[pick], kEasterEggType);
    easterEggCount = 0;
}

void LoginViewController::SetBg()
{
    if (GameManager::instance) GameManager::instance->ChangeBackground(GameManager::NORMAL_BG);
}

void LoginViewController::showMessage(const std::string& text, const std::string& type)
{
    if (GameManager::instance)
        GameManager::instance->EnableDynamicView(text, type);
    else
        spdlog::error("No shell to show '{}'", text);
}
