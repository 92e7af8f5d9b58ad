/*
 * Fills a Science from its JSON object; the queue id is not in it and comes later through
 * SetQueueId.
 */
#include "shell/Science.h"

#include "shell/ItemField.h"

Science::Science(const kv::JsonValue& object)
{
    ItemField::logObject("SCIENCE INFO", object);
    Id = ItemField::integer(object["id"]);
    Name = ItemField::text(object["name"]);
    Level = ItemField::integer(object["level"]);
    InProgress = ItemField::zeroOneFlag(object["isInQueue"]);
    CanUpgrade = ItemField::zeroOneFlag(object["canUpgrade"]);
    PicUrl = "images/science/" + std::to_string(Id);
    // At the maximum level the server sends no costs.
    if (object["level"].text() == object["maxLevel"].text()) return;
    // Read only below the maximum level, since looking up an absent cost key would throw and lose
    // the whole record.
    metal = ItemField::text(object["metal"]);
    crystal = ItemField::text(object["crystal"]);
    gas = ItemField::text(object["gas"]);
    energy = ItemField::text(object["energy"]);
    time = ItemField::text(object["time"]);
}
