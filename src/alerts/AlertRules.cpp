/*
 * Compares each new reading with what is remembered and turns the differences into alerts. The
 * methods for attacks, queues and fleets take a full list: new ids are stored, known ones
 * refreshed and missing ones dropped, and a disappearance may itself be the news. timePassed
 * covers what falls due between readings, and flags kept with each entry stop an event from being
 * told twice. Alerts go through add(), which drops those not to be shown; the remembered state
 * moves on either way, so a dropped alert does not come back later.
 */
#include "alerts/AlertRules.h"

#include <cmath>
#include <set>

#include "shell/LanguageManager.h"
#include "ui/AttackCountdown.h"

namespace {

// A fleet whose reply said it had this much or less to go before home counts as home when it is
// gone: the background poll comes once a minute.
constexpr double kHomeSlack = 90;

// text-ids: begin
constexpr const char* kAttackOn = "Incoming attack on {|p|}";
constexpr const char* kLandsIn = "lands in {|p|}";
constexpr const char* kArrivedAt = "Fleet arrived at {|p|}";
constexpr const char* kHomeFrom = "Fleet back home from {|p|}";
constexpr const char* kMission = "Mission: {|p|}";
constexpr const char* kNewMail = "New mail";
constexpr const char* kUnreadOne = "{|p|} unread message";
constexpr const char* kUnreadMany = "{|p|} unread messages";

// By process type, in the order of kProcessTypes; the last for any other.
constexpr const char* kFinished[] = {"Building finished", "Research finished", "Upgrade finished",
                                     "Ships finished",    "Defence finished",  "Work finished"};
// text-ids: end

constexpr const char* kProcessTypes[] = {"buildings", "sciences", "shipsupgrades", "ships", "defence"};

std::string processFinished(const std::string& processType)
{
    // kFinished has one entry more than kProcessTypes, so an unknown type runs the index to 5 and
    // gets "Work finished" without leaving the array.
    std::size_t i = 0;
    while (i < std::size(kProcessTypes) && processType != kProcessTypes[i]) ++i;
    return kFinished[i];
}

std::string say(const std::string& id, const std::string& param = "") { return trFilled(id, param); }

}  // namespace

bool AlertRules::Toggles::on(Kind kind) const
{
    switch (kind) {
        case Kind::Attack:
            return attack;
        case Kind::Queue:
            return queue;
        case Kind::Fleet:
            return fleet;
        case Kind::Mail:
            return mail;
    }
    return false;
}

// m_unread becomes empty, not a list of zeros, so the next counts are a first reading and no rise.
void AlertRules::reset()
{
    m_attacks.clear();
    m_queues.clear();
    m_fleets.clear();
    m_unread.reset();
}

// 299.9999999 gives 300 whole seconds and so 00:05:00, while 299.5 gives 299 and so 00:04:59.
std::string AlertRules::countdown(double seconds)
{
    // Clock steps are sums of fractions: a hair below a whole second counts as that second.
    double whole = std::floor(std::max(seconds, 0.0) + 1e-6);
    return AttackCountdown::format(static_cast<std::int64_t>(whole) * AttackCountdown::kTicksPerSecond);
}

void AlertRules::add(std::vector<Alert>& out, Alert alert) const
{
    if (shows(alert.kind)) out.push_back(std::move(alert));
}

// Serves the first sighting and the later warning alike. With landsAt 1300 and `now` 1000 the text
// ends in "lands in 00:05:00".
AlertRules::Alert AlertRules::attackAlert(const IncomingAttack& attack, double now)
{
    Alert alert;
    alert.kind = Kind::Attack;
    alert.summary = say(kAttackOn, attack.planet);
    if (attack.landsKnown) alert.summary += " \u2014 " + say(kLandsIn, countdown(attack.landsAt - now));
    alert.critical = true;
    alert.target = "planet:" + attack.planetId;
    return alert;
}

