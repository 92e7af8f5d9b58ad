#pragma once

#include <functional>
#include <string>

#include "platform/Behaviour.h"
#include "platform/JsonValue.h"

namespace kv {
class Node;
}

// The login view: pre-fills the remembered login, sends the login and takes its reply (session
// token, player data, remember-me, the switch to the game view), and offers registration, the
// universe and world lists, showing the password and an easter egg on the logo. It is also the
// login that the session expiry runs again. Whether a login is good is the server's call.
//
// Layout parameters (node paths below the view unless they start with "/"): `username`,
// `password`, `rememberMe`, `messagePanel`, `messagePanelText`, `messageIcon`, `registerWindow`
// (by default "/registrationView") and `logo` ("LogoPanel/Logo"); the buttons `login`,
// `Register`, `OnLanguage`, `OnUniverse` and the toggle `setShowPassword` are found by name.
class LoginViewController : public kv::Behaviour {
public:
    static LoginViewController* instance;

    static constexpr const char* kWrongLogin = "Incorrect Username / Password ";
    static constexpr const char* kCannotConnect = "Cannot connect to server";
    static constexpr const char* kEasterEggType = "notEnoughResources";
    static constexpr int kEasterEggClicks = 5;
    static constexpr const char* kEasterEggs[] = {
        "Dopefish lives!",
        "Reverse the polarity of the neutron flow.",
        "Open the pod bay doors.",
        "You must construct additional pylons.",
    };

    ~LoginViewController() override;

    // Finds the nodes, wires the controls once and becomes the shell's re-login.
    void onCreate() override;
    void onShow() override;
    // The first run: the remembered login, the games service.
    void onStart() override;
    void onDestroy() override;

    kv::Node* username = nullptr;
    kv::Node* password = nullptr;
    kv::Node* rememberMe = nullptr;
    kv::Node* messagePanel = nullptr;
    kv::Node* messagePanelText = nullptr;
    kv::Node* messageIcon = nullptr;
    kv::Node* registerWindow = nullptr;
    kv::Node* logo = nullptr;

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
    kv::Node* named(const std::string& name);
    kv::Node* field(const std::string& key, const std::string& fallbackPath);
    void wireButton(const std::string& name, std::function<void()> action);
    void wireToggle(kv::Node* toggle, std::function<void()> action);
    void rememberLogin(const std::string& name, const std::string& pass);
    void prefill();
    void initGamesService();
    void showMessage(const std::string& text, const std::string& type);
    void assignRaceIfWaiting();
};
