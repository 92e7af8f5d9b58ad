#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/JsonValue.h"
#include "platform/NodeRef.h"
#include "platform/RepeatingTimer.h"
#include "platform/Scheduler.h"
#include "platform/SingleInstance.h"
#include "shell/LanguageManager.h"
#include "ui/AttackCountdown.h"

namespace kv {
class Node;
}

// The home screen after login: one row per planet, the safe or attacked panel with the countdown
// to the closest incoming attack, and the entry icons. While shown it asks for the planets and
// the incoming attacks every 3 seconds; the rows are made here and fill themselves (CreatePlanet).
// It decides nothing about attacks: it shows what the server says. Rows are named after their
// planet ("Planet_123").
class GameViewController : public kv::Behaviour, public kv::SingleInstance<GameViewController> {
public:
    static constexpr double kPollSeconds = 3;
    static constexpr std::chrono::milliseconds kAttackTimerInterval{1000};
    static constexpr const char* kRowTemplate = "Prefabs/Planet";
    static constexpr const char* kContainerTag = "PlanetsContainer";
    // The line after the last planet row that says how many planets have no row.
    static constexpr float kNoteWidth = 900;
    static constexpr float kNoteHeight = 80;
    static constexpr const char* kChooseRaceMessage = textId("Please select your race.");

    using TimerFactory =
        std::function<std::unique_ptr<kv::RepeatingTimer>(std::chrono::milliseconds, std::function<void()>)>;

    GameViewController();
    ~GameViewController() override;

    void onCreate() override;
    void onStart() override;
    void onShow() override;
    void update(double dt) override;
    void onHide() override;
    void onDestroy() override;

    kv::Text* attackTime = nullptr;
    kv::Node* safePanel = nullptr;
    kv::Node* attackedPanel = nullptr;
    kv::Node* chooseRaceWindow = nullptr;
    kv::Node* shoppingView = nullptr;
    kv::Node* shopIcon = nullptr;
    kv::Node* messageIcon = nullptr;
    kv::Node* battleReportIcon = nullptr;

    bool planetsLoaded = false;
    bool attacksLoaded = false;
    std::unique_ptr<kv::RepeatingTimer> attackTimer;
    AttackCountdown closestAttackTime;
    // The rows this view made; a row destroyed elsewhere reads null here.
    std::vector<kv::NodeRef> planets;

    // Makes attackTimer: a kv::TimerThread unless a test puts a timer on its manual clock here.
    TimerFactory makeAttackTimer;

    void GetViewInfo();
    void onPlanetsInfo(const kv::JsonValue& response);
    void onAttackInfo(const kv::JsonValue& response);
    // The timer's tick, on the timer's thread: touches closestAttackTime only.
    void OnAttackTicker();
    void SetBg();
    void setAttacksIndicators();
    void createPlanets();
    void deletePlanets();
    void checkRace();

    // The text the countdown shows now.
    std::string attackTimeText() const;

private:
    static void show(kv::Node* node, bool on);
    void showEntryControls(bool on);
    void bothArrived();
    void refreshRows();
    std::size_t liveRows(const kv::Node& container) const;

    kv::Node* m_container = nullptr;
    kv::Scheduler::Id m_poll = 0;
};