AlertRules::Alert AlertRules::processAlert(const std::string& processType, const Process& process)
{
    Alert alert;
    alert.kind = Kind::Queue;
    alert.summary = say(processFinished(processType)) + ": " + process.what;
    alert.body = process.planet;
    alert.target = "planet:" + process.planetId;
    return alert;
}

AlertRules::Alert AlertRules::fleetAlert(const Fleet& fleet, bool home)
{
    Alert alert;
    alert.kind = Kind::Fleet;
    alert.summary = say(home ? kHomeFrom : kArrivedAt, fleet.destination);
    alert.body = say(kMission, fleet.mission);
    alert.target = "fleets";
    return alert;
}

std::vector<AlertRules::Alert> AlertRules::attacksSeen(const std::vector<IncomingAttack>& attacks, double now)
{
    std::vector<Alert> out;
    std::set<std::string> present;
    for (const auto& attack : attacks) {
        present.insert(attack.id);
        auto found = m_attacks.find(attack.id);
        // Only the data is replaced and `warned` stays: a landing that moves back after its
        // warning brings no further warning.
        if (found != m_attacks.end()) {
            // Speed changes and the planet's name may move; the alerts already given stand.
            found->second.attack = attack;
            continue;
        }
        // One that is already close needs no second alert.
        bool close = !attack.landsKnown || attack.landsAt - now <= kWarningBefore;
        // A landing 240 seconds away is stored as already warned, one 900 seconds away gets its
        // warning when 300 are left. An unknown landing is stored as warned too, which keeps its
        // landsAt of 0 from counting as due.
        m_attacks.emplace(attack.id, KnownAttack{attack, close});
        add(out, attackAlert(attack, now));
    }
    // An attack missing from one reading is forgotten, so if it shows up again it is announced as
    // new.
    std::erase_if(m_attacks, [&](const auto& entry) { return !present.contains(entry.first); });
    return out;
}

std::vector<AlertRules::Alert> AlertRules::queueSeen(const std::string& processType,
                                                     const std::vector<Process>& processes, double now)
{
    std::vector<Alert> out;
    // Each type has its own map, so a reply for one queue does not clear the processes of another.
    auto& queue = m_queues[processType];
    std::set<std::string> present;
    for (const auto& process : processes) {
        present.insert(process.id);
        auto found = queue.find(process.id);
        if (found == queue.end()) {
            // A process first seen at or past its end is stored as ended, so neither this method
            // nor timePassed announces it.
            queue.emplace(process.id, KnownProcess{process, process.endsAt <= now});
            continue;
        }
        // A later queue reply moves its end (processes before it were cancelled or finished early).
        if (!found->second.ended) found->second.process = process;
    }
    // erase returns the entry after the one it removes, so the loop steps forward by itself only
    // for entries that stay.
    for (auto it = queue.begin(); it != queue.end();) {
        if (present.contains(it->first)) {
            ++it;
            continue;
        }
        // Gone at its end: done (unless timePassed said so already). Gone before: the player's own doing.
        if (!it->second.ended && it->second.process.endsAt <= now)
            add(out, processAlert(processType, it->second.process));
        it = queue.erase(it);
    }
    return out;
}

