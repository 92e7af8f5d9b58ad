// libFuzzer target over reply parsing and every reply reader that takes server data. Each input is
// one reply body, as a server would send it: it goes through the request layer's tests of the raw
// text and, when it parses, through every handler of kHandlers. A handler may refuse a reply only
// the way the client's callbacks do (kv::JsonReadError, which stops one callback); a crash, any
// other exception, a sanitizer report or an input that takes seconds is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <spdlog/spdlog.h>

#include "account/NewsReply.h"
#include "alerts/AlertReplies.h"
#include "alerts/AlertRules.h"
#include "api/LoginReply.h"
#include "api/ReplyTextTests.h"
#include "api/ServerListReply.h"
#include "economy/EconomyReplies.h"
#include "fleet/FleetReplies.h"
#include "fleet/GalaxyReplies.h"
#include "fleet/Opponent.h"
#include "messages/FolderEntry.h"
#include "messages/MessageCounts.h"
#include "messages/ReportLink.h"
#include "platform/JsonValue.h"
#include "platform/Listeners.h"
#include "shell/Building.h"
#include "shell/C_ActionType.h"
#include "shell/CapsulesReply.h"
#include "shell/CommanderShip.h"
#include "shell/Defence.h"
#include "shell/Planet.h"
#include "shell/RankingText.h"
#include "shell/RowName.h"
#include "shell/Science.h"
#include "shell/Ship.h"
#include "shell/Upgrade.h"
#include "store/CreditsReply.h"
#include "store/RecycleBatchText.h"
#include "store/RepairReply.h"
#include "ui/AttackCountdown.h"
#include "ui/AttacksReply.h"
#include "ui/PlanetText.h"

