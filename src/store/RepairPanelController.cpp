/*
 * Lists the repair batches of all the player's planets and sends repair orders. reloadList empties
 * the list and asks once per planet; onListing adds each reply's records below the rows already
 * there. Those replies share ySpawn, batchList and m_leftOut, and the ticket from m_round ties
 * them to one reload. An order's reply goes to onRepaired, which shows a message and reloads the
 * list.
 */
#include "store/RepairPanelController.h"

#include <spdlog/spdlog.h>

#include "api/NetworkManager.h"
#include "platform/Node.h"
#include "platform/Scene.h"
#include "shell/GameManager.h"
#include "shell/ListCap.h"
#include "shell/PlayerManager.h"
#include "shell/RowName.h"
#include "shell/Session.h"
#include "shell/SoundManager.h"
#include "store/DataObject_RepairBatch.h"
#include "store/RepairReply.h"

void RepairPanelController::onCreate()
{
    claimInstance(this);
    contentField = require("contentField");
    m_scroll = require<kv::ScrollView>("RepairScroll");
    repairBatchObject = param("repairBatchObject", repairBatchObject);
    wire("closeRepairPanel", [this] { close(); });
    if (GameManager::instance) keep(GameManager::instance->onDropPlanetRows.add([this] { node().setActive(false); }));
}

void RepairPanelController::onDestroy() { releaseInstance(); }

void RepairPanelController::onShow() { reloadList(); }

void RepairPanelController::onHide()
{
    // Listing replies still on the way no longer count after this, so onListing will not turn the
    // indicator off for them; it is done here instead.
    m_round.forget();
    showIndicator(false);
}

void RepairPanelController::close()
{
    if (SoundManager::instance) SoundManager::instance->beep();
    node().setActive(false);
}

void RepairPanelController::showIndicator(bool on)
{
    if (GameManager::instance && GameManager::instance->loadingSpinnyThing)
        GameManager::instance->loadingSpinnyThing->setActive(on);
}

// One request per planet; every reply of this round adds its rows as it arrives. Replies of an
// earlier round (a reload came between) are dropped, or they would add their rows a second time.
void RepairPanelController::reloadList()
{
    // Taken before the rows are cleared and before the early return, so an older reply cannot add
    // rows to the emptied list even when no new request is sent.
    kv::LatestReply::Ticket round = m_round.next();
    ySpawn = kFirstRowPos;
    for (const kv::NodeRef& row : batchList) scene().destroy(row.get());
    batchList.clear();
    m_leftOut = 0;
    ListCap::showNote(*contentField, 0, {}, {});
    m_scroll->fitContentHeight();
    m_scroll->setVerticalPosition(1);
    auto s = Session::current();
    const auto* planets = PlayerManager::instance ? &PlayerManager::instance->planets : nullptr;
    if (!s || !planets || planets->empty()) return;
    showIndicator(true);
    for (const Planet& planet : *planets) {
        curPId = planet.id;
        s->network.getRepairPackages(
            s->token, s->network.gameId, s->network.server, curPId,
            whileAlive([this, round](const kv::JsonValue& reply) { onListing(reply, round); }));
    }
}

void RepairPanelController::onListing(const kv::JsonValue& reply, unsigned round)
{
    // Checked before the indicator is touched, so a late reply of an earlier round does not hide
    // it while the newer round is still waiting.
    if (!m_round.isLatest(round)) return;
    showIndicator(false);
    if (!RepairReply::listed(reply)) return;
    const kv::JsonValue list = reply["list"];
    struct Fit {
        RepairPanelController& panel;
        ~Fit() { panel.m_scroll->fitContentHeight(); }
    } fitOnce{*this};
    for (const auto& record : list.elements()) {
        // The cap holds for all planets together: once earlier replies have filled it, a later
        // planet's records only raise m_leftOut.
        if (batchList.size() >= ListCap::kMostRows) {
            ++m_leftOut;
            continue;
        }
        addRow(record);
    }
    // Placed anew after each reply, since both the end of the rows and the number left out can
    // have changed.
    ListCap::showNote(*contentField, m_leftOut, {0, ySpawn + kRowStep / 2 - kNoteHeight / 2},
                      {kNoteWidth, kNoteHeight});
}

void RepairPanelController::addRow(const kv::JsonValue& record)
{
    kv::Node* row = scene().instantiate(repairBatchObject, *contentField);
    if (!row) return;
    row->setAnchoredPosition({0, ySpawn});
    ySpawn -= kRowStep;
    // Recorded before fill, which can throw, so the next reload can destroy this row too.
    batchList.emplace_back(row);
    auto* batch = row->behaviour<DataObject_RepairBatch>();
    if (!batch) return;
    batch->fill(record, PlayerManager::instance->planets);
    // The name comes after fill, which takes the batch id from the record.
    row->setName(RowName::of("RepairBatch", batch->batchID));
}

void RepairPanelController::repair(const std::string& batchID)
{
    auto s = Session::current();
    if (!s) return;
    s->network.repairPackage(s->token, s->network.gameId, s->network.server, batchID,
                             whileAlive([this](const kv::JsonValue& reply) { onRepaired(reply); }));
}

void RepairPanelController::onRepaired(const kv::JsonValue& reply)
{
    RepairReply::Outcome outcome = RepairReply::outcome(reply);
    // With no outcome in the reply, no message appears and the list stays as it is.
    if (outcome == RepairReply::Outcome::none) return;
    const char* shown = outcome == RepairReply::Outcome::repaired ? kRepairedMessage : kGoneMessage;
    if (GameManager::instance) GameManager::instance->EnableDynamicView(shown, "oneButtonError");
    // Done for both messages. The reload starts a new round, so listings asked for before the
    // order are dropped.
    reloadList();
}
