#include "account/LoginViewController.h"

#include <iterator>
#include <memory>

#include <spdlog/spdlog.h>

#include "account/LanguagePopUp.h"
#include "account/RegisterView_Parent.h"
#include "account/UniversePopUp.h"
#include "api/LoginReply.h"
#include "api/NetworkManager.h"
#include "platform/Clock.h"
#include "platform/Node.h"
#include "platform/Platform.h"
#include "platform/Scene.h"
#include "platform/SystemServices.h"
#include "shell/GameManager.h"
#include "shell/LocalDataManager.h"
#include "shell/LocalizedText.h"
#include "shell/PlayerManager.h"
#include "shell/SoundManager.h"

LoginViewController* LoginViewController::instance = nullptr;

namespace {

std::string inputText(const kv::Node* node) { return node && node->inputField() ? node->inputField()->text() : ""; }

void setInputText(kv::Node* node, const std::string& text)
{
    if (node && node->inputField()) node->inputField()->setText(text);
}

void setLabel(kv::Node* node, const std::string& text)
{
    if (node && node->text()) node->text()->setText(text);
}

void setShown(kv::Node* node, bool on)
{
    if (node) node->setActive(on);
}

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

void beep()
{
    if (SoundManager::instance) SoundManager::instance->beep();
}

}  // namespace

LoginViewController::~LoginViewController()
{
    if (instance == this) instance = nullptr;
}

void LoginViewController::onCreate()
{
    instance = this;
    username = field("username", "LoginPanel/username");
    password = field("password", "LoginPanel/password");
    rememberMe = field("rememberMe", "LoginPanel/rememberMe");
    messagePanel = field("messagePanel", "messagePanel");
    messagePanelText = field("messagePanelText", "messagePanelText");
    messageIcon = field("messageIcon", "messagePanel/messageIcon");
    registerWindow = field("registerWindow", "/registrationView");
    logo = field("logo", "LogoPanel/Logo");

    wireButton("login", [this] { login(); });
    wireButton("Register", [this] { Register(); });
    wireButton("OnLanguage", [this] { OnLanguage(); });
    wireButton("OnUniverse", [this] { OnUniverse(); });
    // Wired here, once: showing the view again adds no second count per click.
    if (logo && logo->button()) logo->button()->onClick.add([this] { logoClick(); });
    wireToggle(rememberMe, [this] { checkRememberMe(); });
    wireToggle(named("setShowPassword"), [this] { setShowPassword(); });

    if (GameManager::instance)
        GameManager::instance->loginViewLogin = [] {
            if (instance) instance->login();
        };
}

void LoginViewController::onShow()
{
    LocalizedText::localizeShown(scene());
    setLabel(messagePanelText, "");
    SetBg();
    setShown(messagePanel, false);
    setShown(messageIcon, false);
}

void LoginViewController::onStart()
{
    // The credential store cannot tell an empty password from none, so "pNam" alone decides.
    if (LocalDataManager::instance && !LocalDataManager::instance->HasKey("pNam")) rememberLogin("", "");
    prefill();
    initGamesService();
}

void LoginViewController::onDestroy()
{
    if (instance != this) return;
    instance = nullptr;
    if (GameManager::instance) GameManager::instance->loginViewLogin = nullptr;
}

kv::Node* LoginViewController::named(const std::string& name)
{
    if (kv::Node* found = node().findDescendant(name)) return found;
    return require(name);
}

kv::Node* LoginViewController::field(const std::string& key, const std::string& fallbackPath)
{
    return require(param(key, fallbackPath));
}

void LoginViewController::wireButton(const std::string& name, std::function<void()> action)
{
    kv::Node* control = named(name);
    if (!control) return;
    if (!control->button()) {
        spdlog::error("Layout: '{}' of the login view is no button", control->path());
        return;
    }
    control->button()->onClick.add(std::move(action));
}

void LoginViewController::wireToggle(kv::Node* toggle, std::function<void()> action)
{
    if (!toggle) return;
    if (!toggle->toggle()) {
        spdlog::error("Layout: '{}' of the login view is no toggle", toggle->path());
        return;
    }
    toggle->toggle()->onValueChanged.add([action = std::move(action)](bool) { action(); });
}

void LoginViewController::rememberLogin(const std::string& name, const std::string& pass)
{
    save("pNam", name);
    save("pAs", pass);
}

void LoginViewController::prefill()
{
    std::string remembered = load("pNam");
    bool on = !remembered.empty();
    if (on) {
        setInputText(username, remembered);
        setInputText(password, load("pAs"));
    }
    if (rememberMe && rememberMe->toggle()) rememberMe->toggle()->setIsOn(on);
}

// The chat will bring a games service; until then there is nothing to start, and nothing in the
// login depends on it.
void LoginViewController::initGamesService() { spdlog::debug("Games service: none on this platform"); }

void LoginViewController::login()
{
    std::string name = inputText(username);
    std::string pass = inputText(password);
    save("userName", name);
    save("userPass", pass);
    NetworkManager* network = NetworkManager::instance;
    if (!network) {
        spdlog::error("No NetworkManager: no login sent");
        return;
    }
    network->login(name, pass, network->gameId, network->server, [](const kv::JsonValue& response) {
        if (instance) instance->onLogin(response);
    });
    if (SoundManager::instance) SoundManager::instance->comm();
}

void LoginViewController::Register()
{
    if (GameManager::instance) {
        GameManager::instance->regUser = inputText(username);
        GameManager::instance->regPass = inputText(password);
    }
    setShown(registerWindow, true);
    beep();
}

void LoginViewController::onLogin(const kv::JsonValue& response)
{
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
    reply->startSession(platform().clock);
    setShown(messagePanel, true);
    bool remember = rememberMe && rememberMe->toggle() && rememberMe->toggle()->isOn();
    if (remember)
        rememberLogin(inputText(username), inputText(password));
    else
        rememberLogin("", "");
    spdlog::info("Logged in");
    if (shell) shell->ChangeView(shell->loginView, shell->gameView);
    assignRaceIfWaiting();
}

void LoginViewController::assignRaceIfWaiting()
{
    auto* registration = registerWindow ? registerWindow->behaviour<RegisterView_Parent>() : nullptr;
    if (registration && registerWindow->shown() && registration->settingRace) registration->assignRace();
}

void LoginViewController::WrongUsernameOrPassword() { setLabel(messagePanelText, kWrongLogin); }

void LoginViewController::OnLanguage()
{
    if (!GameManager::instance || GameManager::instance->universes.empty()) return;
    std::make_shared<LanguagePopUp>(scene())->Create();
}

void LoginViewController::OnUniverse()
{
    if (!GameManager::instance || GameManager::instance->universes.empty()) return;
    std::make_shared<UniversePopUp>(scene())->Create();
    beep();
}

void LoginViewController::setShowPassword()
{
    showPasswords = !showPasswords;
    if (password && password->inputField()) password->inputField()->setPassword(!showPasswords);
    // The check box follows when the flip comes from code rather than a tap.
    if (kv::Node* toggle = node().findDescendant("setShowPassword"); toggle && toggle->toggle())
        toggle->toggle()->setIsOnWithoutNotify(showPasswords);
}

void LoginViewController::checkRememberMe()
{
    if (rememberMe && rememberMe->toggle() && !rememberMe->toggle()->isOn()) rememberLogin("", "");
}

void LoginViewController::logoClick()
{
    if (++easterEggCount < kEasterEggClicks) return;
    constexpr int count = static_cast<int>(std::size(kEasterEggs));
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
