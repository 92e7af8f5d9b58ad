/*
 * Copies two different replies into one record, field by field. The constructor only forwards to
 * SetComShipInfo, while SetUpgInfo is called separately and may run again on the same record.
 * Values are assigned as they are read, so a throw halfway leaves new values beside old ones.
 */
#include "shell/CommanderShip.h"

#include "shell/ItemField.h"

CommanderShip::CommanderShip(const kv::JsonValue& response, const std::string& imageHost)
{
    SetComShipInfo(response, imageHost);
}

void CommanderShip::SetComShipInfo(const kv::JsonValue& response, const std::string& imageHost)
{
    Id = ItemField::integer(response["id"]);
    Name = ItemField::text(response["name"]);
    IsBuilt = ItemField::flag(response["is_built"]);
    IsAvailable = ItemField::flag(response["is_available"]);
    IsDead = ItemField::flag(response["is_dead"]);
    InQueue = ItemField::flag(response["in_queue"]);
    CanBeStarted = ItemField::flag(response["can_be_started"]);
    kv::JsonValue build = response["build"];
    BuildTime = ItemField::text(build["time"]);
    BuildCredits = ItemField::text(build["credits"]);
    BuildGas = ItemField::text(build["gas"]);
    BuildMetal = ItemField::text(build["metal"]);
    BuildCrystal = ItemField::text(build["crystal"]);
    kv::JsonValue repair = response["repair"];
    RepairTime = ItemField::text(repair["time"]);
    RepairCredits = ItemField::text(repair["credits"]);
    RepairGas = ItemField::text(repair["gas"]);
    RepairMetal = ItemField::text(repair["metal"]);
    RepairCrystal = ItemField::text(repair["crystal"]);
    // Comes last because it needs the Id read above; after an earlier throw PicUrl still holds its
    // former value.
    PicUrl = picturePath(Id, imageHost);
}

void CommanderShip::SetUpgInfo(const kv::JsonValue& response)
{
    // The same key as in the ship list, but here it is about the upgrade and must not overwrite
    // CanBeStarted.
    CanStartUpg = ItemField::flag(response["can_be_started"]);
    UpgInProgress = ItemField::flag(response["in_progress"]);
    kv::JsonValue cost = response["upgrade_cost"];
    UpgTime = ItemField::text(cost["time"]);
    UpgCredits = ItemField::text(cost["credits"]);
    // Metal, crystal and gas lie one level deeper here than in "build" and "repair".
    kv::JsonValue resources = cost["resources"];
    UpgMetal = ItemField::text(resources["metal"]);
    UpgCrystal = ItemField::text(resources["crystal"]);
    UpgGas = ItemField::text(resources["gas"]);
}

std::string CommanderShip::picturePath(int id, const std::string& imageHost)
{
    // kPicturePath starts with a slash, so the host is expected without one at its end.
    return imageHost + kPicturePath + std::to_string(id) + ".png";
}
