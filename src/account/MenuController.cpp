/*
 * Steps through the available languages and ends the session. currentLanguageId is an index into
 * LanguageManager's list: onShow() sets it to the locale in use, step() moves it, showLanguage()
 * copies the entry to currentLanguageText, and ChangeLanguage() loads that text, so showLanguage()
 * has to run first. LogOut() serves both the button and the shell's onResetLogOut event, and
 * resetLogin tells the two apart.
 */
#include "account/MenuController.h"

#include <spdlog/spdlog.h>

#include "platform/Node.h"
#include "platform/Platform.h"
#include "platform/SystemServices.h"
#include "shell/GameManager.h"
#include "shell/LanguageManager.h"
#include "shell/LocalDataManager.h"
#include "shell/LocalizedText.h"
#include "shell/PlayerManager.h"
#include "shell/SoundManager.h"

void MenuController::onCreate()
{
    claimInstance(this);
    playerName = require<kv::Text>("playerName");
    currLangUI = require<kv::Text>("currLangUI");
    currentLanguage = currLangUI->node().behaviour<LocalizedText>();
    if (!currentLanguage)
        spdlog::error("Layout: the menu's language text '{}' has no LocalizedText", currLangUI->node().path());

    wire("OnLeftLanguageButton", [this] { OnLeftLanguageButton(); });
    wire("OnRightLanguageButton", [this] { OnRightLanguageButton(); });
    wire("LogOut", [this] { LogOut(); });
    wire("closeMenu", [this] { closeWindow(); });

    if (GameManager::instance)
        keep(GameManager::instance->onResetLogOut.add([this] {
            // Set before the call, because LogOut() reads the flag to decide whether the
            // application quits.
            resetLogin = true;
            LogOut();
        }));
}

void MenuController::onDestroy() { releaseInstance(); }

void MenuController::onShow()
{
    const auto& languages = LanguageManager::Instance().languages;
    const std::string& locale = LanguageManager::Instance().currentLocale;
    // A locale that is not in the list leaves the index where it was.
    for (std::size_t i = 0; i < languages.size(); ++i)
        if (languages[i] == locale) currentLanguageId = static_cast<int>(i);
    SetInfo();
}

void MenuController::SetInfo()
{
    showLanguage();
    playerName->setText(PlayerManager::instance ? PlayerManager::instance->PlayerName : "");
}

void MenuController::showLanguage()
{
    const auto& languages = LanguageManager::Instance().languages;
    if (currentLanguageId < 0 || currentLanguageId >= static_cast<int>(languages.size())) return;
    currentLanguageText = languages[currentLanguageId];
    currLangUI->setText(currentLanguageText);
    if (currentLanguage) currentLanguage->LocalizedID(currentLanguageText);
}

void MenuController::step(int by)
{
    int count = static_cast<int>(LanguageManager::Instance().languages.size());
    if (count == 0) return;
    // Wraps at both ends. With 3 languages, a step of -1 from 0 gives -1 % 3 = -1, and adding 3
    // makes it 2; a step of 1 from 2 gives 0. The added count is needed because % keeps the minus
    // sign in C++.
    currentLanguageId = ((currentLanguageId + by) % count + count) % count;
    showLanguage();
    ChangeLanguage();
}

void MenuController::ChangeLanguage()
{
    LanguageManager& manager = LanguageManager::Instance();
    if (!manager.LoadLanguage(currentLanguageText)) {
        const auto& languages = manager.languages;
        for (std::size_t i = 0; i < languages.size(); ++i)
            if (languages[i] == manager.currentLocale) currentLanguageId = static_cast<int>(i);
        showLanguage();
        return;
    }
    // Reached only after a successful load, so a language that failed to load is not stored as the
    // preference.
    if (LocalDataManager::instance)
        LocalDataManager::instance->SaveData(LanguageManager::kPreferenceKey, currentLanguageText);
}

void MenuController::OnLeftLanguageButton() { step(-1); }

void MenuController::OnRightLanguageButton() { step(1); }

void MenuController::LogOut()
{
    if (!resetLogin) platform().system.quit();
    // Cleared right after use, so that the next press of the button quits the application again.
    resetLogin = false;
    auto* shell = GameManager::instance;
    if (shell && shell->CurrentView) {
        shell->dontClearPlanets = false;
        if (PlayerManager::instance) PlayerManager::instance->SessionToken.clear();
        shell->DropPlanetRows();
    }
    node().setActive(false);
}

void MenuController::closeWindow()
{
    if (SoundManager::instance) SoundManager::instance->beep();
    node().setActive(false);
}
