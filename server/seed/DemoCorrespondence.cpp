/*
 * Fills a new demo account's mailbox with fixed letters and two battle reports. write() adds the
 * letters first, then reads the account's name and planets, which the battles need for their
 * commanders and places, and files each battle through BattleReporting. All times are counted back
 * from the one now passed in, so the mail looks spread over the past day or so. The first failure
 * ends the work with earlier messages already added, so the caller's transaction must undo them.
 */
#include "server/seed/DemoCorrespondence.h"

#include <string>

#include <nlohmann/json.hpp>

#include "server/rules/BattleReporting.h"
#include "server/stores/AccountStore.h"
#include "server/stores/MessageStore.h"
#include "server/stores/PlanetStore.h"

namespace kvs {

namespace {

struct Letter {
    int folder;
    const char* subject;
    const char* text;
    // How long before the seeding it came.
    std::int64_t ago;
};

constexpr std::int64_t hour = 3600;

constexpr Letter letters[] = {
    {2, "Welcome to Karvost", "Administration: Welcome, commander. Your three planets await your orders.",
     30 * hour},
    {1, "A word from Vexa Thorn",
     "Vexa Thorn: Your mines hum loud enough to hear from Iron Nebula space. Keep them humming.", 20 * hour},
    {1, "Orin Kade", "Orin Kade: Next time my fighters will not turn back.", 5 * hour},
    {4, "Fleet back home", "Your transport fleet is back from 1:17:6 with 1200 metal and 800 crystal.",
     8 * hour},
    {7, "Store purchase", "1000 credits were added to your account to start with.", 29 * hour},
    {9, "Achievement", "You reached 100 ranking points.", 12 * hour},
};

// One battle as plain data. The counts are ships or units before the battle and those left after
// it, attacker first; write() turns them into the report's details.
struct Fight {
    const char* attacker;  // empty: the demo player
    const char* defender;
    const char* winner;  // "attacker" or "defender"
    int rounds;
    int galaxy, system, position;
    std::int64_t ago;
    std::int64_t attackerShips, attackerSurvivors, defenderUnits, defenderSurvivors;
};

}  // namespace

bool DemoCorrespondence::write(Database& db, std::int64_t accountId, std::string_view universeKey, int world,
                               std::int64_t now) {
    MessageStore messages(db);
    // Each letter's text fills two fields of the message. Its time is now less its age, so the
    // welcome, 30 hours old, is the earliest of them.
    for (const Letter& letter : letters)
        if (!messages.add(accountId, {letter.folder, letter.subject, letter.text, letter.text},
                          now - letter.ago))
            return false;

    auto name = AccountStore(db).name(accountId);
    auto planets = PlanetStore(db).ofAccount(accountId);
    // The check for an empty list must come before front(), which needs at least one planet.
    if (!name || !planets || planets->empty()) return false;
    const PlanetStore::Planet& home = planets->front();
    // Built here and not beside the letters, because the second battle takes place at the home
    // planet, known only at run time. The array size comes from the header's count: an extra entry
    // would not compile, and a missing one would leave null names that the loop below
    // dereferences.
    const Fight fights[battles] = {
        {"", "Sable Marr", "attacker", 3, 2, 31, 9, 26 * hour, 12, 11, 6, 0},
        {"Orin Kade", "", "defender", 4, home.galaxy, home.system, home.position, 6 * hour, 20, 0, 11, 9},
    };
    BattleReporting reporting(db);
    for (const Fight& fight : fights) {
        // Tests the first character, which is the terminator in an empty string, and then puts the
        // account's own name in.
        std::string attacker = *fight.attacker ? fight.attacker : *name;
        std::string defender = *fight.defender ? fight.defender : *name;
        std::string at = std::to_string(fight.galaxy) + ":" + std::to_string(fight.system) + ":" +
                         std::to_string(fight.position);
        // The std::string makes this a comparison of text; two char pointers would be compared by
        // address. The summary needs the winner's name, while the report itself gets the role.
        std::string winner = std::string(fight.winner) == "attacker" ? attacker : defender;
        // The ordered kind keeps the keys in the order they are added; the default one would sort
        // them.
        nlohmann::ordered_json details;
        details["mission"] = "attack";
        details["attacker_ships"] = fight.attackerShips;
        details["attacker_survivors"] = fight.attackerSurvivors;
        details["defender_units"] = fight.defenderUnits;
        details["defender_survivors"] = fight.defenderSurvivors;
        std::string summary = attacker + " against " + defender + " at " + at + ": " +
                              std::to_string(fight.rounds) + " rounds, won by " + winner + ". ";
        // Only the demo account gets the report; the rival commanders appear in it just as names.
        std::int64_t recipients[] = {accountId};
        if (!reporting.file({universeKey, world, fight.galaxy, fight.system, fight.position, attacker,
                             defender, fight.winner, fight.rounds, details.dump()},
                            "Combat at " + at, summary, recipients, now - fight.ago))
            return false;
    }
    return true;
}

}  // namespace kvs
