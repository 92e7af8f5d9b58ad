#pragma once

#include <string>

#include "platform/Behaviour.h"
#include "shell/LanguageManager.h"

namespace kv {
class Text;
}

// One button of the battle-report list: a tap opens its report page in the browser. A button
// without a usable link says so instead of handing the browser something that is no address, and
// one whose page no browser opened shows the address.
class Button_LoadBattleReport : public kv::Behaviour {
public:
    static constexpr const char* kErrorMessage = textId("Error loading report.");
    // When no browser opens the page, the dialog shows its address to copy.
    static constexpr const char* kNoBrowserMessage = textId("The page could not be opened. Its address:");

    void onCreate() override;

    std::string reportLink;
    kv::Text* buttonText = nullptr;

    void openReport();
};
