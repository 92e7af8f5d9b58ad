/*
 * Holds the table of the five lists and the functions its rows point to. A caller finds a row by
 * name, fetches the list through it, and hands the item objects to the row's replace function and
 * the queue entries to matchQueue. Both work on the PlayerManager member chosen as a template
 * argument. matchQueue writes only into records that exist at that moment, so it has to run after
 * replace for fresh records to get their processes.
 */
#include "economy/EconomyListKind.h"

#include <algorithm>
#include <array>
#include <memory>
#include <type_traits>

#include "shell/C_ActionType.h"
#include "shell/LanguageManager.h"
#include "shell/PlayerManager.h"

namespace {

// The building the client never lists.
constexpr int kUnlistedBuilding = 18;

// Adapts ConstructBuilding to the common Order signature; game id and server come from the manager
// itself. Here the planet goes before the item id, unlike in the two adapters below.
void construct(NetworkManager& n, const std::string& token, int id, const std::string& planet, int count,
               CallbackEventHandler done)
{
    n.ConstructBuilding(token, n.gameId, n.server, planet, id, count, std::move(done));
}

// The count is unnamed because a research order carries none; the parameter stays so that the
// function fits Order.
void research(NetworkManager& n, const std::string& token, int id, const std::string& planet, int,
              CallbackEventHandler done)
{
    n.UpgradeSciences(token, n.gameId, n.server, id, planet, std::move(done));
}

void upgradeShip(NetworkManager& n, const std::string& token, int id, const std::string& planet, int,
                 CallbackEventHandler done)
{
    n.UpgradeShip(token, n.gameId, n.server, id, planet, std::move(done));
}

template <typename Record, std::vector<std::shared_ptr<Record>> PlayerManager::*list>
std::vector<int> replace(PlayerManager& player, const std::vector<kv::JsonValue>& items)
{
    // The new list is built aside, so a record constructor that throws leaves the player's old
    // list as it was.
    std::vector<std::shared_ptr<Record>> fresh;
    for (const kv::JsonValue& item : items) {
        std::shared_ptr<Record> record;
        // Ships, defences and upgrades show the pictures of the player's race.
        if constexpr (std::is_constructible_v<Record, const kv::JsonValue&, std::string>)
            record = std::make_shared<Record>(item, PlayerManager::race());
        else
            record = std::make_shared<Record>(item);
        // The id is compared for buildings only; a science or ship with id 18 stays. Building
        // items 20, 18, 3 end up as records 3, 20.
        if constexpr (std::is_same_v<Record, Building>)
            if (record->Id == kUnlistedBuilding) continue;
        fresh.push_back(std::move(record));
    }
    // A stable sort keeps items with equal ids in reply order.
    std::stable_sort(fresh.begin(), fresh.end(), [](const auto& a, const auto& b) { return a->Id < b->Id; });
    player.*list = std::move(fresh);
    std::vector<int> ids;
    for (const auto& record : player.*list) ids.push_back(record->Id);
    return ids;
}

template <typename Record, std::vector<std::shared_ptr<Record>> PlayerManager::*list>
void matchQueue(PlayerManager& player, const std::vector<EconomyListKind::QueueEntry>& entries,
                const std::string& planetId, bool onPlanet, bool replaces)
{
    for (auto& record : player.*list) {
        // Without this reset a record that has no entry keeps its earlier process id, which is
        // what lists without queueReplaces get.
        if (replaces) record->SetQueueId("");
        for (const auto& entry : entries) {
            // The loop doesn't stop at a match: entries (5, "a") and (5, "b") leave record 5 with
            // "b".
            if (entry.item != record->Id) continue;
            // An entry that names no planet counts as a match on every planet.
            if (onPlanet && entry.planetId && *entry.planetId != planetId) continue;
            record->SetQueueId(entry.processId);
        }
    }
}

template <typename Record, std::vector<std::shared_ptr<Record>> PlayerManager::*list>
constexpr EconomyListKind::Records records = {&replace<Record, list>, &matchQueue<Record, list>};

// Gates not named in a row stay false. A null order must be tested before the call.
const std::array<EconomyListKind, 5> kinds = {{
    {.name = C_ActionType::BUILDINGS,
     .title = textId("BUILDINGS"),
     .processType = C_ActionType::processType(C_ActionType::BUILDINGS),
     .fetch = &NetworkManager::getBuildings,
     .order = &construct,
     .cancel = &NetworkManager::CancelBuildingUpgrade,
     .records = records<Building, &PlayerManager::buildings>,
     .queueOnPlanet = true},
    {.name = C_ActionType::SCIENCES,
     .title = textId("RESEARCH"),
     .processType = C_ActionType::processType(C_ActionType::SCIENCES),
     .fetch = &NetworkManager::GetSciences,
     .order = &research,
     .cancel = &NetworkManager::CancelSciences,
     .records = records<Science, &PlayerManager::sciences>,
     .onFirstPlanet = true,
     .itemsInFirstMember = true,
     .oneRequestAtATime = true},
    {.name = C_ActionType::UPGRADES,
     .title = textId("SHIP UPGRADES"),
     .processType = C_ActionType::processType(C_ActionType::UPGRADES),
     .fetch = &NetworkManager::GetUpgrades,
     .order = &upgradeShip,
     .cancel = &NetworkManager::CancelUpgrades,
     .records = records<Upgrade, &PlayerManager::upgrades>,
     .onFirstPlanet = true,
     .upgradeScreen = true},
    {.name = C_ActionType::SHIPS,
     .title = textId("SHIPYARD"),
     .processType = C_ActionType::processType(C_ActionType::SHIPS),
     .fetch = &NetworkManager::GetShips,
     .order = nullptr,
     .cancel = &NetworkManager::CancelShipTraining,
     .records = records<Ship, &PlayerManager::ships>,
     .itemsInFirstMember = true,
     .queueOnPlanet = true,
     .queueReplaces = true},
    {.name = C_ActionType::DEFENCES,
     .title = textId("DEFENCES"),
     .processType = C_ActionType::processType(C_ActionType::DEFENCES),
     .fetch = &NetworkManager::GetDefence,
     .order = nullptr,
     .cancel = &NetworkManager::CancelDefenceTrain,
     .records = records<Defence, &PlayerManager::defences>,
     .itemsInFirstMember = true,
     .queueOnPlanet = true,
     .queueReplaces = true},
}};

}  // namespace

std::span<const EconomyListKind> EconomyListKind::all() { return kinds; }

// The pointer leads into the constant table, so it stays valid and the caller must not delete it.
const EconomyListKind* EconomyListKind::find(std::string_view name)
{
    for (const EconomyListKind& kind : kinds)
        if (name == kind.name) return &kind;
    return nullptr;
}
