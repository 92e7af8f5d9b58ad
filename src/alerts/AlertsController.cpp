/*
 * Feeds the server's replies and the passing of time to AlertRules and shows the alerts that come
 * back as desktop notifications. Replies enter through stateReply, whether a view or the
 * background poll asked for them; time enters through timeReached, run by a single timer that
 * reschedule() sets anew. The poll runs only while the window is in the background. Beside this,
 * the window's title counts down to the closest landing, and activating a notification leads
 * through open() to the matching view.
 */
#include "alerts/AlertsController.h"

#include <spdlog/spdlog.h>

#include "alerts/AlertReplies.h"
#include "alerts/AlertSettings.h"
#include "messages/MessageCounts.h"
#include "messages/MessageView_Parent.h"
#include "platform/Clock.h"
#include "platform/Node.h"
#include "platform/Notifier.h"
#include "platform/Platform.h"
#include "platform/WindowState.h"
#include "shell/GameManager.h"
#include "shell/LanguageManager.h"
#include "shell/PlayerManager.h"
#include "shell/Session.h"
#include "shell/SoundManager.h"

namespace {

// The ids come as text and the items hold numbers, so the number is written out to compare: 12
// matches "12" but not "012". Null items are skipped, and no match gives an empty name.
template <typename List>
std::string nameIn(const List& items, const std::string& id)
{
    for (const auto& item : items)
        if (item && std::to_string(item->Id) == id) return item->Name;
    return "";
}

}  // namespace

void AlertsController::onCreate()
{
    m_fleetActivity = requireInScene("fleetActivityView");
    m_messagesIcon = requireInScene("messagesIcon");
}

void AlertsController::onStart()
{
    kv::Platform& services = platform();
    m_rules.setBackground(services.window.inBackground());
    keep(services.window.onBackgroundChanged.add(
        whileAlive([this](bool background) { backgroundChanged(background); })));
    keep(services.notifier.onActivated.add(whileAlive([this](const std::string& target) { open(target); })));
    if (NetworkManager* network = NetworkManager::instance)
        keep(network->onStateReply.add(
            whileAlive([this](NetworkManager::StateReply kind, const std::string& detail, const kv::JsonValue& reply) {
                stateReply(kind, detail, reply);
            })));
    // A window that is already in the background may bring no change to hear of, so the poll is
    // started here.
    if (m_rules.background()) backgroundChanged(true);
}

// The title is the window's and would keep the last countdown, standing still, once nothing here
// updates it.
void AlertsController::onDestroy() { platform().window.setTitle(kv::WindowState::kDefaultTitle); }

double AlertsController::now() const { return platform().clock.now(); }

// Comes before each use of the rules for a reply or a timer, and clears them when the game, server
// or player name differs, so that one player's attacks and counts are not compared with another's.
// Without a session the key is kept: the same player coming back goes on from what was seen.
bool AlertsController::sessionMatches()
{
    auto session = Session::current();
    if (!session) return false;
    std::string key = session->network.gameId + "/" + session->network.server + "/" +
                      (PlayerManager::instance ? PlayerManager::instance->PlayerName : "");
    if (key != m_sessionKey) {
        m_rules.reset();
        m_sessionKey = key;
        // Negative means no attacks reply yet, so poll() does not take the former session's reply
        // for a recent one.
        m_lastAttacksReply = -1;
    }
    return true;
}

void AlertsController::stateReply(NetworkManager::StateReply kind, const std::string& detail,
                                  const kv::JsonValue& reply)
{
    if (!sessionMatches()) return;
    // Read afresh for each reply, so a switch changed in the menu counts from the next one on.
    m_rules.setToggles(AlertSettings::load(platform().preferences));
    using Kind = NetworkManager::StateReply;
    std::vector<AlertRules::Alert> alerts;
    double at = now();
    switch (kind) {
        case Kind::Attacks: {
            // The planets come with the same poll; an alert names its planet, so it waits for them.
            if (!PlayerManager::instance || PlayerManager::instance->planets.empty()) return;
            // The reply is read in full before the rules see it: an unreadable one throws here and
            // leaves the rules and m_lastAttacksReply as they were.
            auto attacks = AlertReplies::attacks(reply, at);
            for (auto& attack : attacks) attack.planet = planetText(attack.planetId);
            m_lastAttacksReply = at;
            alerts = m_rules.attacksSeen(attacks, at);
            break;
        }
        case Kind::Queue: {
            auto processes = AlertReplies::queue(reply, detail, at);
            for (auto& process : processes) {
                std::string name = itemName(detail, process.what);
                // Without a name the item's id stays as its text.
                if (!name.empty()) process.what = name;
                process.planet = planetText(process.planetId);
            }
            alerts = m_rules.queueSeen(detail, processes, at);
            break;
        }
        case Kind::Fleets:
            alerts = m_rules.fleetsSeen(AlertReplies::fleets(reply), at);
            break;
        case Kind::MessageCounts:
            alerts = m_rules.countsSeen(MessageCounts::unread(reply));
            break;
    }
    show(alerts);
    // The reply may have added, moved or removed a landing or an end, so the timer has to be set
    // again.
    reschedule();
}

void AlertsController::backgroundChanged(bool background)
{
    m_rules.setBackground(background);
    if (!background) {
        cancelInvoke(m_poll);
        m_poll = 0;
        return;
    }
    // The check keeps one poll timer running even if the background is reported twice in a row.
    if (m_poll == 0)
        m_poll = invokeRepeating(kBackgroundPollSeconds, kBackgroundPollSeconds, whileAlive([this] { poll(); }));
}

