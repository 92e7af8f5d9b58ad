/*
 * Turns the JSON of the repair calls into text fields for a row and into an outcome the panel can
 * act on. The status is compared as text with exactly "True", so any other spelling counts as a
 * refusal.
 */
#include "store/RepairReply.h"

bool RepairReply::listed(const kv::JsonValue& reply) { return reply["status"].text() == "True"; }

RepairReply::Batch RepairReply::batch(const kv::JsonValue& record, const std::vector<Planet>& planets)
{
    Batch b;
    b.batchID = record["id"].text();
    b.unitName = record["units_name"].text();
    b.unitNum = std::to_string(record["units_pop"].asInt());
    b.cost = std::to_string(record["price"]["credits"].asInt());
    b.planetID = record["planet_id"].text();
    for (const Planet& planet : planets)
        if (planet.id == b.planetID) b.planetName = planet.name;
    return b;
}

std::string RepairReply::info(const Batch& b)
{
    return b.planetName + "\n" + b.unitNum + " " + b.unitName + "(s)\nCOST: " + b.cost + " credits.\n";
}

RepairReply::Outcome RepairReply::outcome(const kv::JsonValue& reply)
{
    bool ok = reply["status"].text() == "True";
    std::string message = reply["message"].text();
    // The phrase may stand anywhere in the message. A True status with some other message falls
    // through to none.
    if (ok && message.find("Successful repair!") != std::string::npos) return Outcome::repaired;
    if (!ok && message.find("The selected units are not available") != std::string::npos) return Outcome::gone;
    return Outcome::none;
}
