#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

// What deserves a desktop alert, decided from what the client has seen of the game: the incoming
// attacks, the process queues, the fleets under way and the unread counts, and from whether the
// player is looking at the window. It shows nothing and asks the server nothing; the controller
// feeds it the replies as they come and shows what it returns.
//
// Everything seen is remembered, in the foreground too, so that nothing is announced twice and
// nothing the player watched happen is announced later. Alerts come only while the window is in
// the background, and only of the kinds that are switched on. Times are seconds on the game clock.
class AlertRules {
public:
    enum class Kind { Attack, Queue, Fleet, Mail };

    struct Toggles {
        bool attack = true;
        bool queue = true;
        bool fleet = true;
        bool mail = true;
        bool on(Kind kind) const;
    };

    struct Alert {
        Kind kind = Kind::Attack;
        std::string summary;
        std::string body;
        bool critical = false;
        std::string target;  // what a click opens: "planet:<id>", "fleets" or "messages"
    };

    struct IncomingAttack {
        std::string id;        // the hostile fleet's id
        std::string planetId;  // the attacked planet
        std::string planet;    // its name and coordinates as shown: "Homeworld (3:49:4)"
        double landsAt = 0;
        // False when the reply's times could not be read: told without its countdown, never warned of.
        bool landsKnown = true;
    };
    struct Process {
        std::string id;
        std::string planetId;
        std::string what;    // "Metal Mine", or the item's id when its name is not known
        std::string planet;  // as for attacks; may be empty
        double endsAt = 0;
    };
    struct Fleet {
        std::string id;
        std::string mission;      // wire name of the mission
        std::string destination;  // "3:49:4"
        double arrivesIn = 0;     // seconds; 0 once arrived
        double homeIn = 0;        // seconds until back home; 0 for a fleet that does not return
    };

    // The second attack alert comes this long before the landing.
    static constexpr double kWarningBefore = 300;

    void setToggles(const Toggles& toggles) { m_toggles = toggles; }
    const Toggles& toggles() const { return m_toggles; }
    void setBackground(bool background) { m_background = background; }
    bool background() const { return m_background; }
    // Forgets everything seen: a new session starts from what its first replies say.
    void reset();

    // Every attack coming in now; an attack missing from the list has landed or turned away.
    std::vector<Alert> attacksSeen(const std::vector<IncomingAttack>& attacks, double now);
    // Every process of one queue (its process type) now. A process that is gone before its end was
    // cancelled or finished early by the player: no alert.
    std::vector<Alert> queueSeen(const std::string& processType, const std::vector<Process>& processes, double now);
    // Every fleet of the player under way now.
    std::vector<Alert> fleetsSeen(const std::vector<Fleet>& fleets, double now);
    // The unread count of each counted folder, always in the same order. The first reading only
    // sets the counts; a later rise in any folder is new mail.
    std::vector<Alert> countsSeen(const std::vector<long long>& unread);
    // The warnings before landings and the processes that have ended by `now`.
    std::vector<Alert> timePassed(double now);

    // When timePassed may next have something to say.
    std::optional<double> nextDue() const;
    // The closest landing still to come after `now`: the window's title counts down to it.
    std::optional<double> closestLanding(double now) const;

    // "hh:mm:ss" of whole seconds (below zero: 00:00:00), "d." in front from one day on.
    static std::string countdown(double seconds);

private:
    struct KnownAttack {
        IncomingAttack attack;
        bool warned = false;
    };
    struct KnownProcess {
        Process process;
        bool ended = false;
    };
    struct KnownFleet {
        Fleet fleet;
        double homeAt = 0;  // 0: does not return
        bool arrived = false;
    };

    bool shows(Kind kind) const { return m_background && m_toggles.on(kind); }
    void add(std::vector<Alert>& out, Alert alert) const;
    static Alert attackAlert(const IncomingAttack& attack, double now);
    static Alert processAlert(const std::string& processType, const Process& process);
    static Alert fleetAlert(const Fleet& fleet, bool home);

    Toggles m_toggles;
    bool m_background = false;
    std::map<std::string, KnownAttack> m_attacks;
    std::map<std::string, std::map<std::string, KnownProcess>> m_queues;  // by process type, then id
    std::map<std::string, KnownFleet> m_fleets;
    std::optional<std::vector<long long>> m_unread;
};
