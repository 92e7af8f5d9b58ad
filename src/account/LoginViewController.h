#pragma once

#include <functional>
#include <string>

#include "platform/Behaviour.h"
#include "platform/JsonValue.h"
#include "platform/SingleInstance.h"
#include "shell/LanguageManager.h"

namespace kv {
class InputField;
class Node;
class Text;
class Toggle;
}  // namespace kv
class UniverseSelector;

// The login view: pre-fills the remembered login, sends the login and takes its reply (session
// token, player data, remember-me, the switch to the game view), and offers registration, the
// universe and world lists, showing the password and an easter egg on the logo. It is also the
// login that the session expiry runs again. Whether a login is good is the server's call.
//
// Its nodes, by name below the view: the fields `username` and `password`, the toggles
// `rememberMe` and `setShowPassword`, `messagePanel`, `messagePanelText`, `messageIcon`, the
// buttons `login`, `Register`, `OnLanguage`, `OnUniverse` and `Logo`, the universe panel
// `UniversePanel` (whose choice a remembered login keeps); the registration view
// `registrationView` elsewhere on the screen. The typed password is kept for the re-login of the
// run in memory, and stored only with a remembered login.
class LoginViewController : public kv::Behaviour, public kv::SingleInstance<LoginViewController> {
public:
    static constexpr const char* kWrongLogin = textId("Incorrect Username / Password ");
    static constexpr const char* kCannotConnect = textId("Cannot connect to server");
    static constexpr const char* kEasterEggType = "notEnoughResources";
    static constexpr int kEasterEggClicks = 5;
    static constexpr const char* kEasterEggs[] = {
        "Dopefish lives!",
        "Reverse the polarity of the neutron flow.",
        "Open the pod bay doors.",
        "You must construct additional pylons.",
    };

    // Finds the nodes, wires the controls once and becomes the shell's re-login.
    void onCreate() override;
    void onShow() override;
    // The first run: the remembered login, the games service.
    void onStart() override;
    void onDestroy() override;

    kv::InputField* username = nullptr;
    kv::InputField* password = nullptr;
    kv::Toggle* rememberMe = nullptr;
    kv::Node* messagePanel = nullptr;
    kv::Text* messagePanelText = nullptr;
    kv::Node* messageIcon = nullptr;
    kv::Node* registerWindow = nullptr;

    int easterEggCount = 0;
    bool showPasswords = false;

    void login();
    void Register();
    void onLogin(const kv::JsonValue& response);
    void WrongUsernameOrPassword();
    void OnLanguage();
    void OnUniverse();
    void setShowPassword();
    void checkRememberMe();
    void logoClick();
    void SetBg();

private:
    void wireToggle(kv::Toggle* toggle, std::function<void()> action);
    void rememberLogin(const std::string& name, const std::string& pass);
    void prefill();
    void initGamesService();
    void showMessage(const std::string& text, const std::string& type);
    void assignRaceIfWaiting();
    void showLoading(bool on);

    kv::Toggle* m_showPassword = nullptr;
    UniverseSelector* m_selector = nullptr;
};
