/*
 * Turns the JSON of the polled replies into the plain records AlertRules compares, keeping nothing
 * between calls. The size of a list is checked before its entries are read. Attack and process
 * times become points on the caller's clock by adding the time left to `now`, while fleet times
 * stay relative to the reply.
 */
#include "alerts/AlertReplies.h"

#include "ui/AttackCountdown.h"

namespace {

// The limit itself still passes: 2000 entries are read, 2001 throw.
void checkSize(std::size_t count)
{
    if (count > AlertReplies::kMostEntries) throw kv::JsonReadError("more entries than a player can have");
}

// A whole number of seconds, never below zero.
double seconds(const kv::JsonValue& value) { return static_cast<double>(std::max(value.asInt(), 0LL)); }

}  // namespace

std::vector<AlertRules::IncomingAttack> AlertReplies::attacks(const kv::JsonValue& reply, double now)
{
    std::vector<AlertRules::IncomingAttack> out;
    if (!reply.isArray()) throw kv::JsonReadError("the attacks reply is no list");
    checkSize(reply.count());
    for (const kv::JsonValue& entry : reply.elements()) {
        AlertRules::IncomingAttack attack;
        attack.id = entry["fleet_id"].text();
        attack.planetId = entry["de_pl_id"].text();
        // The landing is the difference of the reply's two times laid onto `now`: 120 seconds
        // apart at `now` = 1000 gives 1120. Without a difference landsAt stays 0, and only
        // landsKnown tells that apart from a real time.
        auto ticks = AttackCountdown::remaining(entry["forward_time"].text(), entry["server_time"].text());
        attack.landsKnown = ticks.has_value();
        if (ticks) attack.landsAt = now + static_cast<double>(*ticks) / AttackCountdown::kTicksPerSecond;
        out.push_back(std::move(attack));
    }
    return out;
}

// Ships and ship upgrades share the last key, which a type not listed here gets too.
std::string AlertReplies::itemKey(const std::string& processType)
{
    if (processType == "buildings") return "building_id";
    if (processType == "sciences") return "science_id";
    if (processType == "defence") return "defence_id";
    return "ship_id";
}

std::vector<AlertRules::Process> AlertReplies::queue(const kv::JsonValue& reply, const std::string& processType,
                                                     double now)
{
    if (!reply.has("success") || !reply["success"].isBool() || !reply["success"].asBool())
        throw kv::JsonReadError("the queue reply has no true success");
    kv::JsonValue processes = reply["processes"];
    if (!processes.isArray()) throw kv::JsonReadError("the queue's processes are no list");
    checkSize(processes.count());
    std::string key = itemKey(processType);
    std::vector<AlertRules::Process> out;
    for (const kv::JsonValue& entry : processes.elements()) {
        AlertRules::Process process;
        process.id = entry["id"].text();
        process.planetId = entry["planet_id"].text();
        process.what = entry[key].text();
        // A negative time left counts as zero, so an overdue process ends at `now`, and queueSeen
        // records it as already ended when it is new.
        process.endsAt = now + seconds(entry["time_left"]);
        out.push_back(std::move(process));
    }
    return out;
}

std::vector<AlertRules::Fleet> AlertReplies::fleets(const kv::JsonValue& reply)
{
    std::vector<AlertRules::Fleet> out;
    for (const kv::JsonValue& group : reply.at(1).elements()) {
        // The limit holds for the groups together: with 1500 fleets read, a second group of 600
        // throws before its entries are read.
        checkSize(out.size() + group.count());
        for (const kv::JsonValue& entry : group.elements()) {
            AlertRules::Fleet fleet;
            fleet.id = entry["id"].text();
            fleet.mission = entry["fleetType"].text();
            fleet.destination = entry["de_c1"].text() + ":" + entry["de_c2"].text() + ":" + entry["de_c3"].text();
            fleet.arrivesIn = seconds(entry["time1"]);
            fleet.homeIn = seconds(entry["time2"]);
            out.push_back(std::move(fleet));
        }
    }
    return out;
}
