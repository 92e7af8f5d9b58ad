#include "server/methods/FleetMethods.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "server/core/TimeText.h"
#include "server/methods/MethodDispatcher.h"
#include "server/rules/AttackShield.h"
#include "server/rules/Catalogue.h"
#include "server/rules/FleetArrivals.h"
#include "server/rules/FleetFlight.h"
#include "server/rules/PlanetFounding.h"
#include "server/rules/PlanetStatus.h"
#include "server/rules/RaidSchedule.h"
#include "server/stores/FleetStore.h"
#include "server/stores/GalaxyStore.h"
#include "server/stores/PlanetStore.h"
#include "server/stores/PremiumStore.h"
#include "server/stores/ScienceStore.h"

namespace kvs {

namespace {

constexpr std::int64_t asteroidRegrowSeconds = 6 * 3600;

bool isMission(std::string_view m) {
    for (std::string_view known :
         {"spaceTrip", "attack", "transport", "espionage", "station", "colonise", "pirate", "astroploatation",
          "recycle", "sunSupport", "renegadesEspionage", "renegadesAttack"})
        if (m == known) return true;
    return false;
}

// Whether a mission may fly a ship kind (rule book 6.2).
bool allows(std::string_view m, int shipId) {
    if (m == "spaceTrip") return shipId != Catalogue::solarSatellite;
    if (m == "transport") return shipId == 1 || shipId == 2 || shipId == 11;
    if (m == "espionage" || m == "renegadesEspionage") return shipId == 12;
    if (m == "colonise") return shipId == 10;
    if (m == "pirate") return shipId == 3;
    if (m == "astroploatation" || m == "recycle") return shipId == 11;
    return true;
}

bool oneShipOnly(std::string_view m) {
    return m == "espionage" || m == "renegadesEspionage" || m == "colonise";
}

// The "ship" field: {"<race>": {"<id>":"<count>",...}}; none when it is not that shape.
std::optional<std::vector<FleetStore::Ships>> readShips(const std::string& field) {
    auto parsed = nlohmann::json::parse(field, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object() || parsed.size() != 1) return std::nullopt;
    const auto& inner = parsed.begin().value();
    if (!inner.is_object()) return std::nullopt;
    std::vector<FleetStore::Ships> ships;
    for (const auto& [key, value] : inner.items()) {
        auto id = RequestParams::parseInt(key);
        std::optional<std::int64_t> count;
        if (value.is_string()) count = RequestParams::parseInt(value.get<std::string>());
        if (value.is_number_integer()) count = value.get<std::int64_t>();
        if (!id || !count) return std::nullopt;
        if (*count == 0) continue;
        ships.push_back({static_cast<int>(*id), *count});
    }
    return ships;
}

std::string activity(const GalaxyStore::Found& f, std::int64_t now) {
    if (f.vacationUntil > now) return "Vacation";
    if (f.protectionUntil > now) return "Protected";
    if (now - f.lastActive <= 86400) return "Active";
    if (now - f.lastActive <= 7 * 86400) return "Inactive";
    return "Away";
}

nlohmann::ordered_json objectJson(const GalaxyStore::Object& o, bool withLastChange) {
    nlohmann::ordered_json j;
    if (withLastChange) {
        j["c1"] = std::to_string(o.galaxy);
        j["c2"] = std::to_string(o.system);
        j["c3"] = std::to_string(o.position);
        j["type"] = o.type;
        j["scrap"] = std::to_string(o.scrap);
        j["last_change"] = TimeText::dateTime(o.lastChange);
        j["next_change"] = TimeText::dateTime(o.nextChange);
        j["leaving"] = TimeText::dateTime(o.leavingAt);
        return j;
    }
    j["type"] = o.type;
    j["scrap"] = std::to_string(o.scrap);
    j["leaving"] = TimeText::dateTime(o.leavingAt);
    j["next_change"] = TimeText::dateTime(o.nextChange);
    j["c1"] = std::to_string(o.galaxy);
    j["c2"] = std::to_string(o.system);
    j["c3"] = std::to_string(o.position);
    return j;
}

}  // namespace

void FleetMethods::install(MethodDispatcher& methods) {
    methods.add("player_attacks_fetch", {}, &FleetMethods::attacks);
    methods.add("Fleets_Send", {.errors = ErrorShape::Form, .access = Access::Write, .order = true},
                &FleetMethods::send);
    methods.add("Dev_Fleets", {.errors = ErrorShape::Form, .access = Access::Write},
                &FleetMethods::devFleets);
    methods.add("Galaxy_Fetch", {.errors = ErrorShape::Form}, &FleetMethods::galaxy);
    methods.add("Search_Fetch", {}, &FleetMethods::search);
    methods.add("Shipyard_Ships_Fetch", {}, &FleetMethods::ships);
}

Reply FleetMethods::attacks(MethodContext& ctx) {
    auto radar = ScienceStore(ctx.db).level(ctx.accountId, radarSystems);
    if (!radar) return Reply::systemError();
    // Renegade raids always show; another player's hostile fleet only within the radar's window.
    auto incoming = FleetStore(ctx.db).incoming(ctx.accountId, ctx.now, RaidSchedule::mission,
                                                radarWindowSeconds * (1 + *radar));
    if (!incoming) return Reply::systemError();
    std::string serverTime = TimeText::dateTime(ctx.now);
    nlohmann::ordered_json attacks = nlohmann::ordered_json::array();
    for (const auto& fleet : *incoming) {
        nlohmann::ordered_json entry;
        entry["fleet_id"] = fleet.fleetId;
        entry["de_pl_id"] = fleet.targetPlanetId;
        entry["forward_time"] = TimeText::dateTime(fleet.arriveAt);
        entry["server_time"] = serverTime;
        attacks.push_back(std::move(entry));
    }
    return Reply::ok(std::move(attacks));
}

namespace {

const PlanetStore::Planet* findPlanet(const std::vector<PlanetStore::Planet>& planets, std::int64_t id) {
    for (const auto& p : planets)
        if (p.id == id) return &p;
    return nullptr;
}

}  // namespace

Reply FleetMethods::send(MethodContext& ctx) {
    auto planetId = ctx.params.requiredInt("planet_id");
    auto c1 = ctx.params.requiredInt("c1");
    auto c2 = ctx.params.requiredInt("c2");
    auto c3 = ctx.params.requiredInt("c3");
    auto type = ctx.params.requiredText("type");
    auto shipField = ctx.params.requiredText("ship");
    for (const auto* r : {&planetId, &c1, &c2, &c3})
        if (!*r) return Reply::formError(r->message());
    if (!type) return Reply::formError(type.message());
    if (!shipField) return Reply::formError(shipField.message());
    auto number = [&](std::string_view key, std::int64_t fallback) {
        auto text = ctx.params.text(key);
        if (!text) return std::optional<std::int64_t>(fallback);
        return RequestParams::parseInt(*text);
    };
    auto speed = number("speed", 10), motivation = number("speed_motivation", 0),
         rounds = number("battle_rounds", 12);
    auto metal = number("metal", 0), crystal = number("crystal", 0), gas = number("gas", 0);
    auto hours = number("flight_hours", 0), minutes = number("flight_minutes", 0);
    for (const auto& n : {speed, motivation, rounds, metal, crystal, gas, hours, minutes})
        if (!n) return Reply::formError("A number of the order is not a whole number.");
    std::string mission = *type;
    if (!isMission(mission)) return Reply::formError("Unknown mission.");
    if (*c1 < 1 || *c1 > PlanetFounding::galaxies) return Reply::formError("Not valid galaxy");
    if (*c2 < 1 || *c2 > PlanetFounding::systems) return Reply::formError("Not valid solar system");
    PlanetStore planets(ctx.db);
    auto own = planets.ofAccount(ctx.accountId);
    if (!own) return Reply::systemError();
    const PlanetStore::Planet* home = findPlanet(*own, *planetId);
    if (*c3 < 1 || *c3 > PlanetFounding::positions || !home) return Reply::formError("Not valid planet");
    auto ships = readShips(*shipField);
    std::int64_t total = 0;
    bool shipsOk = ships && !ships->empty();
    if (shipsOk)
        for (const auto& entry : *ships) {
            auto atHome = home->shipsAtHome.find(entry.shipId);
            if (entry.count < 1 || !allows(mission, entry.shipId) || atHome == home->shipsAtHome.end() ||
                atHome->second < entry.count)
                shipsOk = false;
            total += entry.count;
        }
    if (!shipsOk || (oneShipOnly(mission) && total != 1))
        return Reply::formError("You dont have the selected ships");
    FleetStore::Position from{home->galaxy, home->system, home->position};
    FleetStore::Position to{static_cast<int>(*c1), static_cast<int>(*c2), static_cast<int>(*c3)};
    if (mission == "spaceTrip") to = from;
    auto target = planets.at(ctx.universe.key, ctx.world, to.galaxy, to.system, to.position);
    if (!target) return Reply::systemError();
    bool needsPlanet = mission == "attack" || mission == "pirate" || mission == "espionage" ||
                       mission == "transport" || mission == "station";
    if (needsPlanet && !*target) return Reply::formError("There is no planet on this coordinates");
    bool hostile = mission == "attack" || mission == "pirate" || mission == "espionage";
    if (hostile && (*target)->accountId == ctx.accountId)
        return Reply::formError("You cannot send this mission against your own planet.");
    if ((mission == "attack" || mission == "pirate") && (*target)->accountId != 0) {
        PremiumStore premium(ctx.db);
        auto attacker = premium.account(ctx.accountId);
        auto defender = premium.account((*target)->accountId);
        if (!attacker || !defender || !*attacker || !*defender) return Reply::systemError();
        auto refusal =
            AttackShield::refusal({(*attacker)->protectionUntil, (*attacker)->vacationUntil},
                                  {(*defender)->protectionUntil, (*defender)->vacationUntil}, ctx.now);
        if (!refusal.empty()) return Reply::formError(refusal);
    }
    if (mission == "station" && (*target)->accountId != ctx.accountId)
        return Reply::formError("You can only station ships at your own planets.");
    if (mission == "colonise") {
        if (*target) return Reply::formError("There is already a planet on this coordinates.");
        std::int64_t palace = 0;
        if (!own->empty()) {
            auto level = own->front().levels.find(regulatorPalace);
            if (level != own->front().levels.end()) palace = level->second;
        }
        if (static_cast<std::int64_t>(own->size()) >= basePlanetLimit + palace)
            return Reply::formError(
                "You cannot colonize a new planet now because you have reached the maximum of owned "
                "planets.");
    }
    if (*speed < 1 || *speed > 10) return Reply::formError("Not a valid speed.");
    if (*motivation < 0 || *motivation > 70) return Reply::formError("Not a valid speed motivation.");
    if (*metal < 0 || *crystal < 0 || *gas < 0) return Reply::formError("Cargo cannot be negative.");
    std::int64_t tripSeconds = 0;
    if (mission == "spaceTrip") {
        if (*hours < 0 || *minutes < 0 || *minutes > 59 || *hours > 720 || *hours * 60 + *minutes < 1)
            return Reply::formError("Not a valid flight time.");
        tripSeconds = (*hours * 60 + *minutes) * 60;
    }
    ScienceStore sciences(ctx.db);
    auto astronomy = sciences.level(ctx.accountId, 4), jet = sciences.level(ctx.accountId, 9);
    auto hyper = sciences.level(ctx.accountId, 14), cells = sciences.level(ctx.accountId, 8);
    auto ecology = sciences.level(ctx.accountId, Catalogue::ecology);
    if (!astronomy || !jet || !hyper || !cells || !ecology) return Reply::systemError();
    std::int64_t distance = FleetFlight::distance(from, to);
    std::int64_t oneWay =
        FleetFlight::seconds(distance, FleetFlight::fleetSpeed(*ships, *astronomy, *jet, *hyper),
                             static_cast<int>(*speed), static_cast<int>(*motivation));
    std::int64_t fuel = FleetFlight::fuel(*ships, distance, *cells);
    PlanetStock stock = PlanetStatus(*home, *ecology, ctx.now).stock();
    if (*metal > stock.metal || *crystal > stock.crystal) return Reply::formError("Not enough resources.");
    if (static_cast<double>(*gas + fuel) > stock.gas) return Reply::formError("Not enough gas.");
    if (*metal + *crystal + *gas > FleetFlight::cargo(*ships))
        return Reply::formError("Cargo exceeds capacity.");
    FleetStore::Send order;
    order.accountId = ctx.accountId;
    order.universeKey = ctx.universe.key;
    order.world = ctx.world;
    order.mission = mission;
    order.planetId = home->id;
    order.from = from;
    order.to = to;
    order.targetPlanetId = *target ? (*target)->planetId : 0;
    order.speed = static_cast<int>(*speed);
    order.speedMotivation = static_cast<int>(*motivation);
    order.battleRounds = static_cast<int>(std::clamp<std::int64_t>(*rounds, 1, 12));
    order.metal = *metal;
    order.crystal = *crystal;
    order.gas = *gas;
    order.departAt = ctx.now;
    bool returns = mission != "station" && mission != "colonise";
    if (mission == "spaceTrip") {
        order.arriveAt = ctx.now + tripSeconds / 2;
        order.returnAt = ctx.now + tripSeconds;
    } else {
        order.arriveAt = ctx.now + oneWay;
        order.returnAt = returns ? order.arriveAt + oneWay : 0;
    }
    order.ships = *ships;
    FleetArrivals arrivals(ctx.db);
    if (!arrivals.changeStock(home->id, -static_cast<double>(*metal), -static_cast<double>(*crystal),
                              -static_cast<double>(*gas + fuel), 0, ctx.now))
        return Reply::systemError();
    for (const auto& entry : *ships)
        if (!planets.changeShips(home->id, entry.shipId, -entry.count)) return Reply::systemError();
    auto fleetId = FleetStore(ctx.db).launch(order);
    if (!fleetId) return Reply::systemError();
    nlohmann::ordered_json reply;
    reply["success"] = true;
    reply["fleet_id"] = *fleetId;
    reply["arrival"] = TimeText::dateTime(order.arriveAt);
    return Reply::ok(std::move(reply));
}

Reply FleetMethods::devFleets(MethodContext& ctx) {
    auto action = ctx.params.requiredText("action");
    if (!action) return Reply::formError(action.message());
    FleetStore fleets(ctx.db);
    if (*action == "showFleets") {
        auto mine = fleets.ofAccount(ctx.accountId);
        if (!mine) return Reply::systemError();
        nlohmann::ordered_json outbound = nlohmann::ordered_json::array(), returning = outbound;
        for (const auto& f : *mine) {
            nlohmann::ordered_json j;
            j["id"] = f.id;
            j["fleetType"] = f.mission;
            j["at_c1"] = std::to_string(f.from.galaxy);
            j["at_c2"] = std::to_string(f.from.system);
            j["at_c3"] = std::to_string(f.from.position);
            j["de_c1"] = std::to_string(f.to.galaxy);
            j["de_c2"] = std::to_string(f.to.system);
            j["de_c3"] = std::to_string(f.to.position);
            j["time1"] = f.state == "outbound" ? std::max<std::int64_t>(0, f.arriveAt - ctx.now) : 0;
            j["time2"] = f.returnAt > 0 ? std::max<std::int64_t>(0, f.returnAt - ctx.now) : 0;
            (f.state == "returning" ? returning : outbound).push_back(std::move(j));
        }
        nlohmann::ordered_json reply;
        reply["count"] = mine->size();
        reply["groups"] = nlohmann::ordered_json::array({outbound, returning});
        return Reply::ok(std::move(reply));
    }
    auto fleetId = ctx.params.requiredInt("fleet_id");
    if (*action != "returnFleet" && *action != "fleetDetails") return Reply::formError("Unknown action.");
    if (!fleetId) return Reply::formError(fleetId.message());
    auto fleet = fleets.find(ctx.accountId, *fleetId);
    if (!fleet) return Reply::systemError();
    if (!*fleet) return Reply::formError("Not your fleet.");
    const FleetStore::Fleet& f = **fleet;
    if (*action == "returnFleet") {
        nlohmann::ordered_json reply;
        bool turns = f.state == "outbound" || f.state == "holding";
        if (turns) {
            std::int64_t back = f.state == "outbound"
                                    ? ctx.now + (ctx.now - f.departAt)
                                    : ctx.now + std::max<std::int64_t>(1, f.arriveAt - f.departAt);
            if (!fleets.setState(f.id, "returning", f.state == "outbound" ? ctx.now : f.arriveAt, back))
                return Reply::systemError();
        }
        reply["result"] = turns;
        return Reply::ok(std::move(reply));
    }
    auto ships = fleets.ships(f.id);
    if (!ships) return Reply::systemError();
    nlohmann::ordered_json reply, info, list = nlohmann::ordered_json::array();
    reply["fleet"] = {{"id", f.id}, {"scrap_motivation", 0}};
    std::int64_t pop = 0;
    for (const auto& entry : *ships) {
        const Catalogue::Ship* ship = Catalogue::ship(entry.shipId);
        if (!ship) continue;
        pop += ship->pop * entry.count;
        list.push_back({{"name", ship->name}, {"count", entry.count}});
    }
    info["at_c1"] = f.from.galaxy;
    info["at_c2"] = f.from.system;
    info["at_c3"] = f.from.position;
    info["de_c1"] = f.to.galaxy;
    info["de_c2"] = f.to.system;
    info["de_c3"] = f.to.position;
    info["metal"] = f.metal;
    info["crystal"] = f.crystal;
    info["gas"] = f.gas;
    info["scrap"] = f.scrap;
    info["cargo"] = FleetFlight::cargo(*ships);
    info["arrives"] = TimeText::dateTime(f.state == "outbound" ? f.arriveAt : f.returnAt);
    info["home"] = f.returnAt > 0 ? TimeText::dateTime(f.returnAt) : std::string();
    info["pop"] = pop;
    reply["fleetInfo"] = std::move(info);
    reply["ships"] = std::move(list);
    return Reply::ok(std::move(reply));
}

Reply FleetMethods::galaxy(MethodContext& ctx) {
    GalaxyStore galaxy(ctx.db);
    auto galaxyText = ctx.params.text("galaxy");
    if (!galaxyText) {
        auto objects = galaxy.objects(ctx.universe.key, ctx.world);
        if (!objects) return Reply::systemError();
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const auto& o : *objects) list.push_back(objectJson(o, false));
        nlohmann::ordered_json reply;
        reply["objects"] = std::move(list);
        return Reply::ok(std::move(reply));
    }
    auto g = RequestParams::parseInt(*galaxyText);
    auto solar = ctx.params.requiredInt("solar");
    if (!g) return Reply::formError("Not valid galaxy");
    if (!solar) return Reply::formError("Not valid solar system");
    bool inWorld =
        *g >= 1 && *g <= PlanetFounding::galaxies && *solar >= 1 && *solar <= PlanetFounding::systems;
    int gi = static_cast<int>(*g), si = static_cast<int>(*solar);
    auto type = ctx.params.text("type");
    if (type && *type == "planets") {
        nlohmann::ordered_json reply;
        // A system or galaxy the world lacks has no sun: the search steps back from it.
        if (!inWorld) {
            reply["sun"] = false;
            return Reply::ok(std::move(reply));
        }
        auto planets = galaxy.planetsIn(ctx.universe.key, ctx.world, gi, si);
        auto objects = galaxy.objectsIn(ctx.universe.key, ctx.world, gi, si);
        if (!planets || !objects) return Reply::systemError();
        reply["sun"] = {{"picture", 1 + (gi * 50 + si) % 8}};
        nlohmann::ordered_json positions;
        for (int p = 1; p <= PlanetFounding::positions; ++p) {
            nlohmann::ordered_json entry = {{"empty", true}};
            for (const auto& o : *objects)
                if (o.position == p && o.type != "scrap")
                    entry = {{"empty", false},
                             {"name", o.type == "asteroid" ? "Asteroid" : "Renegade"},
                             {"images", ""}};
            for (const auto& planet : *planets)
                if (planet.position == p)
                    entry = {{"empty", false},
                             {"name", planet.name},
                             {"images", "planets/planet_" + std::to_string(planet.picture) + ".png"},
                             {"player", planet.owner},
                             {"planet_id", planet.id}};
            positions[std::to_string(p)] = std::move(entry);
        }
        reply["items"] = {{"positions", std::move(positions)}};
        return Reply::ok(std::move(reply));
    }
    nlohmann::ordered_json results = nlohmann::ordered_json::array();
    if (inWorld) {
        auto objects = galaxy.objectsIn(ctx.universe.key, ctx.world, gi, si);
        if (!objects) return Reply::systemError();
        for (const auto& o : *objects) results.push_back(objectJson(o, true));
    }
    nlohmann::ordered_json reply;
    reply["results"] = std::move(results);
    return Reply::ok(std::move(reply));
}

