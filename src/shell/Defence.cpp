/*
 * Fills one defence record from its JSON object; a read that throws leaves the constructor, so the
 * caller gets no half-filled record.
 */
#include "shell/Defence.h"

#include "shell/ItemField.h"

Defence::Defence(const kv::JsonValue& object, const std::string& raceId)
{
    ItemField::logObject("DEFENCE INFO", object);
    Id = ItemField::integer(object["id"]);
    Name = ItemField::text(object["name"]);
    Available = ItemField::optionalCount(object["available"]);
    CanConstruct = ItemField::zeroOneFlag(object["can_be_constructed"]);
    // Built from Id, so the id has to be read before this line.
    PicUrl = "images/defence/race" + raceId + "/thumbs/defence_" + std::to_string(Id);
    timeToBuild = ItemField::text(object["time_formatted"]);
    metal = ItemField::text(object["metal"]);
    crystal = ItemField::text(object["crystal"]);
    gas = ItemField::text(object["gas"]);
    pop = ItemField::text(object["pop"]);
}
