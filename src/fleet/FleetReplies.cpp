/*
 * Turns the server's JSON replies about fleets and galaxy objects into plain values and display
 * strings, without touching a view. Values that are only shown are read with text(), while ids,
 * times and amounts that are compared or calculated with go through asInt(). fleetList handles a
 * read error itself and returns what it has; the other functions let one pass to their caller.
 */
#include "fleet/FleetReplies.h"

#include <algorithm>

#include <spdlog/spdlog.h>

namespace {

std::string coordinates(const kv::JsonValue& object, const char* c1, const char* c2, const char* c3)
{
    return object[c1].text() + ":" + object[c2].text() + ":" + object[c3].text();
}

}  // namespace

std::vector<FleetReplies::Row> FleetReplies::fleetList(const kv::JsonValue& reply)
{
    std::vector<Row> rows;
    // The fleets sit in groups inside the reply's second element; the rows of all groups end up in
    // one flat list, in reply order.
    for (const kv::JsonValue& group : reply.at(1).elements()) {
        for (const kv::JsonValue& fleet : group.elements()) {
            Row row;
            // A row is appended only after all its fields were read, so a half-filled one never
            // reaches the list. The rows before the unreadable fleet are kept.
            try {
                row.id = fleet["id"].asInt();
                row.arrive = duration(fleet["time1"].asInt());
                row.back = duration(fleet["time2"].asInt());
                row.mission = fleet["fleetType"].text();
                row.from = coordinates(fleet, "at_c1", "at_c2", "at_c3");
                row.to = coordinates(fleet, "de_c1", "de_c2", "de_c3");
            } catch (const kv::JsonReadError& error) {
                spdlog::warn("The fleet list stops at a fleet it cannot read: {}", error.what());
                return rows;
            }
            rows.push_back(std::move(row));
        }
    }
    return rows;
}

std::string FleetReplies::duration(long long t)
{
    // For 3725 seconds this gives 1, then 62 - 60 = 2, then 3725 - 3720 = 5, printed as "1:2:5"
    // without padding. Negative parts become 0, so a time already past reads "0:0:0".
    long long h = std::max(0LL, t / 3600);
    long long m = std::max(0LL, t / 60 - 60 * (t / 3600));
    long long s = std::max(0LL, t - 60 * (t / 60));
    return std::to_string(h) + ":" + std::to_string(m) + ":" + std::to_string(s);
}

FleetReplies::Details FleetReplies::details(const kv::JsonValue& reply)
{
    kv::JsonValue f = reply["fleetInfo"];
    Details details;
    details.from = coordinates(f, "at_c1", "at_c2", "at_c3");
    details.to = coordinates(f, "de_c1", "de_c2", "de_c3");
    // Taken by position from the reply's first element, unlike the other parts, which are found by
    // key.
    details.scrapMotivation = reply.at(0)["scrap_motivation"].text();
    for (const kv::JsonValue& ship : reply["ships"].elements())
        details.ships.emplace_back(ship["name"].text(), ship["count"].text());
    // The order of kCargo decides which slot each amount lands in, and the captions of the details
    // text rely on that order.
    for (std::size_t i = 0; i < kCargo.size(); ++i) details.cargo[i] = f[kCargo[i]].text();
    details.arrives = f["arrives"].text();
    details.home = f["home"].text();
    details.population = f["pop"].text();
    return details;
}

bool FleetReplies::recallAccepted(const kv::JsonValue& reply)
{
    // A reply without a result counts as refused, and so does a result that dumps as anything but
    // true.
    return reply.has("result") && reply["result"].dump() == "true";
}

std::vector<FleetReplies::Target> FleetReplies::galaxyTargets(const kv::JsonValue& reply, const std::string& type,
                                                              long long leastScrap)
{
    std::vector<Target> targets;
    for (const kv::JsonValue& object : reply.at(0).elements()) {
        std::string kind = object["type"].text();
        spdlog::info("{}", kind);
        // The scrap minimum applies to whichever type is asked for, renegades included.
        if (kind != type || object["scrap"].asInt() < leastScrap) continue;
        Target target;
        // A renegade is named by its type, anything else by its scrap amount. Types other than
        // renegade and asteroid get no score text.
        target.name = kind == "renegade" ? kind : "Scrap: " + object["scrap"].text();
        if (kind == "renegade") target.score = "Leaving: " + object["leaving"].text();
        if (kind == "asteroid") target.score = "Changes:" + object["next_change"].text();
        target.c1 = object["c1"].text();
        target.c2 = object["c2"].text();
        target.c3 = object["c3"].text();
        targets.push_back(std::move(target));
    }
    return targets;
}

std::pair<long long, long long> FleetReplies::searchBounds(const kv::JsonValue& reply)
{
    long long points = reply["resource_points"].asInt();
    // Whole-number division comes first, so the first value moves in steps of 2 for each full
    // thousand: 4500 points give 8 and 2, 1999 points give 2 and 0.
    return {(points / 1000) * 2, points / 2000};
}
