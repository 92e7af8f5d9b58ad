#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/JsonValue.h"
#include "platform/Listeners.h"
#include "platform/SingleInstance.h"
#include "shell/LanguageManager.h"

namespace kv {
class Clock;
class Node;
}  // namespace kv
struct LoginReply;
class MessageDialog;

// The shell: holds every top-level view and switches them, opens the one modal message dialog,
// runs the session timer, keeps the universe catalogue, the speed motivation tables, the ranking
// panel and the hand-over fields through which one view passes a choice to the next. Sits on the
// canvas of the screen layout and finds its views there by their names (the field names). It
// decides nothing about the game: views and the server do. Views it does not know (they live in
// the subsystems above it) connect to its events.
class GameManager : public kv::Behaviour, public kv::SingleInstance<GameManager> {
public:
    static constexpr int NORMAL_BG = 0;
    static constexpr int SAFE_BG = 1;
    static constexpr int ATTACKED_BG = 2;
    static constexpr const char* SUCCESS = "SUCCESS";
    static constexpr const char* ERROR = "ERROR";

    // Seconds after the stored login time that the session is still good for.
    static constexpr long long kSessionSeconds = 1800;
    // The chat's invitation prompt, over every view.
    static constexpr const char* kChatPrompt = "chatManager";
    static constexpr const char* kReloginMessage = textId("A re-login is required. Stand by.");

    GameManager();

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
    // Build buttons the planet view asks of the list it opens (1, or 3 for ships and defences);
    // each row keeps its own count, which is what it shows.
    int numBuyOptions = 1;
    int totalHr = 0, totalMin = 0, totalSec = 0;
    std::string thingToBuild, planetID;
    // Summed over a whole fleet: 64 bits, so that large fleets do not overflow.
    long long cargoSpace = 0;
    std::string speed;
    std::string chosenSpeedMot;
    std::string chosenSpeedMotPrice;
    std::string savedC1, savedC2, savedC3;
    std::string regUser, regPass, regEmail;
    bool dontClearPlanets = false;
    bool startTimer = false;

    // Moments views react to. A view connects in onCreate and keeps the connection
    // (Behaviour::keep); an event no view is connected to does nothing.
    // resetLogin, for the main menu: set its reset flag and log out (token cleared, planet rows
    // dropped, menu hidden). With no menu connected the menu is hidden here instead.
    kv::Listeners<> onResetLogOut;
    // resetLogin, for the login view: log in again with the name and password in its fields.
    kv::Listeners<> onResetLogin;
    // The game view's planet rows are to go (the log-out).
    kv::Listeners<> onDropPlanetRows;
    // The request layer's re-login succeeded and the game view is shown.
    kv::Listeners<> onLoggedInAgain;
    // Replies of the request layer for the economy and fleet views: the action view leaves the
    // upgrade list; the ship mission chooser goes back when it shows its error; it closes its
    // options.
    kv::Listeners<> onLeaveUpgradeScreen;
    kv::Listeners<> onShipyardRequired;
    kv::Listeners<> onCloseMissionOptions;

    // What every successful login does first: store the login time (kept in memory for the
    // session timer, written through to the preferences), start the session timer and hand the
    // session token and the player's values to PlayerManager. Each store that exists takes its
    // part.
    static void startSession(const LoginReply& reply, const kv::Clock& clock);
    // Asks the game view to drop its planet rows.
    void DropPlanetRows() { onDropPlanetRows.fire(); }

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

    // Whole seconds from the stored login time text to `now`; empty when the text is no such time.
    static std::optional<long long> secondsSinceLogin(const std::string& loginTime,
                                                      std::chrono::system_clock::time_point now);

private:
    void completeSpeedTables();
    void checkSession();
    void hideEveryViewButLogin();
    void wireButtons();
    void loadChosenLanguage();
    void showRanking(const kv::JsonValue& response);
    void fitRankingContent();
    static void show(kv::Node* view, bool on);
    MessageDialog* dialog();
    void showDialog();

    kv::Text* m_rankingLabel = nullptr;
    // The stored "loginTime" as the session timer reads it every frame: read from the
    // preferences only when no login of this run has set it.
    std::optional<std::chrono::system_clock::time_point> m_loginTime;
    bool m_loginTimeKnown = false;
    bool m_duplicate = false;
    bool m_tablesCompleted = false;
};
