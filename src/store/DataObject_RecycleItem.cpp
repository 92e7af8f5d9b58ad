/*
 * Shows one recycling batch and sends its collect request. The panel sets batchID and calls fill,
 * which needs the widgets found in onCreate; a tap runs getRecycle, and its reply makes the panel
 * load the table again.
 */
#include "store/DataObject_RecycleItem.h"

#include <spdlog/spdlog.h>

#include "api/NetworkManager.h"
#include "platform/Node.h"
#include "shell/LanguageManager.h"
#include "shell/Session.h"
#include "store/RecycleBatchText.h"
#include "store/RecyclePanelController.h"

void DataObject_RecycleItem::onCreate()
{
    batchInfo = require<kv::Text>("batchInfo");
    getRecycleButton = require<kv::Button>("getRecycleButton");
    batchButtonText = require<kv::Text>("batchButtonText");
    wire(getRecycleButton, [this] { getRecycle(); });
}

void DataObject_RecycleItem::fill(const kv::JsonValue& record)
{
    // A batch with exactly 0 seconds left still reads WAIT, because ready() needs a negative time.
    batchButtonText->setText(RecycleBatchText::ready(record) ? tr("GET") : tr("WAIT"));
    batchInfo->setText(RecycleBatchText::of(record));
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
    // The callback is bound to the panel's life and captures no row, so it still works after this
    // row is destroyed.
    s->network.recycleGet(s->token, s->network.gameId, s->network.server, batchID, *planet,
                          panel->whileAlive([panel](const kv::JsonValue&) { panel->loadBatches(); }));
}
