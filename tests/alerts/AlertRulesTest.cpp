/*
 * Feeds the alert rules made-up readings at made-up times and compares the alerts that come back.
 * No real clock or server takes part: each call is handed its time in seconds, so a case can jump
 * straight to the moment that matters. The main test runs a table of small stories, each a list of
 * steps that set the window's state, feed one reading and name the expected summaries. The other
 * two look at what the summaries leave out: targets, urgency, bodies and the next due time.
 */
#include "alerts/AlertRules.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Alerts = std::vector<AlertRules::Alert>;

// The "7" is the planet's id, which comes back in an alert's target as "planet:7"; landsAt is a
// point in time, not a duration.
AlertRules::IncomingAttack attack(const std::string& id, double landsAt)
{
    return {id, "7", "Homeworld (3:49:4)", landsAt};
}

AlertRules::Process process(const std::string& id, double endsAt)
{
    return {id, "7", "Metal Mine", "Homeworld (3:49:4)", endsAt};
}

// Unlike the attacks and processes above, a fleet's two times are seconds left at the moment of
// the reading, so they shrink from poll to poll. A homeIn of 0 beside a pending arrival is used
// for a fleet that stays where it goes.
AlertRules::Fleet fleet(const std::string& id, double arrivesIn, double homeIn)
{
    return {id, "attack", "1:2:3", arrivesIn, homeIn};
}

// One moment of a case: the window's state, what comes in, and the summaries that must come out.
struct Step {
    double now;
    bool background;
    // Takes the rules and the step's time and returns the alerts this one reading caused, so steps
    // of every kind fit in one table.
    std::function<Alerts(AlertRules&, double)> feed;
    std::vector<std::string> expected;
};

struct Case {
    const char* name;
    std::vector<Step> steps;
    AlertRules::Toggles toggles = {};
};

// This and the three helpers below wrap a reading as a step's feed. The list is captured by value
// because the feed runs long after the table's temporary lists are gone.
auto attacks(std::vector<AlertRules::IncomingAttack> list)
{
    return [list](AlertRules& rules, double now) { return rules.attacksSeen(list, now); };
}
auto queue(std::vector<AlertRules::Process> list)
{
    return [list](AlertRules& rules, double now) { return rules.queueSeen("buildings", list, now); };
}
auto fleets(std::vector<AlertRules::Fleet> list)
{
    return [list](AlertRules& rules, double now) { return rules.fleetsSeen(list, now); };
}
auto counts(std::vector<long long> unread)
{
    // Unread counts carry no time, so the step's time is dropped.
    return [unread](AlertRules& rules, double) { return rules.countsSeen(unread); };
}
Alerts timePasses(AlertRules& rules, double now) { return rules.timePassed(now); }

// 00:19:30 is the 19 * 60 + 30 = 1170 seconds between the first reading at 1000 and the landing at
// 2170.
const std::string kNewAttack = "Incoming attack on Homeworld (3:49:4) \u2014 lands in 00:19:30";
// The warning is due 300 seconds before the landing, which is why it reads exactly five minutes.
const std::string kWarning = "Incoming attack on Homeworld (3:49:4) \u2014 lands in 00:05:00";

AlertRules::Toggles allOffBut(AlertRules::Kind kind)
{
    // Starts with everything off, so the comparisons below switch on just the one kind asked for.
    AlertRules::Toggles toggles{false, false, false, false};
    toggles.attack = kind == AlertRules::Kind::Attack;
    toggles.queue = kind == AlertRules::Kind::Queue;
    toggles.fleet = kind == AlertRules::Kind::Fleet;
    toggles.mail = kind == AlertRules::Kind::Mail;
    return toggles;
}

}  // namespace

