/*
 * Fills an upgrade record from one JSON object: first the fields each upgrade has, then the costs,
 * which are skipped for an upgrade that cannot start.
 */
#include "shell/Upgrade.h"

#include "shell/ItemField.h"
#include "shell/Ship.h"

Upgrade::Upgrade(const kv::JsonValue& object, const std::string& raceId)
{
    ItemField::logObject("UPGRADE INFO", object);
    Id = ItemField::integer(object["ship_id"]);
    Name = ItemField::text(object["name"]);
    Level = ItemField::integer(object["current_level"]);
    InProgress = ItemField::zeroOneFlag(object["in_progress"]);
    CanUpgrade = ItemField::zeroOneFlag(object["can_start"]);
    // The ship's own picture is used, as Id is a ship id.
    PicUrl = Ship::picturePath(Id, raceId);
    // Only a JSON false skips them: "0" and 0 still carry the costs.
    if (object["can_start"].text() == "False") return;
    // From here a missing "requirements" throws; after the return above the cost strings stay
    // empty.
    kv::JsonValue requirements = object["requirements"];
    metal = ItemField::text(requirements["metal"]);
    crystal = ItemField::text(requirements["crystal"]);
    gas = ItemField::text(requirements["gas"]);
    upgradePoints = ItemField::text(requirements["upgrade_points"]);
}
