#pragma once

#include <string>

#include "platform/Behaviour.h"

namespace kv {
class Node;
}
class LocalizedText;

// The main menu: the commander's name, the language switch and the log-out. The log-out closes
// the application, except when the session expiry runs it (resetLogin set): then it only ends the
// session, and the shell logs in again. Registers itself as the shell's menuLogOutForReset.
//
// Layout parameters (paths below the menu): `playerName`, `currLangUI` (the code text),
// `currentLanguage` (the node whose LocalizedText shows the language; by default currLangUI) and
// the buttons `OnLeftLanguageButton`, `OnRightLanguageButton`, `LogOut`, `closeWindow`.
class MenuController : public kv::Behaviour {
public:
    static MenuController* instance;

    ~MenuController() override;

    void onCreate() override;
    void onShow() override;
    void onDestroy() override;

    kv::Node* playerName = nullptr;
    kv::Node* currLangUI = nullptr;
    LocalizedText* currentLanguage = nullptr;

    int currentLanguageId = 0;
    std::string currentLanguageText;
    bool resetLogin = false;

    void SetInfo();
    void OnLeftLanguageButton();
    void OnRightLanguageButton();
    // Changes nothing: the client loads no language documents.
    void ChangeLanguage() {}
    void LogOut();
    // Hides the menu, as the game view's menu button does when it is open.
    void closeWindow();

private:
    kv::Node* element(const std::string& name);
    void showLanguage();
    void step(int by);
};
