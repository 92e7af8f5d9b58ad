#pragma once

#include <optional>
#include <string>
#include <vector>

#include "alerts/AlertRules.h"
#include "api/NetworkManager.h"
#include "platform/Behaviour.h"
#include "platform/Scheduler.h"

// Alerts while the game is in the background. It follows the replies the views poll (incoming
// attacks, process queues, fleets under way, unread counts) through the request layer, hands them
// to AlertRules and shows what that returns as desktop notifications; an incoming attack also
// plays the alert sound and makes the taskbar entry ask for attention. While the window is in the
// background it asks for one reply a minute itself: the fleets under way, or, when no view has
// asked for the attacks in the last minute, every other time the attacks. While an attack is under
// way the window's title counts down to the closest landing ("00:19:30 ⚔ Karvost"). A click on a
// notification raises the window and opens what it is about. Nothing of it runs without a session.
//
// It sits on the screen's root, beside the shell's single objects.
class AlertsController : public kv::Behaviour {
public:
    static constexpr double kBackgroundPollSeconds = 60;
    static constexpr const char* kTitleMark = " \u2694 ";

    void onCreate() override;
    void onStart() override;
    void onDestroy() override;

    // What a click on a notification opens: "planet:<id>", "fleets" or "messages".
    void open(const std::string& target);

private:
    void stateReply(NetworkManager::StateReply kind, const std::string& detail, const kv::JsonValue& reply);
    void backgroundChanged(bool background);
    void poll();
    void show(const std::vector<AlertRules::Alert>& alerts);
    void timeReached();
    // After anything that moves the next due time or the closest landing.
    void reschedule();
    void updateTitle();
    // Forgets the last session's state when another player, universe or world logs in.
    bool sessionMatches();
    std::string planetText(const std::string& planetId) const;
    std::string itemName(const std::string& processType, const std::string& itemId) const;
    double now() const;

    kv::Node* m_fleetActivity = nullptr;
    kv::Node* m_messagesIcon = nullptr;
    AlertRules m_rules;
    std::string m_sessionKey;
    kv::Scheduler::Id m_poll = 0;
    kv::Scheduler::Id m_due = 0;
    kv::Scheduler::Id m_titleTick = 0;
    double m_lastAttacksReply = -1;
    bool m_pollAttacksNext = false;
};
