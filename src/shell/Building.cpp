/*
 * Fills a building record from one reply object and derives its thumbnail path from the id and
 * race just read. QueueId stays empty until SetQueueId is called.
 */
#include "shell/Building.h"

#include "shell/ItemField.h"

Building::Building(const kv::JsonValue& object)
{
    ItemField::logObject("BUILDING INFO", object);
    Id = ItemField::integer(object["building_id"]);
    RaceId = ItemField::text(object["race_id"]);
    Name = ItemField::text(object["name"]);
    CanUpgrade = ItemField::flag(object["can_be_upgraded"]);
    if (!CanUpgrade) CantUpgradeReason = ItemField::text(object["cant_upgrade_reason"]);
    CanBeDemolished = ItemField::flag(object["can_be_demolished"]);
    PicStage = ItemField::integer(object["picture_stage"]);
    Level = ItemField::integer(object["level"]);
    InProgress = ItemField::zeroFlag(object["in_progress"]);
    // Must follow the reads of Id and RaceId, which it uses.
    PicUrl = picturePath(Id, RaceId);
}

std::string Building::picturePath(int id, const std::string& raceId)
{
    if (id >= 24) return "images/buildings/galaxyzone/thumb_" + std::to_string(id);
    // Id 12 of race "2" is in stage 2 and gives "images/buildings/race2/thumb_212".
    const char* stage = id <= 10 ? "1" : id <= 18 ? "2" : "3";
    return "images/buildings/race" + raceId + "/thumb_" + stage + std::to_string(id);
}
