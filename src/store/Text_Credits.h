#pragma once

#include <string>

#include "platform/Behaviour.h"
#include "platform/JsonValue.h"
#include "platform/Scheduler.h"
#include "shell/LanguageManager.h"

namespace kv {
class Text;
}

// The live credits label: while shown it asks for the player's balance at once and then every
// second (one poll, however often it is shown), keeps the bare balance in PlayerManager.Credits
// and shows it as "CREDITS\n<balance>" ("CREDITS:" until the first answer). A reply holding
// "null" changes nothing; a balance that is no whole number makes the reply unreadable.
class Text_Credits : public kv::Behaviour {
public:
    static constexpr double kPollSeconds = 1;
    static constexpr const char* kWaiting = textId("CREDITS:");
    static constexpr const char* kPrefix = textId("CREDITS\n");

    void onCreate() override;
    void onShow() override;
    void update(double dt) override;
    void onHide() override;

    void getCredits();
    void onCredits(const kv::JsonValue& reply);

private:
    kv::Text* m_label = nullptr;
    bool m_answered = false;
    // The balance the label shows, so an unchanged one costs no new text.
    std::string m_shown;
    kv::Scheduler::Id m_poll = 0;
};
