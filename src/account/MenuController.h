#pragma once

#include <string>

#include "platform/Behaviour.h"
#include "platform/SingleInstance.h"

namespace kv {
class Node;
class Text;
}  // namespace kv
class LocalizedText;

// The main menu: the commander's name, the language switch and the log-out. The log-out closes
// the application, except when the session expiry runs it (resetLogin set): then it only ends the
// session, and the shell logs in again (it connects to the shell's onResetLogOut).
//
// Its nodes, by name below the menu: `playerName`, `currLangUI` (the code text, whose
// LocalizedText shows the language) and the buttons `OnLeftLanguageButton`,
// `OnRightLanguageButton`, `LogOut`, `closeMenu`.
class MenuController : public kv::Behaviour, public kv::SingleInstance<MenuController> {
public:
    void onCreate() override;
    void onShow() override;
    void onDestroy() override;

    kv::Text* playerName = nullptr;
    kv::Text* currLangUI = nullptr;
    LocalizedText* currentLanguage = nullptr;

    int currentLanguageId = 0;
    std::string currentLanguageText;
    bool resetLogin = false;

    void SetInfo();
    void OnLeftLanguageButton();
    void OnRightLanguageButton();
    // Loads the shown language at once and keeps it as the player's choice; when it cannot be
    // loaded the switch goes back to the current language.
    void ChangeLanguage();
    void LogOut();
    // Hides the menu, as the game view's menu button does when it is open.
    void closeWindow();

private:
    void showLanguage();
    void step(int by);
};
