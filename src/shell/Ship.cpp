/*
 * Fills a ship record from one JSON object in a single pass; a read that throws leaves no
 * half-filled Ship behind, since the constructor does not finish.
 */
#include "shell/Ship.h"

#include "shell/ItemField.h"

Ship::Ship(const kv::JsonValue& object, const std::string& raceId)
{
    ItemField::logObject("", object);
    Id = ItemField::integer(object["id"]);
    Name = ItemField::text(object["name"]);
    Available = ItemField::optionalCount(object["available"]);
    cargo = ItemField::text(object["cargo"]);
    CanConstruct = ItemField::zeroOneFlag(object["can_be_constructed"]);
    // Id must be read before this: id 4 with race 2 gives "images/Ships/race2/thumbs/ship_4".
    PicUrl = picturePath(Id, raceId);
    timeToBuild = ItemField::text(object["time_formatted"]);
    metal = ItemField::text(object["metal"]);
    crystal = ItemField::text(object["crystal"]);
    gas = ItemField::text(object["gas"]);
    pop = ItemField::text(object["pop"]);
}

std::string Ship::picturePath(int id, const std::string& raceId)
{
    return "images/Ships/race" + raceId + "/thumbs/ship_" + std::to_string(id);
}
