/*
 * Turns a player's wish to send a fleet into a checked plan, and the plan into a fleet under way.
 * check has read gather what the decision needs from the database, and judge then decides from
 * that snapshot and the request, giving a plan, a refusal text or, when the read failed, the
 * failure flag. launch writes the plan: it takes cargo, fuel, ships and credits and stores the
 * fleet. It does not repeat judge's tests, so the world must not change between the two.
 * FleetArrivals asks positionFree and roomForPlanet again on arrival.
 */
#include "server/rules/FleetOrder.h"

#include <algorithm>
#include <set>

#include <nlohmann/json.hpp>

#include "server/core/RequestParams.h"
#include "server/rules/AttackShield.h"
#include "server/rules/Catalogue.h"
#include "server/rules/FleetEffects.h"
#include "server/rules/FleetFlight.h"
#include "server/rules/PlanetFounding.h"
#include "server/rules/PlanetStatus.h"
#include "server/stores/EconomyStore.h"
#include "server/stores/GalaxyStore.h"
#include "server/stores/PlanetStore.h"
#include "server/stores/PremiumStore.h"

namespace kvs {

namespace {

enum Science { astronomy = 4, fuelCells = 8, jetEngines = 9, hyperspace = 14 };

bool oneShipOnly(std::string_view m) {
    return m == "espionage" || m == "renegadesEspionage" || m == "colonise";
}
bool needsPlanet(std::string_view m) {
    return m == "attack" || m == "pirate" || m == "espionage" || m == "transport" || m == "station";
}
bool hostile(std::string_view m) { return m == "attack" || m == "pirate" || m == "espionage"; }
// The two missions that end at the target are launched with returnAt 0; if such a fleet has to go
// back after all, turnHome gives it a return time.
bool returns(std::string_view m) { return m != "station" && m != "colonise"; }

// The pointer leads into the vector passed in and holds as long as that vector is neither changed
// nor destroyed.
const PlanetStore::Planet* findPlanet(const std::vector<PlanetStore::Planet>& planets, std::int64_t id) {
    for (const auto& p : planets)
        if (p.id == id) return &p;
    return nullptr;
}

int levelOf(const std::map<int, int>& levels, int id) {
    auto found = levels.find(id);
    return found == levels.end() ? 0 : found->second;
}

FleetOrder::Checked refuse(std::string text) { return {std::nullopt, std::move(text), false}; }
FleetOrder::Checked failure() { return {std::nullopt, {}, true}; }

std::int64_t shipPopulation(const std::vector<FleetStore::Ships>& ships) {
    std::int64_t pop = 0;
    for (const auto& entry : ships)
        if (const auto* ship = Catalogue::ship(entry.shipId)) pop += ship->pop * entry.count;
    return pop;
}

}  // namespace

bool FleetOrder::isMission(std::string_view m) {
    for (std::string_view known :
         {"spaceTrip", "attack", "transport", "espionage", "station", "colonise", "pirate", "astroploatation",
          "recycle", "sunSupport", "renegadesEspionage", "renegadesAttack"})
        if (m == known) return true;
    return false;
}

// Missions not named here fly with any ship of the catalogue. The mission itself is not tested, so
// an unknown one would also get that answer; isMission is the test for it.
bool FleetOrder::allows(std::string_view m, int shipId) {
    if (m == "spaceTrip") return shipId != Catalogue::solarSatellite;
    if (m == "transport") return shipId == 1 || shipId == 2 || shipId == 11;
    if (m == "espionage" || m == "renegadesEspionage") return shipId == spyProbe;
    if (m == "colonise") return shipId == colonyShip;
    if (m == "pirate") return shipId == 3;
    if (m == "astroploatation" || m == "recycle") return shipId == 11;
    return Catalogue::ship(shipId) != nullptr;
}

// Half a credit a percent up to 20, rounded down, then 2 a percent, and 3 above 50. The pieces
// meet: 15 costs 7, 20 costs 10, 30 costs 30, 50 costs 70 and 70 costs 130. Negative input costs
// 0.
std::int64_t FleetOrder::motivationCredits(std::int64_t p) {
    if (p <= 20) return std::max<std::int64_t>(0, p / 2);
    if (p <= 50) return 10 + 2 * (p - 20);
    return 70 + 3 * (p - 50);
}

// Reads one outer object with a single key, whose value maps ship ids to counts, such as
// {"5":{"1":10,"3":"4"}}. The refusal is set at the start and cleared at the very end, so each
// early return is a refusal; ships may be partly filled then and must not be used.
FleetOrder::ShipsRead FleetOrder::readShips(const std::string& field) {
    // The parser keeps the last of two equal keys: they are counted as they come.
    std::set<std::string> rawKeys;
    bool rawTwice = false;
    auto keys = [&](int depth, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
        // Depth 2 is the inner object: the outer key comes at depth 1 and is not a ship.
        if (event == nlohmann::json::parse_event_t::key && depth == 2 &&
            !rawKeys.insert(parsed.get<std::string>()).second)
            rawTwice = true;
        return true;
    };
    auto parsed = nlohmann::json::parse(field, keys, false);
    ShipsRead read;
    read.refusal = kShipsMissing;
    if (parsed.is_discarded() || !parsed.is_object() || parsed.size() != 1) return read;
    const auto& inner = parsed.begin().value();
    if (!inner.is_object()) return read;
    if (rawTwice) {
        read.refusal = kShipListedTwice;
        return read;
    }
    std::set<int> named;
    for (const auto& [key, value] : inner.items()) {
        // At most nine digits, so std::stoi cannot overflow: 999999999 still fits an int.
        bool digits = !key.empty() && key.size() <= 9 &&
                      std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; });
        std::optional<std::int64_t> count;
        if (value.is_string()) count = RequestParams::parseInt(value.get<std::string>());
        if (value.is_number_integer()) count = value.get<std::int64_t>();
        if (!digits || !count) return read;
        int id = std::stoi(key);
        if (id < 1 || id > 1000) return read;
        // Catches what the raw keys miss: "1" and "01" differ as text but name the same ship.
        if (!named.insert(id).second) {
            read.refusal = kShipListedTwice;
            return read;
        }
        // Zero counts are dropped, while negative ones go through and are refused by judge.
        if (*count == 0) continue;
        read.ships.push_back({id, *count});
    }
    read.refusal.clear();
    return read;
}

