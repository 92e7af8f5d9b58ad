/*
 * Rewrites the status fields of the player's building, science, upgrade, ship and defence records
 * in place. Each list-based function picks the vector by comparing the list name with the
 * C_ActionType constants, then hands a small lambda to forEachRecord, which applies it to the
 * records with the given id. A list name that matches no branch changes nothing. The process id
 * that ordered stores is cleared again by cancelled.
 */
#include "economy/ItemRecordChanges.h"

#include <algorithm>

#include "shell/C_ActionType.h"
#include "shell/PlayerManager.h"

namespace {

// Runs `fn` on every record of `list` whose Id is `id`; how many there were.
template <typename Record, typename Fn>
int forEachRecord(std::vector<std::shared_ptr<Record>>& list, int id, Fn fn)
{
    // The scan goes on after a match because several records may carry the same id. A result of 0
    // means the id was not in the list.
    int changed = 0;
    for (auto& record : list)
        if (record->Id == id) {
            fn(*record);
            ++changed;
        }
    return changed;
}

}  // namespace

int ItemRecordChanges::ordered(PlayerManager& player, std::string_view list, int id, const std::string& processId,
                               int level)
{
    // A generic lambda, so that sciences and upgrades, two different types with the same four
    // fields, can share it.
    auto levelled = [&](auto& record) {
        record.InProgress = true;
        record.CanUpgrade = false;
        record.QueueId = processId;
        record.Level = level;
    };
    if (list == C_ActionType::BUILDINGS)
        return forEachRecord(player.buildings, id, [&](Building& b) {
            // Shown in progress once the queue says so.
            b.CanUpgrade = false;
            b.QueueId = processId;
            // The target level is stored at once, while the process still runs. That is why
            // cancelled takes one level off a building again.
            b.Level = level;
        });
    if (list == C_ActionType::SCIENCES) return forEachRecord(player.sciences, id, levelled);
    if (list == C_ActionType::UPGRADES) return forEachRecord(player.upgrades, id, levelled);
    // Ships have no level or progress flag set here; the process id alone marks the order.
    if (list == C_ActionType::SHIPS) return forEachRecord(player.ships, id, [&](Ship& s) { s.QueueId = processId; });
    if (list == C_ActionType::DEFENCES)
        return forEachRecord(player.defences, id, [&](Defence& d) {
            d.InProgress = true;
            d.QueueId = processId;
        });
    return 0;
}

void ItemRecordChanges::cancelled(PlayerManager& player, std::string_view list, int id)
{
    auto idle = [](auto& record) {
        record.InProgress = false;
        record.CanUpgrade = true;
        record.QueueId.clear();
    };
    if (list == C_ActionType::BUILDINGS)
        forEachRecord(player.buildings, id, [](Building& b) {
            b.InProgress = false;
            b.CanUpgrade = true;
            b.QueueId.clear();
            // Undoes the level written by ordered: a building ordered from 3 to 4 holds 4 and
            // returns to 3. One ordered from 0 returns to 0 and then cannot be demolished.
            b.Level = std::max(0, b.Level - 1);
            b.CanBeDemolished = b.Level != 0;
        });
    if (list == C_ActionType::SCIENCES) forEachRecord(player.sciences, id, idle);
    if (list == C_ActionType::UPGRADES) forEachRecord(player.upgrades, id, idle);
    if (list == C_ActionType::SHIPS)
        forEachRecord(player.ships, id, [](Ship& s) {
            s.QueueId.clear();
            s.CanConstruct = true;
        });
    if (list == C_ActionType::DEFENCES)
        forEachRecord(player.defences, id, [](Defence& d) {
            d.QueueId.clear();
            d.CanConstruct = true;
            d.InProgress = false;
        });
}

void ItemRecordChanges::boosted(PlayerManager& player, std::string_view list, int id)
{
    if (list == C_ActionType::BUILDINGS)
        forEachRecord(player.buildings, id, [](Building& b) {
            // Level stays as it is, since ordered already wrote the level the process was heading
            // for.
            b.InProgress = false;
            b.CanUpgrade = true;
        });
    if (list == C_ActionType::UPGRADES) forEachRecord(player.upgrades, id, [](Upgrade& u) { u.InProgress = false; });
}

void ItemRecordChanges::demolished(PlayerManager& player, int buildingId)
{
    forEachRecord(player.buildings, buildingId, [](Building& b) {
        // Level 1 drops to 0, which also turns CanBeDemolished off; a building already at 0 stays
        // there.
        b.Level = std::max(0, b.Level - 1);
        b.CanBeDemolished = b.Level != 0;
    });
}
