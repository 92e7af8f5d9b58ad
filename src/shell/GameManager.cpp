/*
 * Holds the shell's top-level views, switches between them, and ends a login session when its time
 * is up. onCreate claims the single instance, resolves the views by name and wires the buttons; a
 * second instance drops out there and stays inert. startSession records the login time and starts
 * the timer, which update checks on each frame through checkSession. On expiry the dialog opens
 * and resetLogin brings back the login view. The ranking panel fetches its data when opened, and
 * showRanking writes the reply into a scrolled text.
 */
#include "shell/GameManager.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "api/LoginReply.h"
#include "api/NetworkManager.h"
#include "platform/Clock.h"
#include "platform/Node.h"
#include "platform/Platform.h"
#include "platform/Scene.h"
#include "shell/ElementResizer.h"
#include "shell/LanguageManager.h"
#include "shell/LocalDataManager.h"
#include "shell/MessageDialog.h"
#include "shell/PlayerManager.h"
#include "shell/RankingText.h"
#include "shell/SoundManager.h"

namespace {

// Pairs a node's name in the layout with the member that receives it, so onCreate can fill them
// all in one loop.
struct ViewField {
    const char* name;
    kv::Node* GameManager::*field;
};

constexpr ViewField kViewFields[] = {
    {"loginView", &GameManager::loginView},
    {"gameView", &GameManager::gameView},
    {"planetView", &GameManager::planetView},
    {"actionView", &GameManager::actionView},
    {"attackView", &GameManager::attackView},
    {"dynamicView", &GameManager::dynamicView},
    {"menuView", &GameManager::menuView},
    {"dynamicBoxBoxView", &GameManager::dynamicBoxBoxView},
    {"rankingView", &GameManager::rankingView},
    {"rankingText", &GameManager::rankingText},
    {"rankingButton", &GameManager::rankingButton},
    {"chatView", &GameManager::chatView},
    {"chatIconButton", &GameManager::chatIconButton},
    {"searchView", &GameManager::searchView},
    {"searchViewWindow", &GameManager::searchViewWindow},
    {"loadingSpinnyThing", &GameManager::loadingSpinnyThing},
    {"recyclePanel", &GameManager::recyclePanel},
    {"repairView", &GameManager::repairView},
    {"repairButton", &GameManager::repairButton},
    {"background", &GameManager::background},
};

// The text renderer's line height is a little over the font size; wrapped lines need slack too.
constexpr float kLineHeightPerFontSize = 1.35f;

// The cast drops fractions: 59.9 seconds count as 59. The result is negative when `to` lies before
// `from`.
long long wholeSeconds(std::chrono::system_clock::time_point from, std::chrono::system_clock::time_point to)
{
    return std::chrono::duration_cast<std::chrono::seconds>(to - from).count();
}

}  // namespace

// These 21 entries are only the start of the table: indices 0 to 10 go in steps of two, 11 to 20
// in steps of one. completeSpeedTables appends the rest.
GameManager::GameManager() : speedMotPerc{0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30}
{
}

void GameManager::onCreate()
{
    if (!claimFirstInstance(this)) {
        spdlog::warn("A second GameManager on '{}' is dropped", node().path());
        // The flag makes the later callbacks return early; this object's views are not looked up,
        // and the language resources belong to the first instance.
        m_duplicate = true;
        scene().destroy(&node());
        return;
    }
    for (const auto& view : kViewFields) this->*view.field = require(view.name);
    // The same node as `rankingText`, held as its text component: the label takes the text, the
    // node leads to the scroll content around it.
    m_rankingLabel = require<kv::Text>("rankingText");
    wireButtons();
    loadChosenLanguage();
}

// The player's language of an earlier run, before the first frame draws the login view.
void GameManager::loadChosenLanguage()
{
    LanguageManager& language = LanguageManager::Instance();
    language.useResources(&platform().resources);
    // Without stored data the language manager keeps the language it has; an empty stored value
    // does the same.
    if (!LocalDataManager::instance) return;
    std::string chosen = LocalDataManager::instance->LoadData(LanguageManager::kPreferenceKey);
    if (!chosen.empty()) language.LoadLanguage(chosen);
}

void GameManager::onStart()
{
    if (m_duplicate) return;
    completeSpeedTables();
    chosenSpeedMot = "0";
}

void GameManager::update(double)
{
    if (m_duplicate) return;
    if (startTimer) checkSession();
}

void GameManager::onDestroy()
{
    // The resources it gave the language manager go with the platform.
    if (!m_duplicate) LanguageManager::Instance().useResources(nullptr);
    releaseInstance();
}

void GameManager::wireButtons()
{
    wire("rankingButton", [this] { showRankingPanel(true); });
    wire("chatIconButton", [this] { showChatWindow(); });
    wire("repairButton", [this] { showRepairPanel(); });
    wire("closeRanking", [this] {
        SoundManager::playBeep();
        showRankingPanel(false);
    });
}

