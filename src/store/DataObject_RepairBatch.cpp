#include "store/DataObject_RepairBatch.h"

#include "platform/Node.h"
#include "shell/Planet.h"
#include "shell/SoundManager.h"
#include "store/RepairPanelController.h"

void DataObject_RepairBatch::onCreate()
{
    batchInfo = require<kv::Text>("batchInfo");
    wire("Repair", [this] { Repair(); });
}

void DataObject_RepairBatch::fill(const kv::JsonValue& record, const std::vector<Planet>& planets)
{
    batchID = record["id"].text();
    unitName = record["units_name"].text();
    unitNum = std::to_string(record["units_pop"].asInt());
    cost = std::to_string(record["price"]["credits"].asInt());
    planetID = record["planet_id"].text();
    planetName.clear();
    for (const Planet& planet : planets)
        if (planet.id == planetID) planetName = planet.name;
    updateInfo();
}

void DataObject_RepairBatch::updateInfo()
{
    batchInfo->setText(planetName + "\n" + unitNum + " " + unitName + "(s)\nCOST: " + cost + " credits.\n");
}

void DataObject_RepairBatch::Repair()
{
    if (SoundManager::instance) SoundManager::instance->beep();
    if (RepairPanelController::instance) RepairPanelController::instance->repair(batchID);
}