std::vector<AlertRules::Alert> AlertRules::fleetsSeen(const std::vector<Fleet>& fleets, double now)
{
    std::vector<Alert> out;
    std::set<std::string> present;
    for (const auto& fleet : fleets) {
        present.insert(fleet.id);
        // homeIn counts from this reply; as a clock time it can still be compared once the fleet
        // is gone from the list.
        double homeAt = fleet.homeIn > 0 ? now + fleet.homeIn : 0;
        auto found = m_fleets.find(fleet.id);
        if (found == m_fleets.end()) {
            // A fleet first seen after its arrival is stored as arrived, so the arrival is not
            // told late.
            m_fleets.emplace(fleet.id, KnownFleet{fleet, homeAt, fleet.arrivesIn <= 0});
            continue;
        }
        KnownFleet& known = found->second;
        if (!known.arrived && fleet.arrivesIn <= 0) {
            known.arrived = true;
            add(out, fleetAlert(fleet, false));
        }
        known.fleet = fleet;
        known.homeAt = homeAt;
    }
    for (auto it = m_fleets.begin(); it != m_fleets.end();) {
        if (present.contains(it->first)) {
            ++it;
            continue;
        }
        const KnownFleet& known = it->second;
        // A returning fleet due home at 1080 counts as home when it is missing at 1000, since 1000
        // + 90 reaches 1080. One due at 1200 is dropped without an alert.
        if (known.homeAt > 0 && now + kHomeSlack >= known.homeAt)
            add(out, fleetAlert(known.fleet, true));
        else if (known.homeAt <= 0 && !known.arrived)
            // A fleet that stays where it goes (a station, a colony) ends its flight there.
            add(out, fleetAlert(known.fleet, false));
        it = m_fleets.erase(it);
    }
    return out;
}

std::vector<AlertRules::Alert> AlertRules::countsSeen(const std::vector<long long>& unread)
{
    std::vector<Alert> out;
    bool rose = false;
    // Lists of different length cannot be compared folder by folder, so such a reading only sets
    // the counts.
    if (m_unread && m_unread->size() == unread.size()) {
        // One rising folder is enough even if the total falls: from 3 and 1 to 0 and 2 is new
        // mail, told as 2 unread messages.
        for (std::size_t i = 0; i < unread.size(); ++i) rose = rose || unread[i] > (*m_unread)[i];
    }
    // Stored before the early return, so falling counts become the new base: a folder going 5, 2,
    // 3 brings an alert at the 3.
    m_unread = unread;
    if (!rose) return out;
    long long total = 0;
    for (long long count : unread) total += std::max(count, 0LL);
    Alert alert;
    alert.kind = Kind::Mail;
    alert.summary = say(kNewMail);
    alert.body = say(total == 1 ? kUnreadOne : kUnreadMany, std::to_string(total));
    alert.target = "messages";
    add(out, std::move(alert));
    return out;
}

std::vector<AlertRules::Alert> AlertRules::timePassed(double now)
{
    std::vector<Alert> out;
    for (auto& [id, known] : m_attacks) {
        if (known.warned || now < known.attack.landsAt - kWarningBefore) continue;
        known.warned = true;
        // When the call comes after the landing itself, the warning is marked as given but not
        // told.
        if (now < known.attack.landsAt) add(out, attackAlert(known.attack, now));
    }
    for (auto& [type, queue] : m_queues) {
        for (auto& [id, known] : queue) {
            if (known.ended || now < known.process.endsAt) continue;
            // Marked here so that queueSeen stays silent when a later reply no longer lists the
            // process.
            known.ended = true;
            add(out, processAlert(type, known.process));
        }
    }
    return out;
}

// Looks at the same flags and times as timePassed, which marks what was due. Marked entries drop
// out here; otherwise a timer set from this value would fire again at once.
std::optional<double> AlertRules::nextDue() const
{
    std::optional<double> next;
    auto consider = [&next](double at) {
        if (!next || at < *next) next = at;
    };
    for (const auto& [id, known] : m_attacks)
        if (!known.warned) consider(known.attack.landsAt - kWarningBefore);
    for (const auto& [type, queue] : m_queues)
        for (const auto& [id, known] : queue)
            if (!known.ended) consider(known.process.endsAt);
    return next;
}

// Attacks already warned of still count here, unlike in nextDue, as the countdown runs on to the
// landing.
std::optional<double> AlertRules::closestLanding(double now) const
{
    std::optional<double> closest;
    for (const auto& [id, known] : m_attacks) {
        double at = known.attack.landsAt;
        if (known.attack.landsKnown && at > now && (!closest || at < *closest)) closest = at;
    }
    return closest;
}
