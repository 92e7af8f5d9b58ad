#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/JsonValue.h"

namespace kv {
class Node;
}

// The shell: holds every top-level view and switches them, opens the one modal message dialog,
// runs the session timer, keeps the universe catalogue, the speed motivation tables, the ranking
// panel and the hand-over fields through which one view passes a choice to the next. Sits on the
// canvas of the screen layout; finds its views there by name (a parameter named like the field
// may give another path). It decides nothing about the game: views and the server do.
class GameManager : public kv::Behaviour {
public:
    static GameManager* instance;

    static constexpr int NORMAL_BG = 0;
    static constexpr int SAFE_BG = 1;
    static constexpr int ATTACKED_BG = 2;
    static constexpr const char* SUCCESS = "SUCCESS";
    static constexpr const char* ERROR = "ERROR";

    // Seconds after the stored login time that the session is still good for.
    static constexpr long long kSessionSeconds = 1800;
    static constexpr const char* kReloginMessage = "A re-login is required. Stand by.";
    static constexpr const char* kRankingHeading = "TOP COMMANDERS\n\n";

    GameManager();
    ~GameManager() override;

    void onCreate() override;
    void onStart() override;
    void update(double dt) override;
    void onDestroy() override;

    // Views (assigned from the layout by name).
    kv::Node* loginView = nullptr;
    kv::Node* gameView = nullptr;
    kv::Node* planetView = nullptr;
    kv::Node* actionView = nullptr;
    kv::Node* attackView = nullptr;
    kv::Node* dynamicView = nullptr;
    kv::Node* menuView = nullptr;
    kv::Node* dynamicBoxBoxView = nullptr;
    kv::Node* rankingView = nullptr;
    kv::Node* rankingText = nullptr;
    kv::Node* rankingButton = nullptr;
    kv::Node* chatView = nullptr;
    kv::Node* chatIconButton = nullptr;
    kv::Node* searchView = nullptr;
    kv::Node* searchViewWindow = nullptr;
    kv::Node* loadingSpinnyThing = nullptr;
    kv::Node* recyclePanel = nullptr;
    kv::Node* repairView = nullptr;
    kv::Node* repairButton = nullptr;
    kv::Node* background = nullptr;
    kv::Node* CurrentView = nullptr;

    // Universe key (lower case) -> its world numbers.
    std::map<std::string, std::vector<std::string>> universes;

    // Paired by index: percent offered, its price in credits.
    std::vector<int> speedMotPerc;
    std::vector<int> speedMotCost;

    // Hand-over fields.
    int chosenPlanetID = 0;
    std::string actionType;
    bool isInUpgradeScreen = false;
    int numActionElemSendingRequest = 0;
    int totalHr = 0, totalMin = 0, totalSec = 0;
    std::string thingToBuild, planetID;
    int cargoSpace = 0;
    std::string speed;
    std::string chosenSpeedMot;
    std::string savedC1, savedC2, savedC3;
    std::string regUser, regPass, regEmail;
    bool dontClearPlanets = false;
    bool startTimer = false;

    // What resetLogin asks of the main menu and of the login view. The menu's hook sets its reset
    // flag and logs out (token cleared, planet rows dropped, menu hidden); the login view's hook
    // logs in again with the name and password still in its fields. Unset, both do nothing; the
    // menu is then hidden here so that it does not cover the login view.
    std::function<void()> menuLogOutForReset;
    std::function<void()> loginViewLogin;

    void ChangeView(kv::Node* fromView, kv::Node* toView);
    void NavigateToView(kv::Node* view);
    void EnableDynamicView(const std::string& text, const std::string& type, std::function<void()> e = {});
    void EnableDynamicViewForObject(const std::string& text, const std::string& type, kv::Node* g,
                                    std::function<void()> e = {});
    void DisableDynamicView();
    void EnableMenuView();
    void ChangeBackground(int index);
    static std::string HandleResponse(const kv::JsonValue& response);
    void showRankingPanel(bool set);
    void showChatWindow();
    void showRepairPanel();
    void openRecyclePanel();
    void resetLogin();

    // The ranking reply as the panel shows it: the heading, then one block per commander.
    static std::string rankingTextFor(const kv::JsonValue& response);
    // One commander's block; a missing key throws kv::JsonReadError like every reply read.
    static std::string rankingBlockFor(const kv::JsonValue& commander);

    // Whole seconds from the stored login time text to `now`; empty when the text is no such time.
    static std::optional<long long> secondsSinceLogin(const std::string& loginTime,
                                                      std::chrono::system_clock::time_point now);

private:
    kv::Node* findView(const std::string& field);
    void completeSpeedTables();
    void checkSession();
    void wireButtons();
    void showRanking(const kv::JsonValue& response);
    void fitRankingContent();
    static void show(kv::Node* view, bool on);
    void showDialog();

    bool m_duplicate = false;
    bool m_tablesCompleted = false;
};
