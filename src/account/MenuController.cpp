#include "account/MenuController.h"

#include <spdlog/spdlog.h>

#include "platform/Node.h"
#include "platform/Platform.h"
#include "platform/SystemServices.h"
#include "shell/GameManager.h"
#include "shell/LanguageManager.h"
#include "shell/LocalizedText.h"
#include "shell/PlayerManager.h"
#include "shell/SoundManager.h"
#include "ui/GameViewController.h"

MenuController* MenuController::instance = nullptr;

MenuController::~MenuController()
{
    if (instance == this) instance = nullptr;
}

kv::Node* MenuController::element(const std::string& name)
{
    std::string path = param(name);
    if (!path.empty()) return require(path);
    if (kv::Node* found = node().findDescendant(name)) return found;
    return require(name);
}

void MenuController::onCreate()
{
    instance = this;
    playerName = element("playerName");
    currLangUI = element("currLangUI");
    kv::Node* language = param("currentLanguage").empty() ? currLangUI : element("currentLanguage");
    currentLanguage = language ? language->behaviour<LocalizedText>() : nullptr;
    if (language && !currentLanguage)
        spdlog::error("Layout: the menu's language text '{}' has no LocalizedText", language->path());

    auto wire = [this](const std::string& name, std::function<void()> action) {
        kv::Node* button = element(name);
        if (button && button->button()) button->button()->onClick.add(std::move(action));
    };
    wire("OnLeftLanguageButton", [this] { OnLeftLanguageButton(); });
    wire("OnRightLanguageButton", [this] { OnRightLanguageButton(); });
    wire("LogOut", [this] { LogOut(); });
    wire("closeWindow", [this] { closeWindow(); });

    if (GameManager::instance)
        GameManager::instance->menuLogOutForReset = [] {
            if (!instance) return;
            instance->resetLogin = true;
            instance->LogOut();
        };
}

void MenuController::onDestroy()
{
    if (instance != this) return;
    instance = nullptr;
    if (GameManager::instance) GameManager::instance->menuLogOutForReset = nullptr;
}

void MenuController::onShow()
{
    const auto& languages = LanguageManager::Instance().languages;
    const std::string& locale = LanguageManager::Instance().currentLocale;
    for (std::size_t i = 0; i < languages.size(); ++i)
        if (languages[i] == locale) currentLanguageId = static_cast<int>(i);
    SetInfo();
}

void MenuController::SetInfo()
{
    showLanguage();
    if (playerName && playerName->text())
        playerName->text()->setText(PlayerManager::instance ? PlayerManager::instance->PlayerName : "");
}

void MenuController::showLanguage()
{
    const auto& languages = LanguageManager::Instance().languages;
    if (currentLanguageId < 0 || currentLanguageId >= static_cast<int>(languages.size())) return;
    currentLanguageText = languages[currentLanguageId];
    if (currLangUI && currLangUI->text()) currLangUI->text()->setText(currentLanguageText);
    if (currentLanguage) currentLanguage->LocalizedID(currentLanguageText);
}

void MenuController::step(int by)
{
    int count = static_cast<int>(LanguageManager::Instance().languages.size());
    if (count == 0) return;
    currentLanguageId = ((currentLanguageId + by) % count + count) % count;
    showLanguage();
    ChangeLanguage();
}

void MenuController::OnLeftLanguageButton() { step(-1); }

void MenuController::OnRightLanguageButton() { step(1); }

void MenuController::LogOut()
{
    if (!resetLogin) platform().system.quit();
    resetLogin = false;
    auto* shell = GameManager::instance;
    if (shell && shell->CurrentView) {
        shell->dontClearPlanets = false;
        if (PlayerManager::instance) PlayerManager::instance->SessionToken.clear();
        if (GameViewController::instance) GameViewController::instance->deletePlanets();
    }
    node().setActive(false);
}

void MenuController::closeWindow()
{
    if (SoundManager::instance) SoundManager::instance->beep();
    node().setActive(false);
}