Reply FleetMethods::search(MethodContext& ctx) {
    auto up = ctx.params.requiredInt("points_up");
    auto down = ctx.params.requiredInt("points_down");
    if (!up) return up.error();
    if (!down) return down.error();
    auto c1Up = RequestParams::parseInt(ctx.params.text("c1_up").value_or("99")).value_or(99);
    auto c1Down = RequestParams::parseInt(ctx.params.text("c1_down").value_or("0")).value_or(0);
    auto found =
        GalaxyStore(ctx.db).search(ctx.universe.key, ctx.world, ctx.accountId, *down, *up, c1Down, c1Up);
    if (!found) return Reply::systemError();
    nlohmann::ordered_json reply;
    if (found->empty()) {
        reply["error"] = "There are no results within the given criteria.";
        return Reply::ok(std::move(reply));
    }
    nlohmann::ordered_json results = nlohmann::ordered_json::array();
    for (const auto& f : *found)
        results.push_back({{"player_name", f.player},
                           {"c1", std::to_string(f.galaxy)},
                           {"c2", std::to_string(f.system)},
                           {"c3", std::to_string(f.position)},
                           {"player_points", std::to_string(f.points)},
                           {"alliance_name", f.alliance},
                           {"activity_status", activity(f, ctx.now)}});
    reply["results"] = std::move(results);
    return Reply::ok(std::move(reply));
}

