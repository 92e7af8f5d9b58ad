/*
 * Runs table-driven checks of FleetOrder::judge, which is handed a request and a snapshot as plain
 * values, with no server or database set up here. An order that passes is built first, then each
 * table entry alters it through a function and names the refusal text expected, or an empty text
 * for acceptance. The amounts are chosen so that an altered order breaks one rule while still
 * meeting the others, which ties each refusal to its own check. A second test looks inside the
 * accepted plan for cargo, fuel and destination.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "server/rules/FleetFlight.h"
#include "server/rules/FleetOrder.h"

namespace {

using kvs::FleetOrder;
using kvs::PlanetStore;

constexpr std::int64_t me = 1, rival = 2;
constexpr std::int64_t homeId = 7, forgeId = 8, rivalPlanetId = 50;
// The same instant serves as request time and as the settling time of the planets, and protection
// or vacation ends are set relative to it.
constexpr std::int64_t now = 1'000'000;
// Two Cargo Ships hold 2 x 5,000.
constexpr std::int64_t capacity = 10'000;
// Three times the hold, so a cargo of capacity + 1 is still in stock and can be refused only for
// exceeding the hold.
constexpr double stockOfEach = 30'000;

PlanetStore::Planet planet(std::int64_t id, int position)
{
    PlanetStore::Planet p;
    p.id = id;
    p.galaxy = 2;
    p.system = 10;
    p.position = position;
    p.stock = {stockOfEach, stockOfEach, stockOfEach, 100};
    p.settledAt = now;  // so the stock is what is written here
    return p;
}

// A transport of two Cargo Ships from the homeworld to the sender's second planet, which every
// check lets through; each case changes one thing.
struct Order {
    // The request holds what the sender asks for; the snapshot holds the state it is judged
    // against. A case may change either.
    FleetOrder::Request request;
    FleetOrder::Snapshot snapshot;

    Order()
    {
        request.accountId = me;
        request.now = now;
        request.planetId = homeId;
        request.mission = "transport";
        // The inner object maps a ship kind to its count, both as strings: here two of kind 1.
        request.shipField = R"({"1":{"1":"2"}})";
        request.c1 = 2;
        request.c2 = 10;
        request.c3 = 9;
        PlanetStore::Planet home = planet(homeId, 5);
        // Pairs of kind and count. Six of kind 1 make a request for 7 too many, and kind 2 is
        // absent. Both ships of kind 12 are at home, so the refusal of two probes comes from the
        // mission and not from a shortage.
        home.shipsAtHome = {{1, 6}, {3, 10}, {10, 1}, {12, 2}};
        snapshot.own = {home, planet(forgeId, 9)};
        // Must agree with c3 above: position 9 is where the second own planet lies.
        snapshot.target = PlanetStore::Occupant{forgeId, me};
        snapshot.sender.credits = 1000;
    }
    // Moves the target within the same system, keeping position and occupant in step.
    void at(std::int64_t c3, std::int64_t planetId, std::int64_t owner)
    {
        request.c3 = c3;
        snapshot.target = PlanetStore::Occupant{planetId, owner};
    }
    // Fills in the defender with a default account, neither protected nor on vacation. Call it
    // before touching the defender: the optional is empty until then, and a later call would
    // overwrite the change.
    void againstRival(const char* mission, const char* ships)
    {
        request.mission = mission;
        request.shipField = ships;
        at(20, rivalPlanetId, rival);
        snapshot.defender = kvs::PremiumStore::Account{};
    }
    // Fuel of the unaltered order, from the game's own formula. Ships and coordinates are fixed
    // here, so the result does not follow a case that changes them.
    std::int64_t fuel() const
    {
        std::vector<kvs::FleetStore::Ships> two = {{1, 2}};
        return kvs::FleetFlight::fuel(two, kvs::FleetFlight::distance({2, 10, 5}, {2, 10, 9}), 0);
    }
};

struct Case {
    const char* what;
    // Receives a freshly built order, so no change carries over to the next case.
    std::function<void(Order&)> change;
    std::string refusal;  // empty: accepted
};

// Compared in full with the judge's text. These strings are copied into the table when it is
// initialised, so they must be defined above it.
const std::string noShips = "You dont have the selected ships";
const std::string negative = "Cargo cannot be negative.";
const std::string noResources = "Not enough resources.";
const std::string noGas = "Not enough gas.";
const std::string overCapacity = "Cargo exceeds capacity.";
// Four of the ten ships of kind 3 at home. A transport refuses this kind, while the attack, piracy
// and space trip cases use it.
const char* fighters = R"({"1":{"3":"4"}})";

const std::vector<Case> cases = {
    {"the plain transport", [](Order&) {}, ""},
    {"galaxy 0", [](Order& o) { o.request.c1 = 0; }, "Not valid galaxy"},
    {"galaxy 6", [](Order& o) { o.request.c1 = 6; }, "Not valid galaxy"},
    {"system 0", [](Order& o) { o.request.c2 = 0; }, "Not valid solar system"},
    {"system 51", [](Order& o) { o.request.c2 = 51; }, "Not valid solar system"},
    {"position 25", [](Order& o) { o.request.c3 = 25; }, "Not valid planet"},
    {"a planet that is not the sender's", [](Order& o) { o.request.planetId = rivalPlanetId; }, "Not valid planet"},
    {"more ships than at home", [](Order& o) { o.request.shipField = R"({"1":{"1":"7"}})"; }, noShips},
    {"a count of -1", [](Order& o) { o.request.shipField = R"({"1":{"1":"-1"}})"; }, noShips},
    {"no ship", [](Order& o) { o.request.shipField = R"({"1":{}})"; }, noShips},
    {"a kind not at home", [](Order& o) { o.request.shipField = R"({"1":{"2":"1"}})"; }, noShips},
    {"a kind the mission does not fly", [](Order& o) { o.request.shipField = fighters; }, noShips},
    {"two probes on espionage", [](Order& o) { o.againstRival("espionage", R"({"1":{"12":"2"}})"); }, noShips},
    {"a field of another shape", [](Order& o) { o.request.shipField = R"({"1":["1"]})"; }, noShips},
    {"transport to an empty position",
     [](Order& o) {
         o.request.c3 = 20;
         o.snapshot.target.reset();
     },
     "There is no planet on this coordinates"},
    {"attack on one's own planet", [](Order& o) { o.request.mission = "attack", o.request.shipField = fighters; },
     "You cannot send this mission against your own planet."},
    {"station at a rival's planet",
     [](Order& o) {
         o.request.mission = "station";
         o.at(20, rivalPlanetId, rival);
     },
     "You can only station ships at your own planets."},
    {"colonisation of a taken position",
     [](Order& o) {
         o.request.mission = "colonise", o.request.shipField = R"({"1":{"10":"1"}})";
         o.at(20, 0, 0);
         // Clears the occupant that the line above set, leaving only the new position; the refusal
         // then rests on positionFree alone.
         o.snapshot.target.reset();
         o.snapshot.positionFree = false;
     },
     "There is already a planet on this coordinates."},
    {"colonisation beyond the planet limit",
     [](Order& o) {
         o.request.mission = "colonise", o.request.shipField = R"({"1":{"10":"1"}})";
         o.at(20, 0, 0);
         o.snapshot.target.reset();
         o.snapshot.roomForPlanet = false;
     },
     "You cannot colonize a new planet now because you have reached the maximum of owned planets."},
    {"station where no population is free",
     [](Order& o) {
         o.request.mission = "station";
         // own[1] is the destination. With 199 ships there the two arriving ones no longer fit;
         // with 198, in the next case, they do.
         o.snapshot.own[1].shipsAtHome = {{3, 199}};
     },
     "The defender does not have enough free population."},
    {"station where the population just fits",
     [](Order& o) {
         o.request.mission = "station";
         o.snapshot.own[1].shipsAtHome = {{3, 198}};
     },
     ""},
    {"an attack by a protected sender",
     [](Order& o) {
         o.againstRival("attack", fighters);
         o.snapshot.sender.protectionUntil = now + 60;
     },
     "You are currently in protection mode"},
    {"piracy against a target in vacation mode",
     [](Order& o) {
         o.againstRival("pirate", fighters);
         o.snapshot.defender->vacationUntil = now + 60;
     },
     "This player is in vacation mode."},
    {"an attack on a protected target",
     [](Order& o) {
         o.againstRival("attack", fighters);
         o.snapshot.defender->protectionUntil = now + 60;
     },
     "This player is protected from attacks."},
    {"an attack that may fly", [](Order& o) { o.againstRival("attack", fighters); }, ""},
    {"speed 0", [](Order& o) { o.request.speed = 0; }, "Not a valid speed."},
    {"speed 11", [](Order& o) { o.request.speed = 11; }, "Not a valid speed."},
    {"motivation 71 %", [](Order& o) { o.request.motivation = 71; }, "Not a valid speed motivation."},
    {"motivation -1 %", [](Order& o) { o.request.motivation = -1; }, "Not a valid speed motivation."},
    {"a space trip of no time", [](Order& o) { o.request.mission = "spaceTrip", o.request.shipField = fighters; },
     "Not a valid flight time."},
    {"a space trip of 60 minutes",
     [](Order& o) {
         o.request.mission = "spaceTrip", o.request.shipField = fighters;
         // Minutes are not carried over into hours: 60 is refused.
         o.request.minutes = 60;
     },
     "Not a valid flight time."},
    {"a space trip beyond 720 hours",
     [](Order& o) {
         o.request.mission = "spaceTrip", o.request.shipField = fighters;
         o.request.hours = 720, o.request.minutes = 1;
     },
     "Not a valid flight time."},
    {"a motivation without its credits",
     [](Order& o) {
         o.request.motivation = 2;
         // The motivation itself is within range, so only the missing credits can refuse it.
         o.snapshot.sender.credits = 0;
     },
     "You do not have enough Credits in your account. You can purchase Credits in the store."},

    // Each cargo component on its own, on both sides of each limit.
    {"metal -1", [](Order& o) { o.request.metal = -1; }, negative},
    {"crystal -1", [](Order& o) { o.request.crystal = -1; }, negative},
    {"gas -1", [](Order& o) { o.request.gas = -1; }, negative},
    {"metal of the whole stock",
     [](Order& o) {
         // Stock and hold are both met exactly: 10,000 in stock, 10,000 loaded, 10,000 of room.
         o.snapshot.own[0].stock.metal = capacity;
         o.request.metal = capacity;
     },
     ""},
    {"metal beyond the stock",
     [](Order& o) {
         // One short, 9,999 against 10,000, while the cargo still fits the hold.
         o.snapshot.own[0].stock.metal = capacity - 1;
         o.request.metal = capacity;
     },
     noResources},
    {"crystal of the whole stock",
     [](Order& o) {
         o.snapshot.own[0].stock.crystal = capacity;
         o.request.crystal = capacity;
     },
     ""},
    {"crystal beyond the stock",
     [](Order& o) {
         o.snapshot.own[0].stock.crystal = capacity - 1;
         o.request.crystal = capacity;
     },
     noResources},
    {"gas and fuel of the whole stock",
     [](Order& o) {
         // Gas pays for cargo and fuel together, but fuel takes no room: 10,000 gas fills the hold
         // and is accepted.
         o.snapshot.own[0].stock.gas = static_cast<double>(capacity + o.fuel());
         o.request.gas = capacity;
     },
     ""},
    {"gas and fuel beyond the stock",
     [](Order& o) {
         // One unit short of cargo plus fuel, which is refused with the gas text rather than the
         // general resources text.
         o.snapshot.own[0].stock.gas = static_cast<double>(capacity + o.fuel() - 1);
         o.request.gas = capacity;
     },
     noGas},
    {"no gas for the fuel", [](Order& o) { o.snapshot.own[0].stock.gas = 0; }, noGas},
    {"metal beyond the hold", [](Order& o) { o.request.metal = capacity + 1; }, overCapacity},
    {"crystal beyond the hold", [](Order& o) { o.request.crystal = capacity + 1; }, overCapacity},
    {"gas beyond the hold", [](Order& o) { o.request.gas = capacity + 1; }, overCapacity},
    {"the three beyond the hold together",
     [](Order& o) {
         o.request.metal = 4000, o.request.crystal = 4000;
         // Each part fits alone, but 4,000 + 4,000 + 2,001 is 10,001, one over the hold.
         o.request.gas = 2001;
     },
     overCapacity},
    {"the three filling the hold",
     [](Order& o) {
         o.request.metal = 4000, o.request.crystal = 4000;
         o.request.gas = 2000;
     },
     ""},
};

TEST(FleetOrderJudge, EachRefusalComesFromItsOwnCheck)
{
    for (const Case& test : cases) {
        Order order;
        test.change(order);
        FleetOrder::Checked checked = FleetOrder::judge(order.request, order.snapshot);
        // A refusal is an ordinary answer, kept apart from failure; even a ship field of the wrong
        // shape must not set this flag.
        EXPECT_FALSE(checked.failed) << test.what;
        EXPECT_EQ(checked.refusal, test.refusal) << test.what;
        // A plan is present exactly when there is no refusal.
        EXPECT_EQ(checked.plan.has_value(), test.refusal.empty()) << test.what;
    }
}

TEST(FleetOrderJudge, AnAcceptedOrderCarriesItsCargoAndFuel)
{
    Order order;
    // Three different amounts, so that two swapped components would show; their sum of 6,000 fits
    // the hold.
    order.request.metal = 1000, order.request.crystal = 2000, order.request.gas = 3000;
    FleetOrder::Checked checked = FleetOrder::judge(order.request, order.snapshot);
    // Stops the test here if there is no plan, since the lines below dereference it.
    ASSERT_TRUE(checked.plan) << checked.refusal;
    const kvs::FleetStore::Send& send = checked.plan->send;
    EXPECT_EQ(send.metal, 1000);
    EXPECT_EQ(send.crystal, 2000);
    EXPECT_EQ(send.gas, 3000);
    EXPECT_EQ(checked.plan->fuel, order.fuel());
    // The planet id comes from the snapshot's occupant, the position from the request.
    EXPECT_EQ(send.targetPlanetId, forgeId);
    EXPECT_EQ(send.to.position, 9);
}

}  // namespace
