/*
 * Shows one repair batch and passes a tap on to the repair panel with the batch's id. fill copies
 * the parsed record into the row and then refreshes the text.
 */
#include "store/DataObject_RepairBatch.h"

#include "platform/Node.h"
#include "shell/Planet.h"
#include "shell/SoundManager.h"
#include "store/RepairPanelController.h"
#include "store/RepairReply.h"

void DataObject_RepairBatch::onCreate()
{
    batchInfo = require<kv::Text>("batchInfo");
    wire("Repair", [this] { Repair(); });
}

void DataObject_RepairBatch::fill(const kv::JsonValue& record, const std::vector<Planet>& planets)
{
    // Parsing into a local batch first means that a record that throws leaves the row's earlier
    // fields untouched.
    RepairReply::Batch batch = RepairReply::batch(record, planets);
    batchID = batch.batchID;
    unitName = batch.unitName;
    unitNum = batch.unitNum;
    cost = batch.cost;
    planetID = batch.planetID;
    planetName = batch.planetName;
    updateInfo();
}

void DataObject_RepairBatch::updateInfo()
{
    batchInfo->setText(RepairReply::info({batchID, unitName, unitNum, cost, planetID, planetName}));
}

void DataObject_RepairBatch::Repair()
{
    if (SoundManager::instance) SoundManager::instance->beep();
    if (RepairPanelController::instance) RepairPanelController::instance->repair(batchID);
}