std::optional<bool> FleetOrder::positionFree(std::string_view universeKey, int world,
                                             const FleetStore::Position& at) {
    auto planet = PlanetStore(db_).positionTaken(universeKey, world, at.galaxy, at.system, at.position);
    auto objects = GalaxyStore(db_).objectsIn(universeKey, world, at.galaxy, at.system);
    if (!planet || !objects) return std::nullopt;
    // A scrap field is debris floating at a position: a planet can be founded under it.
    return !*planet && std::none_of(objects->begin(), objects->end(), [&](const GalaxyStore::Object& o) {
        return o.position == at.position && o.type != "scrap";
    });
}

// The first planet in the list gives the palace level, which adds to the base limit. The
// comparison is strict because one more planet has to fit: at the limit the answer is false.
std::optional<bool> FleetOrder::roomForPlanet(std::int64_t accountId) {
    auto own = PlanetStore(db_).ofAccount(accountId);
    if (!own) return std::nullopt;
    int palace = own->empty() ? 0 : levelOf(own->front().levels, regulatorPalace);
    return static_cast<std::int64_t>(own->size()) < basePlanetLimit + palace;
}

// read calls this before judge has tested the ranges, so the position looked up may not exist;
// judge refuses such a request before it uses the target.
FleetStore::Position FleetOrder::targetOf(const Request& r, const PlanetStore::Planet& home) {
    // A space trip flies out to its own planet's position and back.
    if (r.mission == "spaceTrip") return {home.galaxy, home.system, home.position};
    return {static_cast<int>(r.c1), static_cast<int>(r.c2), static_cast<int>(r.c3)};
}

// Empty on a database failure, and also when the sender's or a needed defender's account is not
// found. If the start planet is not the sender's, target stays empty and judge refuses for want of
// a home.
std::optional<FleetOrder::Snapshot> FleetOrder::read(const Request& r) {
    const std::string& m = r.mission;
    Snapshot s;
    PlanetStore planets(db_);
    auto own = planets.ofAccount(r.accountId);
    if (!own) return std::nullopt;
    s.own = std::move(*own);
    if (const PlanetStore::Planet* home = findPlanet(s.own, r.planetId)) {
        FleetStore::Position to = targetOf(r, *home);
        auto target = planets.at(r.universeKey, r.world, to.galaxy, to.system, to.position);
        if (!target) return std::nullopt;
        s.target = *target;
        if (m == "colonise") {
            auto free = positionFree(r.universeKey, r.world, to);
            auto room = roomForPlanet(r.accountId);
            if (!free || !room) return std::nullopt;
            s.positionFree = *free;
            s.roomForPlanet = *room;
        }
    }
    PremiumStore premium(db_);
    auto sender = premium.account(r.accountId);
    if (!sender || !*sender) return std::nullopt;
    s.sender = **sender;
    // Espionage loads no defender, so the shield test in judge passes it by.
    if ((m == "attack" || m == "pirate") && s.target) {
        auto defender = premium.account(s.target->accountId);
        if (!defender || !*defender) return std::nullopt;
        s.defender = **defender;
    }
    auto levels = EconomyStore(db_).sciences(r.accountId);
    if (!levels) return std::nullopt;
    s.sciences = std::move(*levels);
    return s;
}

