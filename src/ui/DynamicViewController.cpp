/*
 * Fills one reusable dialog with a message and one or two buttons, and runs what the pressed
 * button stands for. Each opening stores the text and type, shows both buttons and drops the
 * handlers of the previous opening; then the type picks labels and actions, and the left button is
 * placed last. The two connection members hold the current handlers, so nothing from an earlier
 * message may stay in them. Purchases and cancelling go out through the hooks, looked up at the
 * press.
 */
#include "ui/DynamicViewController.h"

#include <spdlog/spdlog.h>

#include "api/NetworkManager.h"
#include "platform/Node.h"
#include "platform/Platform.h"
#include "platform/Scene.h"
#include "platform/SystemServices.h"
#include "shell/GameManager.h"
#include "shell/LanguageManager.h"
#include "shell/SoundManager.h"

void DynamicViewController::onCreate()
{
    textUI = require<kv::Text>("textUI");
    leftBtnUI = require("leftBtnUI");
    rightBtnUI = require("rightBtnUI");
    m_left = require<kv::Button>("leftBtnUI");
    m_right = require<kv::Button>("rightBtnUI");
    m_leftLabel = require<kv::Text>("leftBtnLabel");
    m_rightLabel = require<kv::Text>("rightBtnLabel");
    // Taken from the layout before placeButtons() first moves the left button; read later, a
    // centred left button would pass for its two-button place.
    m_leftPlace = leftBtnUI->anchoredPosition();
    m_rightPlace = rightBtnUI->anchoredPosition();
}

void DynamicViewController::SetFunctionality(const std::string& txt, const std::string& type, std::function<void()> e)
{
    showText(txt, type);
    // An earlier one-button message may have left the right button hidden; the one-button types
    // below hide it again.
    showButtons();
    // The one-button types set no right action, so without this the right button would keep the
    // handler of the message before.
    clearHandlers();
    if (SoundManager::instance) SoundManager::instance->comm();
    auto hide = [this] { disableView(); };
    if (type == "noConnection") {
        setLeft(textId("Retry"), [this] { RetryConnection(); });
        setRight(textId("Close"), [this] { CloseGame(); });
    } else if (type == "speedUp") {
        // The callback may be empty; Yes then only closes the dialog.
        setLeft(textId("Yes"), [this, e = std::move(e)] {
            if (e) e();
            disableView();
        });
        setRight(textId("No"), hide);
    } else if (type == "notEnoughResources") {
        setLeft(textId("OK"), hide);
        rightBtnUI->setActive(false);
        m_rightLabel->setText(tr("Close"));
    } else if (type == "oneButtonError") {
        setLeft(textId("OK"), hide);
        rightBtnUI->setActive(false);
    } else {
        setLeft(textId("OK"), hide);
        setRight(textId("Close"), hide);
    }
    // Must follow the branches above: it reads whether the right button is still active.
    placeButtons();
}

void DynamicViewController::SetFunctionalityGO(const std::string& txt, const std::string& type, kv::Node* g,
                                               std::function<void()>)
{
    showText(txt, type);
    clearHandlers();
    showButtons();
    // The action is chosen now, at opening, and is empty for a type confirmationAction() does not
    // know; OK then only closes.
    setLeft(textId("OK"), [this, action = confirmationAction(type, g)] {
        if (action) action();
        disableView();
    });
    setRight(textId("Close"), [this] { disableView(); });
    placeButtons();
}

// With places at x = -120 and 120, a lone left button goes to x = 0; with both shown it returns to
// -120.
void DynamicViewController::placeButtons()
{
    bool alone = !rightBtnUI->active();
    kv::Vec2 middle{(m_leftPlace.x + m_rightPlace.x) / 2, (m_leftPlace.y + m_rightPlace.y) / 2};
    leftBtnUI->setAnchoredPosition(alone ? middle : m_leftPlace);
}

// The hooks are read when the button is pressed, so that a store that comes later still counts.
std::function<void()> DynamicViewController::confirmationAction(const std::string& type, kv::Node* g)
{
    auto call = [](const std::function<void()>& hook) {
        if (hook) hook();
    };
    auto callWith = [](const std::function<void(int)>& hook, int package) {
        if (hook) hook(package);
    };
    if (type == "confirmCancelBuilding") {
        // Set for this type only, so the other confirmations leave an earlier row referenced here.
        gameObjectRef = kv::NodeRef(g);
        return [this] { confirmCancel(); };
    }
    if (type == "confirmProtection") return [this, call] { call(hooks.buyProtection); };
    if (type == "confirmVacation") return [this, call] { call(hooks.buyVacation); };
    if (type == "confirmPremium1") return [this, callWith] { callWith(hooks.buyPackage, 1); };
    if (type == "confirmPremium2") return [this, callWith] { callWith(hooks.buyPackage, 2); };
    if (type == "confirmResource1") return [this, callWith] { callWith(hooks.buyResource, 1); };
    if (type == "confirmOzone") return [this, call] { call(hooks.confirmedOzone); };
    if (type == "confirmResource") return [this, call] { call(hooks.confiremedResource); };
    return {};
}

void DynamicViewController::disableView() { node().setActive(false); }

void DynamicViewController::RetryConnection()
{
    if (NetworkManager::instance)
        NetworkManager::instance->Connect();
    else
        spdlog::error("No NetworkManager: the connection cannot be checked again");
    disableView();
}

void DynamicViewController::CloseGame()
{
    spdlog::info("Closing Game...");
    platform().system.quit();
}

// Passes the row to the hook only if it still exists; with the row gone or no hook set nothing is
// cancelled, and the dialog closes in each case.
void DynamicViewController::confirmCancel()
{
    if (kv::Node* row = gameObjectRef.get(); !row)
        spdlog::warn("The row to cancel is gone");
    else if (hooks.cancelRow)
        hooks.cancelRow(*row);
    disableView();
}

void DynamicViewController::LogoutAccept()
{
    if (GameManager* shell = GameManager::instance) shell->ChangeView(shell->CurrentView, shell->loginView);
}

void DynamicViewController::LogoutCancel() { disableView(); }

void DynamicViewController::showText(const std::string& txt, const std::string& newType)
{
    // Kept untranslated; only the text node gets the result of tr().
    text = txt;
    type = newType;
    // The client's messages are text IDs; a server's text matches none and shows as sent.
    textUI->setText(tr(txt));
}

void DynamicViewController::showButtons()
{
    leftBtnUI->setActive(true);
    rightBtnUI->setActive(true);
}

void DynamicViewController::clearHandlers()
{
    m_leftAction.disconnect();
    m_rightAction.disconnect();
}

void DynamicViewController::setLeft(const std::string& label, std::function<void()> action)
{
    m_leftLabel->setText(tr(label));
    m_leftAction = m_left->onClick.add(whileAlive(std::move(action)));
}

void DynamicViewController::setRight(const std::string& label, std::function<void()> action)
{
    m_rightLabel->setText(tr(label));
    m_rightAction = m_right->onClick.add(whileAlive(std::move(action)));
}
