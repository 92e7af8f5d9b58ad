#include "ui/DynamicViewController.h"

#include <memory>

#include <spdlog/spdlog.h>

#include "api/NetworkManager.h"
#include "platform/Node.h"
#include "platform/Platform.h"
#include "platform/Scene.h"
#include "platform/SystemServices.h"
#include "shell/GameManager.h"
#include "shell/SoundManager.h"

void DynamicViewController::onCreate()
{
    textUI = require(param("textUI", "textUI"));
    leftBtnUI = require(param("leftBtnUI", "leftBtnUI"));
    rightBtnUI = require(param("rightBtnUI", "rightBtnUI"));
    for (kv::Node* button : {leftBtnUI, rightBtnUI}) {
        if (!button) continue;
        if (!button->button()) spdlog::error("Layout: the dialog's '{}' is no button", button->path());
        kv::Node* label = button->child(0);
        if (!label || !label->text())
            spdlog::error("Layout: the dialog's '{}' needs a first child with a text", button->path());
    }
    // The row kept for "confirmCancelBuilding" may be destroyed while the dialog waits (lists are
    // rebuilt from every reply): forget it then. The observer outlives nothing it points to.
    m_alive = std::make_shared<DynamicViewController*>(this);
    scene().addDestroyObserver([alive = std::weak_ptr<DynamicViewController*>(m_alive)](kv::Node& node) {
        if (auto self = alive.lock(); self && (*self)->gameObjectRef == &node) (*self)->gameObjectRef = nullptr;
    });
}

void DynamicViewController::SetFunctionality(const std::string& txt, const std::string& type, std::function<void()> e)
{
    showText(txt, type);
    showButtons();
    clearHandlers();
    if (SoundManager::instance) SoundManager::instance->comm();
    auto hide = [this] { disableView(); };
    if (type == "noConnection") {
        wire(leftBtnUI, [this] { RetryConnection(); });
        setLabel(leftBtnUI, "Retry");
        wire(rightBtnUI, [this] { CloseGame(); });
        setLabel(rightBtnUI, "Close");
    } else if (type == "speedUp") {
        wire(leftBtnUI, [this, e = std::move(e)] {
            if (e) e();
            disableView();
        });
        setLabel(leftBtnUI, "Yes");
        wire(rightBtnUI, hide);
        setLabel(rightBtnUI, "No");
    } else if (type == "notEnoughResources") {
        wire(leftBtnUI, hide);
        setLabel(leftBtnUI, "OK");
        if (rightBtnUI) rightBtnUI->setActive(false);
        setLabel(rightBtnUI, "Close");
    } else if (type == "oneButtonError") {
        wire(leftBtnUI, hide);
        setLabel(leftBtnUI, "OK");
        if (rightBtnUI) rightBtnUI->setActive(false);
    } else {
        wire(leftBtnUI, hide);
        setLabel(leftBtnUI, "OK");
        wire(rightBtnUI, hide);
        setLabel(rightBtnUI, "Close");
    }
}

void DynamicViewController::SetFunctionalityGO(const std::string& txt, const std::string& type, kv::Node* g,
                                               std::function<void()>)
{
    showText(txt, type);
    clearHandlers();
    showButtons();
    wire(leftBtnUI, [this, action = confirmationAction(type, g)] {
        if (action) action();
        disableView();
    });
    wire(rightBtnUI, [this] { disableView(); });
    setLabel(leftBtnUI, "OK");
    setLabel(rightBtnUI, "Close");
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
        gameObjectRef = g;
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

void DynamicViewController::confirmCancel()
{
    if (!gameObjectRef)
        spdlog::warn("The row to cancel is gone");
    else if (hooks.cancelRow)
        hooks.cancelRow(*gameObjectRef);
    disableView();
}

void DynamicViewController::LogoutAccept()
{
    if (GameManager* shell = GameManager::instance) shell->ChangeView(shell->CurrentView, shell->loginView);
}

void DynamicViewController::LogoutCancel() { disableView(); }

void DynamicViewController::showText(const std::string& txt, const std::string& newType)
{
    text = txt;
    type = newType;
    if (textUI && textUI->text()) textUI->text()->setText(txt);
}

void DynamicViewController::showButtons()
{
    for (kv::Node* button : {leftBtnUI, rightBtnUI})
        if (button) button->setActive(true);
}

void DynamicViewController::clearHandlers()
{
    for (kv::Node* button : {leftBtnUI, rightBtnUI})
        if (button && button->button()) button->button()->onClick.clear();
}

void DynamicViewController::wire(kv::Node* button, std::function<void()> action)
{
    if (button && button->button()) button->button()->onClick.add(std::move(action));
}

void DynamicViewController::setLabel(kv::Node* button, const std::string& label)
{
    kv::Node* first = button ? button->child(0) : nullptr;
    if (first && first->text()) first->text()->setText(label);
}