TEST(AlertRulesTest, EachThingIsAnnouncedOnceAndOnlyInTheBackground)
{
    // This is 2170, so the warning falls at 1870. Attack 56 lands ten seconds later, at 2180: at
    // 1870 the rules must stay silent about the vanished attack 55, and at 1880 they warn of 56.
    const double lands = 1000 + 19 * 60 + 30;
    // Absence is read against the known times. Process 9 ends at 1600: missing at 1605 it is
    // finished, missing at 1200 it was cancelled. A fleet seen at 1000 with 20 and 40 seconds left
    // is due home at 1040, so its absence at 1060 gives the homecoming alone, without the arrival
    // before it. One due home at 4600 and gone at 1060 gives nothing. What happens in the
    // foreground counts as known and is not told later, and the first unread counts only set the
    // level to compare with.
    const std::vector<Case> cases = {
        {"a new attack in the background, then the same attack again",
         {{1000, true, attacks({attack("55", lands)}), {kNewAttack}},
          {1010, true, attacks({attack("55", lands)}), {}}}},
        {"an attack first seen in the foreground is not announced later, but its warning is",
         {{1000, false, attacks({attack("55", lands)}), {}},
          {1100, true, attacks({attack("55", lands)}), {}},
          {lands - 300, true, timePasses, {kWarning}},
          {lands - 200, true, timePasses, {}}}},
        {"a warning that falls in the foreground is not given later",
         {{1000, true, attacks({attack("55", lands)}), {kNewAttack}},
          {lands - 300, false, timePasses, {}},
          {lands - 100, true, timePasses, {}}}},
        {"an attack that is already close gets no second alert",
         {{lands - 200,
           true,
           attacks({attack("55", lands)}),
           {"Incoming attack on Homeworld (3:49:4) \u2014 lands in 00:03:20"}},
          {lands - 100, true, timePasses, {}}}},
        {"an attack that went away and another one",
         {{1000, true, attacks({attack("55", lands)}), {kNewAttack}},
          {1010, true, attacks({}), {}},
          {1020,
           true,
           attacks({attack("56", lands + 10)}),
           {"Incoming attack on Homeworld (3:49:4) \u2014 lands in 00:19:20"}},
          {lands - 300, true, timePasses, {}},
          {lands - 290, true, timePasses, {kWarning}}}},
        {"an attack whose times could not be read: told without a countdown, never warned of",
         {{1000,
           true,
           attacks({{"57", "7", "Homeworld (3:49:4)", 0, false}}),
           {"Incoming attack on Homeworld (3:49:4)"}},
          {1010, true, attacks({{"57", "7", "Homeworld (3:49:4)", 0, false}}), {}},
          {5000, true, timePasses, {}}}},
        {"attacks switched off",
         {{1000, true, attacks({attack("55", lands)}), {}}, {lands - 300, true, timePasses, {}}},
         allOffBut(AlertRules::Kind::Mail)},
        {"a process that ends in the background, then the queue without it",
         {{1000, false, queue({process("9", 1600)}), {}},
          {1599, true, timePasses, {}},
          {1600, true, timePasses, {"Building finished: Metal Mine"}},
          {1610, true, queue({}), {}}}},
        {"a process gone from the queue after its end, before the time said so",
         {{1000, true, queue({process("9", 1600)}), {}}, {1605, true, queue({}), {"Building finished: Metal Mine"}}}},
        {"a process cancelled before its end",
         {{1000, true, queue({process("9", 1600)}), {}}, {1200, true, queue({}), {}}, {1600, true, timePasses, {}}}},
        {"a process that ends in the foreground",
         {{1000, true, queue({process("9", 1600)}), {}}, {1600, false, timePasses, {}}, {1610, true, queue({}), {}}}},
        {"a process that had ended when first seen",
         {{1000, true, queue({process("9", 1000)}), {}}, {1010, true, queue({}), {}}}},
        {"finished work switched off",
         {{1000, true, queue({process("9", 1600)}), {}}, {1600, true, timePasses, {}}},
         allOffBut(AlertRules::Kind::Attack)},
        {"a fleet that arrives and comes home",
         {{1000, true, fleets({fleet("3", 120, 240)}), {}},
          {1060, true, fleets({fleet("3", 60, 180)}), {}},
          {1120, true, fleets({fleet("3", 0, 120)}), {"Fleet arrived at 1:2:3"}},
          {1180, true, fleets({fleet("3", 0, 60)}), {}},
          {1240, true, fleets({}), {"Fleet back home from 1:2:3"}}}},
        {"a fleet that arrives and comes home between two polls",
         {{1000, true, fleets({fleet("3", 20, 40)}), {}}, {1060, true, fleets({}), {"Fleet back home from 1:2:3"}}}},
        {"a fleet that stays where it goes",
         {{1000, true, fleets({fleet("3", 30, 0)}), {}}, {1060, true, fleets({}), {"Fleet arrived at 1:2:3"}}}},
        {"a fleet gone long before it was due home (lost in battle)",
         {{1000, true, fleets({fleet("3", 0, 3600)}), {}}, {1060, true, fleets({}), {}}}},
        {"a fleet that arrives in the foreground",
         {{1000, true, fleets({fleet("3", 30, 90)}), {}},
          {1030, false, fleets({fleet("3", 0, 60)}), {}},
          {1060, true, fleets({fleet("3", 0, 30)}), {}}}},
        {"fleets switched off",
         {{1000, true, fleets({fleet("3", 30, 0)}), {}}, {1060, true, fleets({}), {}}},
         allOffBut(AlertRules::Kind::Mail)},
        {"unread counts: the first reading, a rise, the same, a fall and a rise again",
         {{1000, true, counts({2, 0, 0}), {}},
          {1050, true, counts({2, 1, 0}), {"New mail"}},
          {1100, true, counts({2, 1, 0}), {}},
          {1150, true, counts({0, 0, 0}), {}},
          {1200, true, counts({0, 0, 1}), {"New mail"}}}},
        {"new mail in the foreground",
         {{1000, true, counts({0}), {}}, {1050, false, counts({1}), {}}, {1100, true, counts({1}), {}}}},
        {"mail switched off",
         {{1000, true, counts({0}), {}}, {1050, true, counts({3}), {}}},
         allOffBut(AlertRules::Kind::Fleet)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // New rules for each case, so nothing one story has seen can silence or trigger an alert
        // in the next.
        AlertRules rules;
        rules.setToggles(c.toggles);
        for (const auto& step : c.steps) {
            // Set before the feed, because the same reading gives an alert or silence depending on
            // it.
            rules.setBackground(step.background);
            std::vector<std::string> summaries;
            for (const auto& alert : step.feed(rules, step.now)) summaries.push_back(alert.summary);
            // Compares the whole list, so an extra alert fails as surely as a missing one, and an
            // empty expectation demands silence.
            EXPECT_EQ(summaries, step.expected) << "at " << step.now;
        }
    }
}

TEST(AlertRulesTest, AlertsSayWhatTheyOpenAndHowUrgentTheyAre)
{
    AlertRules rules;
    rules.setBackground(true);
    auto attack = rules.attacksSeen({{"55", "7", "Homeworld (3:49:4)", 2000}}, 1000);
    ASSERT_EQ(attack.size(), 1u);
    EXPECT_TRUE(attack[0].critical);
    EXPECT_EQ(attack[0].target, "planet:7");
    // The queue's name picks the wording: "sciences" gives "Research finished", where "buildings"
    // gave "Building finished" in the table above.
    rules.queueSeen("sciences", {{"9", "7", "Espionage", "Homeworld (3:49:4)", 1500}}, 1000);
    auto done = rules.timePassed(1500);
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0].summary, "Research finished: Espionage");
    EXPECT_EQ(done[0].body, "Homeworld (3:49:4)");
    EXPECT_FALSE(done[0].critical);
    EXPECT_EQ(done[0].target, "planet:7");
    // The first reading raises no alert; it is needed so that the next one can count as a rise.
    rules.countsSeen({0, 0});
    auto mail = rules.countsSeen({1, 2});
    // Two of the counts rose, yet one alert covers both, with their total of 1 + 2 = 3 in its
    // body.
    ASSERT_EQ(mail.size(), 1u);
    EXPECT_EQ(mail[0].body, "3 unread messages");
    EXPECT_EQ(mail[0].target, "messages");
}

