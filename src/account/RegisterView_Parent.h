#pragma once

#include <string>

#include "platform/Behaviour.h"
#include "platform/JsonValue.h"
#include "platform/SingleInstance.h"
#include "shell/LanguageManager.h"

namespace kv {
class InputField;
class Node;
}  // namespace kv

// The registration view, opened from the login view. Its account panel registers a new commander;
// its race panel logs in with the login view's name and password and, once that login is through,
// sets the chosen race. Two tab buttons of the layout ("AccountTab", "RaceTab") switch between the
// panels; the server decides whether an account or a race is accepted.
//
// Its nodes, by name below the view: the fields `email`, `userText`, `passText`, the panels
// `emailPanel` and `racePanel` and the buttons `submitRegistration`, `setRace1`..`setRace3`,
// `closeRegistration`, `AccountTab`, `RaceTab`. The login view's name and password come from the
// login view, and a registration the server accepts puts the registered ones there. A refused
// one shows "Registration failed." with the server's reason after it.
class RegisterView_Parent : public kv::Behaviour, public kv::SingleInstance<RegisterView_Parent> {
public:
    static constexpr const char* kRegistered = textId("Registration complete!");
    static constexpr const char* kRegistrationFailed = textId("Registration failed.");
    static constexpr const char* kRaceSet = textId("Registration complete! Please log in and choose your race!");
    static constexpr const char* kMessageType = "oneButtonError";

    void onCreate() override;
    void onShow() override;
    void onDestroy() override;

    kv::InputField* email = nullptr;
    kv::InputField* userText = nullptr;
    kv::InputField* passText = nullptr;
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
    // After any successful login, with the game view open: sends the chosen race when this view
    // is shown and waits for one, and closes the view. A refused race is then chosen again in the
    // game view's race window.
    void loggedIn();

private:
    void showPanel(bool account);
    void fillLoginForm();
    void showMessage(const std::string& text);
};
