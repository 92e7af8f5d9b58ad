#pragma once

#include <functional>
#include <string>

#include "platform/Behaviour.h"
#include "platform/Connection.h"
#include "platform/NodeRef.h"
#include "shell/MessageDialog.h"

namespace kv {
class Button;
class Node;
class Text;
}  // namespace kv

// The one modal message dialog: a message and at most two buttons, whose labels and actions the
// dialog type alone decides. Opened through GameManager (EnableDynamicView and
// EnableDynamicViewForObject); opening it while it is shown replaces text, type and buttons.
// Its nodes: the text `textUI`, the buttons `leftBtnUI` and `rightBtnUI` with their labels
// `leftBtnLabel` and `rightBtnLabel`.
class DynamicViewController : public kv::Behaviour, public MessageDialog {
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

    kv::Text* textUI = nullptr;
    kv::Node* leftBtnUI = nullptr;
    kv::Node* rightBtnUI = nullptr;
    std::string text;
    std::string type;
    // The row behind "confirmCancelBuilding"; null once that row is destroyed (lists are rebuilt
    // from every reply while the dialog waits).
    kv::NodeRef gameObjectRef;
    Hooks hooks;

    // A message type: "noConnection", "speedUp" (runs `e` on "Yes"), "notEnoughResources",
    // "oneButtonError"; any other type gets "OK" and "Close", both closing. Plays the comm sound.
    void SetFunctionality(const std::string& txt, const std::string& type, std::function<void()> e = {}) override;
    // A confirmation type ("confirmCancelBuilding", "confirmProtection", ...): "OK" runs its action
    // and closes, "Close" closes. `g` is kept for "confirmCancelBuilding" only; `e` is not used.
    void SetFunctionalityGO(const std::string& txt, const std::string& type, kv::Node* g,
                            std::function<void()> e = {}) override;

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
    void setLeft(const std::string& label, std::function<void()> action);
    void setRight(const std::string& label, std::function<void()> action);
    // The left button where the two-button layout puts it, or, alone, in the middle of both places.
    void placeButtons();
    std::function<void()> confirmationAction(const std::string& type, kv::Node* g);

    kv::Button* m_left = nullptr;
    kv::Button* m_right = nullptr;
    kv::Text* m_leftLabel = nullptr;
    kv::Text* m_rightLabel = nullptr;
    kv::Connection m_leftAction;
    kv::Connection m_rightAction;
    kv::Vec2 m_leftPlace, m_rightPlace;
};
