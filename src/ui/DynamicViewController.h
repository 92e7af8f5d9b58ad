#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/Behaviour.h"

namespace kv {
class Node;
}

// The one modal message dialog: a message and at most two buttons, whose labels and actions the
// dialog type alone decides. Opened through GameManager (EnableDynamicView and
// EnableDynamicViewForObject); opening it while it is shown replaces text, type and buttons.
// Layout parameters `textUI`, `leftBtnUI`, `rightBtnUI`: paths below the dialog view; each
// button's first child carries its label.
class DynamicViewController : public kv::Behaviour {
public:
    // What the confirmations act on, outside the dialog: the action row behind
    // "confirmCancelBuilding" and the store's purchases. Unset, the confirmation only closes the
    // dialog; the action rows and the store fill these in.
    struct Hooks {
        std::function<void(kv::Node& row)> cancelRow;
        std::function<void()> buyProtection;
        std::function<void()> buyVacation;
        std::function<void(int package)> buyPackage;
        std::function<void(int package)> buyResource;
        std::function<void()> confirmedOzone;
        std::function<void()> confiremedResource;
    };

    void onCreate() override;

    kv::Node* textUI = nullptr;
    kv::Node* leftBtnUI = nullptr;
    kv::Node* rightBtnUI = nullptr;
    std::string text;
    std::string type;
    kv::Node* gameObjectRef = nullptr;
    Hooks hooks;

    // A message type: "noConnection", "speedUp" (runs `e` on "Yes"), "notEnoughResources",
    // "oneButtonError"; any other type gets "OK" and "Close", both closing. Plays the comm sound.
    void SetFunctionality(const std::string& txt, const std::string& type, std::function<void()> e = {});
    // A confirmation type ("confirmCancelBuilding", "confirmProtection", ...): "OK" runs its action
    // and closes, "Close" closes. `g` is kept for "confirmCancelBuilding" only; `e` is not used.
    void SetFunctionalityGO(const std::string& txt, const std::string& type, kv::Node* g, std::function<void()> e = {});

    void disableView();
    void RetryConnection();
    void CloseGame();
    void confirmCancel();
    void LogoutAccept();
    void LogoutCancel();

private:
    void showText(const std::string& txt, const std::string& type);
    void showButtons();
    void clearHandlers();
    void wire(kv::Node* button, std::function<void()> action);
    static void setLabel(kv::Node* button, const std::string& label);
    std::function<void()> confirmationAction(const std::string& type, kv::Node* g);

    std::shared_ptr<DynamicViewController*> m_alive;
};