void AlertsController::poll()
{
    auto session = Session::current();
    if (!session) return;
    NetworkManager& network = session->network;
    // The views that are shown may ask for the attacks already; then the minute is the fleets'.
    bool attacksHeard = m_lastAttacksReply >= 0 && now() - m_lastAttacksReply < kBackgroundPollSeconds;
    bool attacks = !attacksHeard && m_pollAttacksNext;
    // Attacks and fleets take turns. When an attacks reply was heard within the last poll
    // interval, the fleets are asked for and the attacks stay next in line.
    m_pollAttacksNext = !attacks;
    // The replies come back through the request layer's observers, like the views' own.
    if (attacks)
        network.getPlayerAttacks(session->token, network.gameId, network.server, [](const kv::JsonValue&) {});
    else
        network.getFleets(session->token, network.gameId, network.server, [](const kv::JsonValue&) {});
}

void AlertsController::show(const std::vector<AlertRules::Alert>& alerts)
{
    for (const auto& alert : alerts) {
        kv::Notification notification;
        notification.summary = alert.summary;
        notification.body = alert.body;
        notification.urgency = alert.critical ? kv::Notification::Urgency::Critical : kv::Notification::Urgency::Normal;
        notification.target = alert.target;
        notification.actionLabel = tr("Open");
        platform().notifier.notify(notification);
        // Sound and the call for attention go with both attack alerts, the first sighting and the
        // warning before the landing.
        if (alert.kind == AlertRules::Kind::Attack) {
            if (SoundManager::instance) SoundManager::instance->alert();
            platform().window.requestAttention();
        }
    }
}

void AlertsController::timeReached()
{
    // This timer has fired, so its handle is cleared and reschedule() has nothing old to cancel.
    m_due = 0;
    // Without a session no new timer is set; the next reply handled within a session does that.
    if (!sessionMatches()) return;
    m_rules.setToggles(AlertSettings::load(platform().preferences));
    show(m_rules.timePassed(now()));
    reschedule();
}

void AlertsController::reschedule()
{
    if (m_due) cancelInvoke(m_due);
    m_due = 0;
    // A moment already past gives a wait of 0 instead of a negative one: due at 1000 with `now` at
    // 1002 waits 0 seconds.
    if (auto next = m_rules.nextDue())
        m_due = invoke(std::max(*next - now(), 0.0), whileAlive([this] { timeReached(); }));
    updateTitle();
}

// Runs at the end of reschedule() and then once a second through its own repeating timer. Once no
// landing is left, or the session is gone, it restores the default title and stops that timer.
void AlertsController::updateTitle()
{
    std::optional<double> landing = Session::current() ? m_rules.closestLanding(now()) : std::nullopt;
    kv::WindowState& window = platform().window;
    if (!landing) {
        window.setTitle(kv::WindowState::kDefaultTitle);
        if (m_titleTick) cancelInvoke(m_titleTick);
        m_titleTick = 0;
        return;
    }
    window.setTitle(AlertRules::countdown(*landing - now()) + kTitleMark + kv::WindowState::kDefaultTitle);
    // Started only when none is running, since reschedule() comes here after each handled reply
    // and would add one ticker each time.
    if (m_titleTick == 0) m_titleTick = invokeRepeating(1, 1, whileAlive([this] { updateTitle(); }));
}

void AlertsController::open(const std::string& target)
{
    // The window is raised even when there is no session and so no view to change to.
    platform().window.raise();
    GameManager* shell = GameManager::instance;
    PlayerManager* player = PlayerManager::instance;
    if (!shell || !player || !Session::current()) return;
    kv::Node* from = shell->CurrentView ? shell->CurrentView : shell->gameView;
    if (target.rfind("planet:", 0) == 0) {
        // The prefix has 7 characters, so "planet:42" leaves "42".
        std::string id = target.substr(7);
        for (std::size_t i = 0; i < player->planets.size(); ++i) {
            if (player->planets[i].id != id) continue;
            // The shell takes the planet's position in the list, not its id, and it is set before
            // the view changes.
            shell->chosenPlanetID = static_cast<int>(i);
            shell->ChangeView(from, shell->planetView);
            return;
        }
        // The planet may no longer be in the list when an older notification is clicked; the game
        // view is opened instead.
        shell->ChangeView(from, shell->gameView);
        return;
    }
    if (target == "fleets") {
        shell->ChangeView(from, m_fleetActivity);
        return;
    }
    if (target == "messages") {
        // The messages window opens over the game view.
        if (from != shell->gameView && from != shell->planetView) shell->ChangeView(from, shell->gameView);
        if (auto* icon = m_messagesIcon->behaviour<MessageView_Parent>()) icon->openMessagesWindow();
    }
}

// An id not in the list still gives a text: "42" becomes "planet 42".
std::string AlertsController::planetText(const std::string& planetId) const
{
    if (PlayerManager* player = PlayerManager::instance)
        for (const auto& planet : player->planets)
            if (planet.id == planetId) return planet.name + " (" + planet.coordinatesText() + ")";
    return "planet " + planetId;
}

// The process type picks the list, as the id alone does not say what kind of item it is. An empty
// result tells stateReply to keep the id.
std::string AlertsController::itemName(const std::string& processType, const std::string& itemId) const
{
    PlayerManager* player = PlayerManager::instance;
    if (!player) return "";
    if (processType == "buildings") return nameIn(player->buildings, itemId);
    if (processType == "sciences") return nameIn(player->sciences, itemId);
    if (processType == "shipsupgrades") return nameIn(player->upgrades, itemId);
    if (processType == "ships") return nameIn(player->ships, itemId);
    if (processType == "defence") return nameIn(player->defences, itemId);
    return "";
}