Reply FleetMethods::ships(MethodContext& ctx) {
    auto planetId = ctx.params.requiredInt("planet_id");
    if (!planetId) return planetId.error();
    auto own = PlanetStore(ctx.db).ofAccount(ctx.accountId);
    if (!own) return Reply::systemError();
    const PlanetStore::Planet* planet = findPlanet(*own, *planetId);
    if (!planet) return Reply::failure("Not your planet.");
    auto yard = planet->levels.find(Catalogue::shipyard);
    int shipyard = yard == planet->levels.end() ? 0 : yard->second;
    nlohmann::ordered_json reply;
    if (shipyard <= 0) {
        reply["error"] = "SHIPYARD_IS_REQUIRED";
        return Reply::ok(std::move(reply));
    }
    nlohmann::ordered_json list;
    for (const auto& ship : Catalogue::ships()) {
        auto home = planet->shipsAtHome.find(ship.id);
        std::int64_t seconds =
            std::max<std::int64_t>(5, (ship.cost.metal + ship.cost.crystal) * 3600 / (2500 * (1 + shipyard)));
        char time[16];
        std::snprintf(time, sizeof time, "%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                      static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
        list[std::to_string(ship.id)] = {{"id", ship.id},
                                         {"name", ship.name},
                                         {"available", home == planet->shipsAtHome.end() ? 0 : home->second},
                                         {"cargo", ship.cargo},
                                         {"can_be_constructed", 0},
                                         {"time_formatted", time},
                                         {"metal", ship.cost.metal},
                                         {"crystal", ship.cost.crystal},
                                         {"gas", ship.cost.gas},
                                         {"pop", ship.pop},
                                         {"speed", ship.speed},
                                         {"attack", ship.attack},
                                         {"hull", ship.hull}};
    }
    reply["ships"] = std::move(list);
    return Reply::ok(std::move(reply));
}

}  // namespace kvs