// Called with a login reply. It works on the shared instances, each of which may be absent:
// without a GameManager no timer starts, without a PlayerManager the reply's token and player data
// are not kept.
void GameManager::startSession(const LoginReply& reply, const kv::Clock& clock)
{
    std::string loginTime = kv::formatLocalTime(clock.wallNow());
    if (LocalDataManager::instance) LocalDataManager::instance->SaveData("loginTime", loginTime);
    if (instance) {
        instance->startTimer = true;
        // The time as stored, to the second, so that memory and storage tell the same.
        instance->m_loginTime = kv::parseLocalTime(loginTime);
        instance->m_loginTimeKnown = true;
    }
    if (!PlayerManager::instance) return;
    PlayerManager& player = *PlayerManager::instance;
    player.SessionToken = reply.token;
    player.PlayerName = reply.user;
    player.Credits = reply.credits;
    player.Stars = reply.stars;
    player.raceId = reply.raceId;
}

// Extends the percentages to 70, giving 61 entries, and derives a cost for each index. Costs rise
// by 1 up to index 10, by 2 up to index 40 and by 3 after that. So 20 percent (index 10) costs 10,
// 50 percent (index 40) costs 70, 51 percent costs 73 and 70 percent (index 60) costs 130.
void GameManager::completeSpeedTables()
{
    // A second run would append 31 to 70 again and shift percentages and costs out of their
    // one-to-one order.
    if (m_tablesCompleted) return;
    m_tablesCompleted = true;
    for (int percent = 31; percent <= 70; ++percent) speedMotPerc.push_back(percent);
    speedMotCost.clear();
    for (std::size_t i = 0; i < speedMotPerc.size(); ++i) {
        int previous = i > 0 ? speedMotCost[i - 1] : 0;
        if (i <= 10)
            speedMotCost.push_back(static_cast<int>(i));
        else if (i <= 40)
            speedMotCost.push_back(previous + 2);
        else if (i == 41)
            speedMotCost.push_back(73);
        else
            speedMotCost.push_back(previous + 3);
    }
}

// Empty when the text is not a time, so callers can tell that from zero seconds.
std::optional<long long> GameManager::secondsSinceLogin(const std::string& loginTime,
                                                        std::chrono::system_clock::time_point now)
{
    auto since = kv::parseLocalTime(loginTime);
    if (!since) return std::nullopt;
    return wholeSeconds(*since, now);
}

void GameManager::checkSession()
{
    // Storage is read once and not on every frame. The flag stays set even when the text could not
    // be parsed, which keeps "not looked up yet" apart from "looked up, no time there".
    if (!m_loginTimeKnown) {
        std::string stored = LocalDataManager::instance ? LocalDataManager::instance->LoadData("loginTime") : "";
        m_loginTime = kv::parseLocalTime(stored);
        m_loginTimeKnown = true;
        if (!m_loginTime) spdlog::warn("The stored login time '{}' is no time; the session counts as expired", stored);
    }
    // A session of exactly kSessionSeconds still counts; a missing login time falls through and
    // ends the session.
    if (m_loginTime && wholeSeconds(*m_loginTime, platform().clock.wallNow()) <= kSessionSeconds) return;
    // Cleared first so that the next frame does not expire the same session again; startSession
    // sets both anew.
    startTimer = false;
    m_loginTimeKnown = false;
    // The dialog may open before the reset because hideEveryViewButLogin leaves dynamicView alone.
    EnableDynamicView(kReloginMessage, "oneButtonError");
    resetLogin();
}

void GameManager::show(kv::Node* view, bool on)
{
    if (view) view->setActive(on);
}

// CurrentView follows `toView` even when that is null; show ignores null nodes.
void GameManager::ChangeView(kv::Node* fromView, kv::Node* toView)
{
    show(fromView, false);
    show(toView, true);
    CurrentView = toView;
}

// Unlike ChangeView, this leaves the previous view showing beneath or beside the new one.
void GameManager::NavigateToView(kv::Node* view)
{
    show(view, true);
    CurrentView = view;
}

MessageDialog* GameManager::dialog() { return dynamicView ? dynamicView->behaviour<MessageDialog>() : nullptr; }

void GameManager::EnableDynamicView(const std::string& text, const std::string& type, std::function<void()> e)
{
    // Looked up before anything is shown: without a dialog the text is only logged, and the
    // callback `e` is dropped without being called.
    MessageDialog* shown = dialog();
    if (!shown) {
        spdlog::error("No message dialog to show '{}' ({})", text, type);
        return;
    }
    showDialog();
    shown->SetFunctionality(text, type, std::move(e));
}

void GameManager::EnableDynamicViewForObject(const std::string& text, const std::string& type, kv::Node* g,
                                             std::function<void()> e)
{
    MessageDialog* shown = dialog();
    if (!shown) {
        spdlog::error("No message dialog to show '{}' ({})", text, type);
        return;
    }
    showDialog();
    shown->SetFunctionalityGO(text, type, g, std::move(e));
}