namespace {

// Reads `reply` as the client reads one reply, and uses what it read the way the view does.
using Handler = void (*)(const kv::JsonValue& reply);

void login(const kv::JsonValue& reply) { LoginReply::read(reply); }

void planets(const kv::JsonValue& reply)
{
    std::vector<Planet> list;
    buildPlanetList(reply, list);
    for (const Planet& planet : list) {
        PlanetText::nameAndCoordinates(planet);
        PlanetText::storage(planet);
        PlanetText::storageColor(planet.storage);
        PlanetText::picture(planet);
        for (double share : {planet.metalPercent, planet.crystalPercent, planet.gasPercent, planet.popUsedPercent})
            PlanetText::barFraction(share);
    }
}

void attacks(const kv::JsonValue& reply)
{
    AttacksReply read = AttacksReply::read(reply);
    AttackCountdown::format(read.closest.value_or(0));
}

// What the alerts read of the attacks, the queues and the fleets, each fed to the alert rules and
// told again much later.
void alerts(const kv::JsonValue& reply)
{
    AlertRules rules;
    rules.setBackground(true);
    for (const char* type : {"buildings", "sciences", "shipsupgrades", "ships", "defence"}) {
        try {
            rules.queueSeen(type, AlertReplies::queue(reply, type, 0), 0);
        } catch (const kv::JsonReadError&) {
        }
    }
    try {
        rules.fleetsSeen(AlertReplies::fleets(reply), 0);
    } catch (const kv::JsonReadError&) {
    }
    rules.attacksSeen(AlertReplies::attacks(reply, 0), 0);
    rules.timePassed(1e9);
    rules.attacksSeen({}, 1e9);
}

void capsules(const kv::JsonValue& reply) { std::to_string(CapsulesReply::sum(reply)); }
void ranking(const kv::JsonValue& reply) { RankingText::of(reply); }
void news(const kv::JsonValue& reply) { NewsReply::text(reply); }
void portal(const kv::JsonValue& reply) { ServerListReply::read(reply); }

void fleets(const kv::JsonValue& reply)
{
    for (const FleetReplies::Row& row : FleetReplies::fleetList(reply)) std::to_string(row.id);
}

void fleetDetails(const kv::JsonValue& reply)
{
    FleetReplies::recallAccepted(reply);
    FleetReplies::details(reply);
}

// The target screen's three ready lists of galaxy objects, each its own callback.
void galaxyTargets(const kv::JsonValue& reply)
{
    for (auto [type, least] : {std::pair<const char*, long long>{"asteroid", 1}, {"scrap", 1}, {"renegade", 0}}) {
        try {
            std::string coordinates;
            for (const auto& target : FleetReplies::galaxyTargets(reply, type, least))
                coordinates = target.c1 + ":" + target.c2 + ":" + target.c3;
        } catch (const kv::JsonReadError&) {
        }
    }
}

void galaxySystem(const kv::JsonValue& reply)
{
    if (GalaxyReplies::hasSun(reply)) GalaxyReplies::system(reply);
}

// The lookups of a position's information, at the first result's own position and at 1:1:1, and
// the target screen's player results.
void galaxyLookups(const kv::JsonValue& reply)
{
    if (!reply.has("results")) return;
    kv::JsonValue results = reply["results"];
    for (const kv::JsonValue& result : results.elements()) Opponent{result};
    std::string g = "1", s = "1", p = "1";
    if (auto first = results.elements();
        !first.empty() && first[0].has("c1") && first[0].has("c2") && first[0].has("c3")) {
        g = first[0]["c1"].text();
        s = first[0]["c2"].text();
        p = first[0]["c3"].text();
    }
    GalaxyReplies::playerAt(results, g, s, p);
    GalaxyReplies::objectAt(results, g, s, p);
}

void messageCounts(const kv::JsonValue& reply)
{
    MessageCounts::unread(reply);
    MessageCounts::hasUnread(reply);
}

void folder(const kv::JsonValue& reply)
{
    for (const auto& message : reply.elements()) {
        FolderEntry entry = FolderEntry::read(message);
        RowName::of("Message", entry.id);
    }
}

void battleReports(const kv::JsonValue& reply)
{
    for (const auto& report : reply.elements()) {
        std::string full = report["full_message"].dump();
        RowName::of("BattleReport", ReportLink::idIn(full).value_or(""));
        ReportLink::of(full, "http://127.0.0.1:9/battleReportMobile.php?id=", "borealis", "1");
    }
}

void credits(const kv::JsonValue& reply)
{
    if (auto balance = CreditsReply::read(reply)) std::to_string(*balance);
}

void recyclingTable(const kv::JsonValue& reply)
{
    for (const auto& record : reply.elements()) {
        RowName::of("RecycleBatch", record["id"].text());
        RecycleBatchText::ready(record);
        RecycleBatchText::of(record);
    }
}

void repairListing(const kv::JsonValue& reply)
{
    if (!RepairReply::listed(reply)) return;
    std::vector<Planet> planets(2);
    planets[0].id = "1";
    planets[1].id = "2";
    for (const auto& record : reply["list"].elements()) {
        RepairReply::Batch batch = RepairReply::batch(record, planets);
        RowName::of("RepairBatch", batch.batchID);
        RepairReply::info(batch);
    }
}

void repairOutcome(const kv::JsonValue& reply) { RepairReply::outcome(reply); }

// The economy lists as the action view takes them: at most this many items of a reply.
constexpr std::size_t kMostItems = 100;

template <typename Record>
void records(const kv::JsonValue& list, std::vector<Record>& out)
{
    for (const kv::JsonValue& item : EconomyReplies::items(list, kMostItems)) out.emplace_back(item);
}

void buildings(const kv::JsonValue& reply)
{
    std::vector<Building> list;
    records(reply, list);
    for (const Building& building : list) Building::picturePath(building.Id, building.RaceId);
}

void sciences(const kv::JsonValue& reply)
{
    std::vector<Science> list;
    records(reply.at(0), list);
}

// Ships, their upgrades and defences take the player's race for their pictures.
void upgrades(const kv::JsonValue& reply)
{
    for (const kv::JsonValue& item : EconomyReplies::items(reply, kMostItems)) Upgrade{item, "1"};
}

void ships(const kv::JsonValue& reply)
{
    for (const kv::JsonValue& item : EconomyReplies::items(reply.at(0), kMostItems)) Ship{item, "1"};
}

void defences(const kv::JsonValue& reply)
{
    for (const kv::JsonValue& item : EconomyReplies::items(reply.at(0), kMostItems)) Defence{item, "1"};
}

void commanderShips(const kv::JsonValue& reply)
{
    kv::JsonValue list = reply.at(0);
    if (!list.isObject()) return;
    for (const auto& [key, object] : list.members())
        if (EconomyReplies::commanderShipNumber(key)) CommanderShip{object, "http://127.0.0.1:9"};
}

void commanderShipUpgrades(const kv::JsonValue& reply)
{
    CommanderShip ship;
    for (const auto& [key, object] : reply.at(0).members())
        if (EconomyReplies::commanderShipNumber(key)) ship.SetUpgInfo(object);
}

// "Process_Queue" of each of the five lists, each its own callback.
void queues(const kv::JsonValue& reply)
{
    for (const char* list : {C_ActionType::BUILDINGS, C_ActionType::SCIENCES, C_ActionType::UPGRADES,
                             C_ActionType::SHIPS, C_ActionType::DEFENCES}) {
        try {
            if (!EconomyReplies::queueListed(reply)) continue;
            for (const auto& entry :
                 EconomyReplies::queueEntries(reply, EconomyReplies::queueItemKey(list), kMostItems))
                std::to_string(entry.item);
        } catch (const kv::JsonReadError&) {
        }
    }
}

void commanderShipQueue(const kv::JsonValue& reply) { EconomyReplies::processOf(reply, "commander_ship_id", 1); }

void playerPoints(const kv::JsonValue& reply)
{
    auto [up, down] = FleetReplies::searchBounds(reply);
    std::to_string(up) + std::to_string(down);
}

// The store logs the ozone packages as they came; textForms below does the same.

// Every reader and every text form a handler or a log line may take of a value.
void textForms(const kv::JsonValue& reply)
{
    reply.dump();
    reply.text();
}

// One line per reply reader.
const Handler kHandlers[] = {
    login,          planets,
    attacks,        capsules,
    ranking,        news,
    portal,         messageCounts,
    folder,         battleReports,
    credits,        recyclingTable,
    repairListing,  repairOutcome,
    fleets,         fleetDetails,
    galaxyTargets,  galaxySystem,
    galaxyLookups,  buildings,
    sciences,       upgrades,
    ships,          defences,
    commanderShips, commanderShipUpgrades,
    queues,         commanderShipQueue,
    playerPoints,   textForms,
    alerts,
};

}  // namespace

// The ranking's heading is looked up in the language document (tr); the language's change listeners
// never fire here, so the scene's report of a failing listener is not built in.
void kv::reportListenerFailure(const kv::Node*, const char*) {}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    spdlog::set_level(spdlog::level::off);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string body(reinterpret_cast<const char*>(data), size);
    matchAuthorisedReply(body);
    matchFormReply(body);
    getErrorMessage(body);
    auto reply = kv::JsonValue::parse(body);
    if (!reply) return 0;
    for (Handler handler : kHandlers) {
        try {
            handler(*reply);
        } catch (const kv::JsonReadError&) {
            // The callback stops here; the client goes on.
        }
    }
    return 0;
}
