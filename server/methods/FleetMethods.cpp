/*
 * Answers the player's fleet calls: sending and checking orders, listing fleets, showing one
 * fleet's details or state, recalling it, and listing incoming attacks. Handlers registered by
 * install read parameters and the clock from the context, and build their stores on ctx.db for
 * each call, so no state is kept here between calls. Orders pass through readOrder and checkOrder,
 * which sending and checking share; only sending goes on to launch the plan. Calls about one fleet
 * go through ownFleet first. These helpers return an empty optional after filling the refusal,
 * which the handler must then return as its reply.
 */
#include "server/methods/FleetMethods.h"

#include <algorithm>
#include <optional>

#include <nlohmann/json.hpp>

#include "server/core/TimeText.h"
#include "server/methods/MethodDispatcher.h"
#include "server/rules/Catalogue.h"
#include "server/rules/FleetFlight.h"
#include "server/rules/FleetOrder.h"
#include "server/rules/RaidSchedule.h"
#include "server/stores/FleetStore.h"
#include "server/stores/PlanetStore.h"
#include "server/stores/ScienceStore.h"

namespace kvs {

namespace {

// The order's fields as numbers; a refusal when one is missing or no whole number.
std::optional<FleetOrder::Request> readOrder(MethodContext& ctx, Reply& refusal) {
    // All required fields are read before any is tested, so the refusal names the first bad one in
    // the order of the two loops, numbers before texts. With both c2 and type missing, the message
    // is about c2.
    auto planetId = ctx.params.requiredInt("planet_id");
    auto c1 = ctx.params.requiredInt("c1");
    auto c2 = ctx.params.requiredInt("c2");
    auto c3 = ctx.params.requiredInt("c3");
    auto type = ctx.params.requiredText("type");
    auto shipField = ctx.params.requiredText("ship");
    for (const auto* required : {&planetId, &c1, &c2, &c3})
        if (!*required) {
            refusal = Reply::formError(required->message());
            return std::nullopt;
        }
    for (const auto* required : {&type, &shipField})
        if (!*required) {
            refusal = Reply::formError(required->message());
            return std::nullopt;
        }
    // Both loops have returned for a missing field, so the values may be dereferenced from here
    // on. Only presence, number form and the mission's name are judged in this function; amounts
    // and coordinates go to FleetOrder::check as they came.
    if (!FleetOrder::isMission(*type)) {
        refusal = Reply::formError("Unknown mission.");
        return std::nullopt;
    }
    FleetOrder::Request r;
    r.accountId = ctx.accountId;
    r.universeKey = ctx.universe.key;
    r.world = ctx.world;
    r.now = ctx.now;
    r.planetId = *planetId;
    r.mission = *type;
    r.shipField = *shipField;
    r.c1 = *c1;
    r.c2 = *c2;
    r.c3 = *c3;
    // Fields the client always sends; absent, they take the values a plain order has.
    struct Optional {
        const char* key;
        std::int64_t FleetOrder::Request::*field;
    };
    // The first entry spells out its type because the element type of the list is deduced from it;
    // the others are plain braces converted to that type. A further optional number needs only one
    // more pair of key and member here.
    for (const Optional& entry : {Optional{"speed", &FleetOrder::Request::speed},
                                  {"speed_motivation", &FleetOrder::Request::motivation},
                                  {"battle_rounds", &FleetOrder::Request::rounds},
                                  {"metal", &FleetOrder::Request::metal},
                                  {"crystal", &FleetOrder::Request::crystal},
                                  {"gas", &FleetOrder::Request::gas},
                                  {"flight_hours", &FleetOrder::Request::hours},
                                  {"flight_minutes", &FleetOrder::Request::minutes}}) {
        auto text = ctx.params.text(entry.key);
        // An absent field keeps the default of the Request, whereas one that is present but
        // unreadable refuses the whole order instead of falling back to that default.
        if (!text) continue;
        auto value = RequestParams::parseInt(*text);
        if (!value) {
            refusal = Reply::formError(std::string("Parameter ") + entry.key + " is not a number");
            return std::nullopt;
        }
        r.*entry.field = *value;
    }
    return r;
}

// Checks the order; the plan, or the reply that refuses it.
std::optional<FleetOrder::Plan> checkOrder(MethodContext& ctx, Reply& refusal) {
    auto request = readOrder(ctx, refusal);
    if (!request) return std::nullopt;
    FleetOrder::Checked checked = FleetOrder(ctx.db).check(*request);
    // Three outcomes are kept apart: a failed check gives the system error, a broken rule gives
    // its own message as a form error, and otherwise the plan is returned and the refusal stays
    // untouched.
    if (checked.failed) refusal = Reply::systemError();
    if (!checked.plan && !checked.failed) refusal = Reply::formError(checked.refusal);
    // A member of a local is not moved implicitly on return, so without std::move the plan would
    // be copied.
    return std::move(checked.plan);
}

nlohmann::ordered_json fleetJson(const FleetStore::Fleet& f, std::int64_t now) {
    nlohmann::ordered_json j;
    j["id"] = f.id;
    j["fleetType"] = f.mission;
    // Coordinates go out as text in the lists, while detailsOf sends the same values as numbers.
    j["at_c1"] = std::to_string(f.from.galaxy);
    j["at_c2"] = std::to_string(f.from.system);
    j["at_c3"] = std::to_string(f.from.position);
    j["de_c1"] = std::to_string(f.to.galaxy);
    j["de_c2"] = std::to_string(f.to.system);
    j["de_c3"] = std::to_string(f.to.position);
    // Seconds left, not moments: with arriveAt 1000 and now 940 this gives 60. A fleet already due
    // gives 0 rather than a negative number, and so does one that is holding or returning.
    j["time1"] = f.state == "outbound" ? std::max<std::int64_t>(0, f.arriveAt - now) : 0;
    // A returnAt of 0 means no return is set, and gives 0.
    j["time2"] = f.returnAt > 0 ? std::max<std::int64_t>(0, f.returnAt - now) : 0;
    return j;
}

// {"count":n,"groups":[[outbound and holding...],[returning...]]}
nlohmann::ordered_json groupsJson(const std::vector<FleetStore::Fleet>& fleets, std::int64_t now) {
    // Both start as empty arrays, so a group without fleets is sent as [] and not as null.
    nlohmann::ordered_json outbound = nlohmann::ordered_json::array(), returning = outbound;
    for (const auto& f : fleets) (f.state == "returning" ? returning : outbound).push_back(fleetJson(f, now));
    nlohmann::ordered_json reply;
    reply["count"] = fleets.size();
    reply["groups"] = nlohmann::ordered_json::array({outbound, returning});
    return reply;
}

// The caller's fleet named by "fleet_id", or the reply that refuses it.
std::optional<FleetStore::Fleet> ownFleet(MethodContext& ctx, const char* key, Reply& refusal,
                                          bool formShape) {
    // The key is a parameter because the state call names the fleet by "process_id". The formShape
    // flag has to match the error shape the calling method was registered with.
    auto fleetId = ctx.params.requiredInt(key);
    if (!fleetId) {
        refusal = formShape ? Reply::formError(fleetId.message()) : fleetId.error();
        return std::nullopt;
    }
    auto fleet = FleetStore(ctx.db).find(ctx.accountId, *fleetId);
    // The outer optional is empty when the store failed, the inner one when it found no such fleet
    // for this account. In the second case the refusal is set and the empty inner optional is
    // returned, so callers test just one result.
    if (!fleet) {
        refusal = Reply::systemError();
        return std::nullopt;
    }
    if (!*fleet)
        refusal = formShape ? Reply::formError("Not your fleet.") : Reply::failure("Not your fleet.");
    return *fleet;
}

Reply detailsOf(MethodContext& ctx, const FleetStore::Fleet& f) {
    auto ships = FleetStore(ctx.db).ships(f.id);
    if (!ships) return Reply::systemError();
    nlohmann::ordered_json reply, info, list = nlohmann::ordered_json::array();
    reply["fleet"] = {{"id", f.id}, {"scrap_motivation", 0}};
    std::int64_t pop = 0;
    for (const auto& entry : *ships) {
        const Catalogue::Ship* ship = Catalogue::ship(entry.shipId);
        // Ships whose id the catalogue does not know are left out of both the list and the pop
        // total, but the cargo figure below is worked out from the full list.
        if (!ship) continue;
        // Counted per ship: 5 ships with a pop of 3 add 15.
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
    // The next landing: at home for a returning fleet, at the target otherwise.
    info["arrives"] = TimeText::dateTime(f.state == "returning" ? f.returnAt : f.arriveAt);
    info["home"] = f.returnAt > 0 ? TimeText::dateTime(f.returnAt) : std::string();
    info["pop"] = pop;
    reply["fleetInfo"] = std::move(info);
    reply["ships"] = std::move(list);
    return Reply::ok(std::move(reply));
}

// An outbound fleet turns round and flies home as long as it has flown; a holding one leaves its
// target and flies one flight home. A returning fleet cannot turn.
Reply recall(MethodContext& ctx, const FleetStore::Fleet& f) {
    nlohmann::ordered_json reply;
    // A fleet in another state is not written to, and the reply is still ok, with result false.
    bool turns = f.state == "outbound" || f.state == "holding";
    if (turns) {
        bool outbound = f.state == "outbound";
        // An outbound fleet that left at 1000 and is recalled at 1300 has flown 300 seconds, so it
        // is home at 1600. A holding one needs the full way, arriveAt less departAt, and at least
        // one second.
        std::int64_t back = outbound ? ctx.now + (ctx.now - f.departAt)
                                     : ctx.now + std::max<std::int64_t>(1, f.arriveAt - f.departAt);
        // For an outbound fleet the turning moment is passed in place of the arrival it never
        // reached; a holding fleet keeps its real arrival time.
        if (!FleetStore(ctx.db).setState(f.id, "returning", outbound ? ctx.now : f.arriveAt, back))
            return Reply::systemError();
    }
    reply["result"] = turns;
    return Reply::ok(std::move(reply));
}

}  // namespace

void FleetMethods::install(MethodDispatcher& methods) {
    methods.add("player_attacks_fetch", {}, &FleetMethods::attacks);
    // An order of the game: refused in vacation mode before anything else.
    methods.add("Fleets_Send", {.errors = ErrorShape::Form, .access = Access::Write, .order = true},
                &FleetMethods::send);
    // Runs the same checks as sending but launches nothing, so it is registered without write
    // access and not as an order.
    methods.add("Fleets_Check", {.errors = ErrorShape::Form}, &FleetMethods::check);
    methods.add("Fleets_Fetch", {.errors = ErrorShape::Form}, &FleetMethods::fromPlanet);
    methods.add("Fleets_Details", {.errors = ErrorShape::Form}, &FleetMethods::details);
    methods.add("FLEET_TYPE_TRANSPORT", {}, &FleetMethods::state);
    // Write access is needed for the recall, though the other two actions only read.
    methods.add("Dev_Fleets", {.errors = ErrorShape::Form, .access = Access::Write},
                &FleetMethods::devFleets);
}

Reply FleetMethods::attacks(MethodContext& ctx) {
    // The level widens the window in whole steps: level 0 still gives one radarWindowSeconds,
    // level 3 gives four.
    auto radar = ScienceStore(ctx.db).level(ctx.accountId, radarSystems);
    if (!radar) return Reply::systemError();
    // Renegade raids always show; another player's hostile fleet only within the radar's window.
    auto incoming = FleetStore(ctx.db).incoming(ctx.accountId, ctx.now, RaidSchedule::mission,
                                                radarWindowSeconds * (1 + *radar));
    if (!incoming) return Reply::systemError();
    // Formatted once, so that all entries carry the same server time to count down from.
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

Reply FleetMethods::send(MethodContext& ctx) {
    Reply refusal;
    // The order is checked afresh here, so an earlier check call is neither needed nor relied on.
    auto plan = checkOrder(ctx, refusal);
    if (!plan) return refusal;
    auto fleetId = FleetOrder(ctx.db).launch(*plan);
    if (!fleetId) return Reply::systemError();
    nlohmann::ordered_json reply;
    reply["success"] = true;
    reply["fleet_id"] = *fleetId;
    reply["arrival"] = TimeText::dateTime(plan->send.arriveAt);
    return Reply::ok(std::move(reply));
}

Reply FleetMethods::check(MethodContext& ctx) {
    Reply refusal;
    auto plan = checkOrder(ctx, refusal);
    if (!plan) return refusal;
    nlohmann::ordered_json reply;
    reply["valid"] = true;
    reply["flight_seconds"] = plan->flightSeconds;
    // This is the fuel of the flight, unlike the "gas" field of the request, which is read into
    // the order itself.
    reply["gas"] = plan->fuel;
    return Reply::ok(std::move(reply));
}

Reply FleetMethods::devFleets(MethodContext& ctx) {
    auto action = ctx.params.requiredText("action");
    if (!action) return Reply::formError(action.message());
    // Answered before "fleet_id" is read, since the list needs no fleet. Unknown actions are
    // likewise refused before any fleet is looked up.
    if (*action == "showFleets") {
        auto mine = FleetStore(ctx.db).ofAccount(ctx.accountId);
        if (!mine) return Reply::systemError();
        return Reply::ok(groupsJson(*mine, ctx.now));
    }
    if (*action != "returnFleet" && *action != "fleetDetails") return Reply::formError("Unknown action.");
    Reply refusal;
    auto fleet = ownFleet(ctx, "fleet_id", refusal, true);
    if (!fleet) return refusal;
    return *action == "returnFleet" ? recall(ctx, *fleet) : detailsOf(ctx, *fleet);
}

Reply FleetMethods::fromPlanet(MethodContext& ctx) {
    auto planetId = ctx.params.requiredInt("planet_id");
    if (!planetId) return Reply::formError(planetId.message());
    // An empty optional is a store failure, a false value a planet that is not the caller's;
    // testing only the first would let the second through.
    auto owns = PlanetStore(ctx.db).owns(ctx.accountId, *planetId);
    if (!owns) return Reply::systemError();
    if (!*owns) return Reply::formError("Not your planet.");
    auto fleets = FleetStore(ctx.db).fromPlanet(ctx.accountId, *planetId);
    if (!fleets) return Reply::systemError();
    return Reply::ok(groupsJson(*fleets, ctx.now));
}

Reply FleetMethods::details(MethodContext& ctx) {
    Reply refusal;
    auto fleet = ownFleet(ctx, "fleet_id", refusal, true);
    if (!fleet) return refusal;
    return detailsOf(ctx, *fleet);
}

Reply FleetMethods::state(MethodContext& ctx) {
    Reply refusal;
    // Refusals take the plain shape here, as this method is registered without the form error
    // shape.
    auto fleet = ownFleet(ctx, "process_id", refusal, false);
    if (!fleet) return refusal;
    nlohmann::ordered_json reply;
    reply["fleet_id"] = fleet->id;
    reply["state"] = fleet->state;
    return Reply::ok(std::move(reply));
}

}  // namespace kvs