// Over everything, popups built in code since the layout was loaded included.
void GameManager::showDialog()
{
    dynamicView->setAsLastSibling();
    dynamicView->setActive(true);
}

void GameManager::DisableDynamicView() { show(dynamicView, false); }

void GameManager::EnableMenuView()
{
    if (menuView) menuView->setActive(!menuView->active());
}

void GameManager::ChangeBackground(int index)
{
    auto* resizer = background ? background->behaviour<ElementResizer>() : nullptr;
    if (!resizer) {
        spdlog::error("The background has no ElementResizer; background {} not shown", index);
        return;
    }
    resizer->ChangeBg(index);
}

// The presence of the key decides; its value is not read.
std::string GameManager::HandleResponse(const kv::JsonValue& response)
{
    return response.has("success") ? SUCCESS : ERROR;
}

void GameManager::showRankingPanel(bool set)
{
    show(rankingView, set);
    if (!set) return;
    NetworkManager* network = NetworkManager::instance;
    if (!network) {
        spdlog::error("No NetworkManager: the ranking cannot be fetched");
        return;
    }
    // Without a PlayerManager the request goes out with an empty token.
    std::string token = PlayerManager::instance ? PlayerManager::instance->SessionToken : "";
    network->GetRanking(token, network->gameId, network->server,
                        whileAlive([this](const kv::JsonValue& response) { showRanking(response); }));
}

// Starts again from the heading, so reopening the panel replaces the old list instead of adding to
// it. A reply without "commander" leaves just the heading.
void GameManager::showRanking(const kv::JsonValue& response)
{
    kv::Text* text = m_rankingLabel;
    text->setText(tr(RankingText::kHeading));
    fitRankingContent();
    kv::Node* content = rankingText->parent();
    if (content && content->parent() && content->parent()->scrollView())
        content->parent()->scrollView()->setVerticalPosition(1);
    if (!response.has("commander")) return;
    // Block by block, so that a commander missing a key leaves the ones before it shown.
    for (const auto& commander : response["commander"].elements()) {
        text->setText(text->text() + RankingText::block(commander));
        // Fitted after each block, so the content's height matches the text even if a later
        // commander ends the loop by throwing.
        fitRankingContent();
    }
}

// The ranking text sits in the content of a scroll view: the content grows with the text so that
// every line can be scrolled to.
void GameManager::fitRankingContent()
{
    kv::Node* content = rankingText->parent();
    kv::Node* viewport = content ? content->parent() : nullptr;
    if (!viewport || !viewport->scrollView()) return;
    const std::string& shown = m_rankingLabel->text();
    // Counts line breaks plus one: a text with two breaks has 3 lines, which at font size 20 needs
    // 3 * 20 * 1.35 = 81.
    auto lines = 1 + std::count(shown.begin(), shown.end(), '\n');
    float needed = static_cast<float>(lines) * static_cast<float>(m_rankingLabel->fontSize()) * kLineHeightPerFontSize;
    // Never smaller than the viewport: a needed 81 in a viewport 400 high gives 400. The width is
    // kept.
    content->setSize({content->size().x, std::max(needed, viewport->size().y)});
}

void GameManager::showChatWindow() { show(chatView, true); }

void GameManager::showRepairPanel() { show(repairView, true); }

void GameManager::openRecyclePanel() { show(recyclePanel, true); }

// Whichever view the player had open (the fleet activity, the messages, the store...) goes, so that
// the login view, and after the login the game view, is the one view shown. What lies over every
// view and is no view of its own stays: the backdrop, the dialog, the waiting indicator, the chat's
// invitation prompt.
void GameManager::hideEveryViewButLogin()
{
    // Only direct children of the root that cover the whole screen are hidden; smaller ones stay
    // as they are.
    const kv::Rect screen = scene().root().screenRect();
    for (const auto& child : scene().root().children()) {
        kv::Node* view = child.get();
        if (view == loginView || view == background || view == dynamicView || view == loadingSpinnyThing ||
            view->name() == kChatPrompt || !view->screenRect().covers(screen))
            continue;
        show(view, false);
    }
}

// The order matters: the game views go first, then the logout listeners run, then whatever
// full-screen view is still open is hidden, and onResetLogin fires last, with the login view
// already showing.
void GameManager::resetLogin()
{
    show(menuView, true);
    for (kv::Node* view : {gameView, planetView, actionView, attackView, searchView, searchViewWindow})
        show(view, false);
    // With listeners the menu stays active while they run; without any it is put away at once.
    if (onResetLogOut.size() > 0)
        onResetLogOut.fire();
    else
        show(menuView, false);
    hideEveryViewButLogin();
    show(loginView, true);
    onResetLogin.fire();
}