TEST(AlertRulesTest, TheNextDueTimeAndTheClosestLandingFollowWhatIsKnown)
{
    AlertRules rules;
    EXPECT_FALSE(rules.nextDue());
    // The landings at 5000 and 3000 put the warnings at 4700 and 2700. The later landing comes
    // first in the list, so the answers below cannot simply be its first entry.
    rules.attacksSeen({{"55", "7", "A (1:1:1)", 5000}, {"56", "7", "A (1:1:1)", 3000}}, 1000);
    rules.queueSeen("ships", {{"9", "7", "Fighter", "", 2000}}, 1000);
    EXPECT_EQ(rules.nextDue(), 2000);  // the process, before the warnings at 2700 and 4700
    EXPECT_EQ(rules.closestLanding(1000), 3000);
    // Passing a due time uses it up even though the result is ignored here, so the next one moves
    // on to the warning at 2700.
    rules.timePassed(2000);
    EXPECT_EQ(rules.nextDue(), 2700);
    rules.timePassed(2700);
    EXPECT_EQ(rules.nextDue(), 4700);
    // The landing at 3000 no longer counts when the time asked about is 3000 itself, which leaves
    // the one at 5000.
    EXPECT_EQ(rules.closestLanding(3000), 5000);  // the first has landed
    // This reading replaces what was known: attacks 55 and 56 are not in it, so the landing at
    // 5000 is gone as well.
    rules.attacksSeen({{"57", "7", "A (1:1:1)", 0, false}}, 3000);
    EXPECT_FALSE(rules.closestLanding(3000)) << "an attack without a known landing has no countdown";
    rules.reset();
    EXPECT_FALSE(rules.nextDue());
    EXPECT_FALSE(rules.closestLanding(1000));
}
