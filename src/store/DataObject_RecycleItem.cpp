#include "store/DataObject_RecycleItem.h"

#include <spdlog/spdlog.h>

#include "api/NetworkManager.h"
#include "platform/Node.h"
#include "shell/Session.h"
#include "store/RecyclePanelController.h"

namespace {

std::string whole(const kv::JsonValue& value) { return std::to_string(value.asInt()); }

}  // namespace

void DataObject_RecycleItem::onCreate()
{
    batchInfo = require<kv::Text>("batchInfo");
    getRecycleButton = require<kv::Button>("getRecycleButton");
    batchButtonText = require<kv::Text>("batchButtonText");
    wire(getRecycleButton, [this] { getRecycle(); });
}

std::string DataObject_RecycleItem::timeForm(long long s)
{
    return std::to_string(s / 3600) + ":" + std::to_string(s / 60 - s / 3600 * 60) + ":" + std::to_string(s % 60);
}

std::string DataObject_RecycleItem::infoFor(const kv::JsonValue& record)
{
    long long left = record["left_time"].asInt();
    std::string text = left < 0 ? "Timeleft: - \n" : "Timeleft: " + timeForm(left) + "\n";
    text += "Autodrop: " + timeForm(record["auto_drop_left_time"].asInt()) + "\n";
    text += "Recycling: " + whole(record["recycle"]) + "\n";
    text += "Metal: " + whole(record["metal"]) + "\n";
    text += "Crystal: " + whole(record["crystal"]) + "\n";
    text += "Gas: " + whole(record["gas"]) + "\n";
    return text;
}

void DataObject_RecycleItem::fill(const kv::JsonValue& record)
{
    bool ready = record["left_time"].asInt() < 0;
    batchButtonText->setText(ready ? "GET" : "WAIT");
    batchInfo->setText(infoFor(record));
}

// The reply goes to the panel: this row is rebuilt by the next table reply, often before it.
void DataObject_RecycleItem::getRecycle()
{
    auto s = Session::current();
    auto planet = RecyclePanelController::currentPlanetId();
    RecyclePanelController* panel = RecyclePanelController::instance;
    if (!s || !planet || !panel) {
        spdlog::warn("Recycling: no session, current planet or panel; the batch is not collected");
        return;
    }
    s->network.recycleGet(s->token, s->network.gameId, s->network.server, batchID, *planet,
                          panel->whileAlive([panel](const kv::JsonValue&) { panel->loadBatches(); }));
}
