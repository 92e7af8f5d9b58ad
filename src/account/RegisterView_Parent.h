#pragma once

#include <string>

#include "platform/Behaviour.h"
#include "platform/JsonValue.h"

namespace kv {
class Node;
}

// The registration view, opened from the login view. Its account panel registers a new commander;
// its race panel logs in with the login view's name and password and, once that login is through,
// sets the chosen race. Two tab buttons of the layout ("AccountTab", "RaceTab") switch between the
// panels; the server decides whether an account or a race is accepted.
//
// Layout parameters (node paths): `username`, `password` (the login view's fields; by default the
// nodes of those names); the view's own `email`, `userText`, `passText`, `emailPanel`, `racePanel`
// and the buttons `submitRegistration`, `setRace1`..`setRace3`, `closeWindow`, found below it.
class RegisterView_Parent : public kv::Behaviour {
public:
    static RegisterView_Parent* instance;

    static constexpr const char* kRegistered = "Registration complete!";
    static constexpr const char* kRegistrationFailed = "Registration failed.";
    static constexpr const char* kRaceSet = "Registration complete! Please log in and choose your race!";
    static constexpr const char* kMessageType = "oneButtonError";

    ~RegisterView_Parent() override;

    void onCreate() override;
    void onShow() override;
    void onDestroy() override;

    kv::Node* email = nullptr;
    kv::Node* userText = nullptr;
    kv::Node* passText = nullptr;
    kv::Node* username = nullptr;
    kv::Node* password = nullptr;
    kv::Node* emailPanel = nullptr;
    kv::Node* racePanel = nullptr;

    int raceSet = 0;
    bool settingRace = false;

    void submitRegistration();
    void registerCallback(const kv::JsonValue& response);
    void setRace(int x);
    void assignRace();
    void raceCallback(const kv::JsonValue& response);
    void closeWindow();
    // After any successful login: sends the chosen race when this view is shown and waits for one.
    void loggedIn();

private:
    kv::Node* field(const std::string& name);
    kv::Node* loginField(const std::string& name);
    void wire(const std::string& path, std::function<void()> action);
    void showPanel(bool account);
    void showMessage(const std::string& text);
};