FleetOrder::Checked FleetOrder::check(const Request& request) {
    auto snapshot = read(request);
    if (!snapshot) return failure();
    return judge(request, *snapshot);
}

// Works without the database. The tests run in a fixed order and the first that fails gives the
// text, so a change of order changes what the player reads. Later steps also lean on earlier
// tests: home is used without a further null test.
FleetOrder::Checked FleetOrder::judge(const Request& r, const Snapshot& s) {
    const std::string& m = r.mission;
    if (r.c1 < 1 || r.c1 > PlanetFounding::galaxies) return refuse("Not valid galaxy");
    if (r.c2 < 1 || r.c2 > PlanetFounding::systems) return refuse("Not valid solar system");
    const PlanetStore::Planet* home = findPlanet(s.own, r.planetId);
    if (r.c3 < 1 || r.c3 > PlanetFounding::positions || !home) return refuse("Not valid planet");

    // Counts of at least 1, of kinds the mission flies, no more than are at home; one ship for the
    // missions of a single ship.
    auto ships = readShips(r.shipField);
    if (!ships.refusal.empty()) return refuse(ships.refusal);
    bool shipsOk = !ships.ships.empty();
    std::int64_t total = 0;
    if (shipsOk)
        for (const auto& entry : ships.ships) {
            auto atHome = home->shipsAtHome.find(entry.shipId);
            if (entry.count < 1 || !allows(m, entry.shipId) || atHome == home->shipsAtHome.end() ||
                atHome->second < entry.count)
                shipsOk = false;
            total += entry.count;
        }
    if (!shipsOk || (oneShipOnly(m) && total != 1)) return refuse(kShipsMissing);

    FleetStore::Position from{home->galaxy, home->system, home->position};
    FleetStore::Position to = targetOf(r, *home);
    const std::optional<PlanetStore::Occupant>& target = s.target;
    if (needsPlanet(m) && !target) return refuse("There is no planet on this coordinates");
    bool targetOwn = target && target->accountId == r.accountId;
    if (hostile(m) && targetOwn) return refuse("You cannot send this mission against your own planet.");
    if (m == "station" && !targetOwn) return refuse("You can only station ships at your own planets.");
    if (m == "colonise") {
        if (!s.positionFree) return refuse("There is already a planet on this coordinates.");
        if (!s.roomForPlanet)
            return refuse(
                "You cannot colonize a new planet now because you have reached the maximum of owned "
                "planets.");
    }
    if (m == "station") {
        // target is set here, as station was refused above for anything but an own planet.
        const PlanetStore::Planet* there = findPlanet(s.own, target->planetId);
        PlanetStatus status(*there, levelOf(s.sciences, Catalogue::ecology), r.now);
        // With room for 1000, 600 taken by ships and 100 by defences, 300 is free and a fleet of
        // 301 is refused. Stationing at the start planet itself skips the test.
        std::int64_t free =
            status.production().populationCapacity() - status.shipPopulation() - status.defencePopulation();
        if (there->id != home->id && shipPopulation(ships.ships) > free)
            return refuse("The defender does not have enough free population.");
    }

    // A sender in vacation mode is refused before the handler runs (MethodRules::order).
    if (s.defender) {
        auto refusal = AttackShield::refusal({s.sender.protectionUntil, s.sender.vacationUntil},
                                             {s.defender->protectionUntil, s.defender->vacationUntil}, r.now);
        if (!refusal.empty()) return refuse(std::string(refusal));
    }

    if (r.speed < 1 || r.speed > 10) return refuse("Not a valid speed.");
    if (r.motivation < 0 || r.motivation > 70) return refuse("Not a valid speed motivation.");
    if (r.metal < 0 || r.crystal < 0 || r.gas < 0) return refuse("Cargo cannot be negative.");
    std::int64_t tripSeconds = 0;
    if (m == "spaceTrip") {
        // 1 hour 30 gives 90 minutes and a trip of 5400 seconds, there and back together.
        std::int64_t minutes = r.hours * 60 + r.minutes;
        if (r.hours < 0 || r.minutes < 0 || r.minutes > 59 || minutes < 1 || minutes > longestTripMinutes)
            return refuse("Not a valid flight time.");
        tripSeconds = minutes * 60;
    }
    std::int64_t credits = motivationCredits(r.motivation);
    if (credits > s.sender.credits)
        return refuse(
            "You do not have enough Credits in your account. You can purchase Credits in the store.");

    const std::map<int, int>& levels = s.sciences;
    std::int64_t distance = FleetFlight::distance(from, to);
    double speed = FleetFlight::fleetSpeed(ships.ships, levelOf(levels, astronomy),
                                           levelOf(levels, jetEngines), levelOf(levels, hyperspace));
    std::int64_t oneWay =
        FleetFlight::seconds(distance, speed, static_cast<int>(r.speed), static_cast<int>(r.motivation));
    std::int64_t fuel = FleetFlight::fuel(ships.ships, distance, levelOf(levels, fuelCells));
    PlanetStock stock = PlanetStatus(*home, levelOf(levels, Catalogue::ecology), r.now).stock();
    if (static_cast<double>(r.metal) > stock.metal || static_cast<double>(r.crystal) > stock.crystal)
        return refuse("Not enough resources.");
    // Cargo gas and fuel come out of the same stock: 300 to carry and 50 to burn need 350. The
    // fuel takes no cargo room in the test below.
    if (static_cast<double>(r.gas + fuel) > stock.gas) return refuse("Not enough gas.");
    if (r.metal + r.crystal + r.gas > FleetFlight::cargo(ships.ships))
        return refuse("Cargo exceeds capacity.");

    Plan plan;
    plan.ships = std::move(ships.ships);
    plan.mission = m;
    plan.fuel = fuel;
    plan.credits = credits;
    FleetStore::Send& send = plan.send;
    send.accountId = r.accountId;
    send.universeKey = r.universeKey;
    send.world = r.world;
    send.planetId = home->id;
    send.from = from;
    send.to = to;
    send.targetPlanetId = target ? target->planetId : 0;
    send.speed = static_cast<int>(r.speed);
    send.speedMotivation = static_cast<int>(r.motivation);
    // Rounds are pulled into 1 to 12 rather than refused: 0 becomes 1 and 20 becomes 12.
    send.battleRounds = static_cast<int>(std::clamp<std::int64_t>(r.rounds, 1, 12));
    send.metal = r.metal;
    send.crystal = r.crystal;
    send.gas = r.gas;
    send.departAt = r.now;
    if (m == "spaceTrip") {
        send.arriveAt = r.now + tripSeconds / 2;
        send.returnAt = r.now + tripSeconds;
    } else {
        send.arriveAt = r.now + oneWay;
        std::int64_t stay = m == "sunSupport" ? sunSupportSeconds : 0;
        // FleetArrivals works out the end of a stay as returnAt less one flight, so the stay has
        // to lie between the arrival and the way home.
        send.returnAt = returns(m) ? send.arriveAt + stay + oneWay : 0;
    }
    plan.flightSeconds = send.arriveAt - r.now;
    return {std::move(plan), {}, false};
}

// Expects a plan that judge has just passed: changeStock keeps stocks from going below 0, so a
// shortage need not show here. On an empty result earlier steps may already be written, and the
// caller has to undo them.
std::optional<std::int64_t> FleetOrder::launch(Plan& plan) {
    FleetStore::Send& send = plan.send;
    send.ships = plan.ships;
    send.mission = plan.mission;
    PlanetStore planets(db_);
    // The fuel is taken with the cargo gas but is not part of send.gas, so it does not come back
    // with the fleet.
    if (!FleetEffects(db_).changeStock(send.planetId, -static_cast<double>(send.metal),
                                       -static_cast<double>(send.crystal),
                                       -static_cast<double>(send.gas + plan.fuel), 0, send.departAt))
        return std::nullopt;
    for (const auto& entry : plan.ships)
        if (!planets.changeShips(send.planetId, entry.shipId, -entry.count)) return std::nullopt;
    if (plan.credits > 0) {
        auto spent = PremiumStore(db_).spend(send.accountId, plan.credits);
        if (!spent || !*spent) return std::nullopt;
    }
    return FleetStore(db_).launch(send);
}

}  // namespace kvs
