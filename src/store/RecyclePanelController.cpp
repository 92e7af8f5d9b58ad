/*
 * Polls the server for the recycling table while the panel is shown and lays it out as rows, and
 * sends new batches from a form. onShow starts the poll, loadBatches asks, and onTable rebuilds
 * the rows when the reply differs from m_shownTable. makeBatch checks the form, sends it and loads
 * the table again once the reply comes. Requests need a current session, and their callbacks are
 * bound to this panel's life.
 */
#include "store/RecyclePanelController.h"

#include <charconv>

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
#include "store/DataObject_RecycleItem.h"

void RecyclePanelController::onCreate()
{
    claimInstance(this);
    contentField = require("contentField");
    addBatchPanel = require("addBatchPanel");
    inScrap = require<kv::InputField>("inScrap");
    inMetal = require<kv::InputField>("inMetal");
    inGas = require<kv::InputField>("inGas");
    inCrystal = require<kv::InputField>("inCrystal");
    m_scroll = require<kv::ScrollView>("RecycleScroll");
    recycleObject = param("recycleObject", recycleObject);
    wire("openAddBatch", [this] {
        SoundManager::playBeep();
        openAddBatch();
    });
    wire("makeBatch", [this] {
        SoundManager::playBeep();
        makeBatch();
    });
    wire("closeAddBatch", [this] {
        SoundManager::playBeep();
        addBatchPanel->setActive(false);
    });
    wire("closeRecyclePanel", [this] { close(); });
    wire(requireInScene<kv::Button>("openRecyclePanel"), [this] { openFromPlanet(); });
    // The subscription is made only if a GameManager exists by now, so it has to be created before
    // this panel for a log-out to close it.
    if (GameManager::instance) keep(GameManager::instance->onDropPlanetRows.add([this] { loggedOut(); }));
}

void RecyclePanelController::onDestroy() { releaseInstance(); }

void RecyclePanelController::onShow()
{
    // Cancelling first keeps a single poll running even if onShow comes twice; the delay of 0
    // makes the first request at once.
    cancelInvoke(m_poll);
    m_poll = invokeRepeating(0, kPollSeconds, [this] { loadBatches(); });
}

void RecyclePanelController::onHide()
{
    cancelInvoke(m_poll);
    m_poll = 0;
    // Closed here so that the form is not already open when the panel is next shown.
    addBatchPanel->setActive(false);
}

void RecyclePanelController::openFromPlanet()
{
    SoundManager::playBeep();
    if (GameManager::instance) GameManager::instance->openRecyclePanel();
}

void RecyclePanelController::close()
{
    SoundManager::playBeep();
    node().setActive(false);
}

void RecyclePanelController::loggedOut() { node().setActive(false); }

void RecyclePanelController::openAddBatch() { addBatchPanel->setActive(true); }

void RecyclePanelController::loadBatches()
{
    auto s = Session::current();
    if (!s) return;
    s->network.recycleGetTable(s->token, s->network.gameId, s->network.server,
                               whileAlive([this](const kv::JsonValue& reply) { onTable(reply); }));
}

// The rows start from the top at each reply that is applied, however many requests are on the way.
// A reply like the one before (the poll asks every second) changes nothing, so it rebuilds nothing.
void RecyclePanelController::onTable(const kv::JsonValue& reply)
{
    std::string table = reply.dump();
    if (table == m_shownTable) return;
    // Emptied before the old rows go: if a row cannot be made or a record throws below, even an
    // identical next reply is laid out again.
    m_shownTable.clear();
    ySpawn = kFirstRowPos;
    clearRows();
    std::size_t made = 0;
    // The destructor runs on each way out, including the early return and a throw from fill, so
    // the scroll height matches the rows made so far.
    struct Fit {
        RecyclePanelController& panel;
        ~Fit() { panel.m_scroll->fitContentHeight(); }
    } fitOnce{*this};
    std::size_t records = reply.isArray() ? reply.count() : 0;
    for (const auto& record : reply.elements()) {
        if (made == ListCap::kMostRows) break;
        kv::Node* row = scene().instantiate(recycleObject, *contentField);
        if (!row) return;
        ++made;
        row->setAnchoredPosition({0, ySpawn});
        ySpawn -= kRowStep;
        // Stored before the record is read, so that a row whose record throws can still be
        // destroyed by clearRows.
        recycleItems.emplace_back(row);
        std::string id = record["id"].text();
        row->setName(RowName::of("RecycleBatch", id));
        auto* item = row->behaviour<DataObject_RecycleItem>();
        if (!item) continue;
        item->batchID = id;
        item->fill(record);
    }
    // The note's y is taken from the next free row position. After two rows ySpawn is 1050 - 2 *
    // 275 = 500, so y is 500 + 137.5 - 40 = 597.5.
    ListCap::showNote(*contentField, ListCap::leftOut(records), {0, ySpawn + kRowStep / 2 - kNoteHeight / 2},
                      {kNoteWidth, kNoteHeight});
    // Only a table laid out whole is the one shown; one that stopped half way is laid out again.
    m_shownTable = std::move(table);
}

void RecyclePanelController::clearRows()
{
    for (const kv::NodeRef& row : recycleItems) scene().destroy(row.get());
    recycleItems.clear();
    if (kv::Node* note = contentField->findChild(ListCap::kNoteName)) note->setActive(false);
    m_scroll->fitContentHeight();
}

void RecyclePanelController::makeBatch()
{
    auto scrap = wholeNumber(inScrap->text());
    auto metal = wholeNumber(inMetal->text());
    auto gas = wholeNumber(inGas->text());
    auto crystal = wholeNumber(inCrystal->text());
    if (!scrap || !metal || !gas || !crystal) return fail(kNumberMessage);
    long long sum = 0;
    // Scrap is an amount and stays out of the sum: 40, 35 and 25 pass with whatever scrap is
    // given. The overflow checks keep huge entries from wrapping round to 100.
    bool overflow = __builtin_add_overflow(*metal, *crystal, &sum) || __builtin_add_overflow(sum, *gas, &sum);
    if (overflow || sum != 100) return fail(kSumMessage);
    auto planet = currentPlanetId();
    auto s = Session::current();
    if (!planet || !s) {
        spdlog::warn("Recycling: no current planet or no session; the batch is not sent");
        return;
    }
    // The parsed numbers are sent, not the typed text, so "007" goes out as "7". The order is
    // metal, crystal, gas, unlike the order in which the fields are read above.
    s->network.recycleAdd(s->token, s->network.gameId, s->network.server, std::to_string(*scrap),
                          std::to_string(*metal), std::to_string(*crystal), std::to_string(*gas), *planet,
                          whileAlive([this](const kv::JsonValue&) {
                              loadBatches();
                              addBatchPanel->setActive(false);
                          }));
}

void RecyclePanelController::fail(const char* message)
{
    if (GameManager::instance) GameManager::instance->EnableDynamicView(message, "oneButtonError");
}

std::optional<std::string> RecyclePanelController::currentPlanetId()
{
    if (!GameManager::instance || !PlayerManager::instance) return std::nullopt;
    int chosen = GameManager::instance->chosenPlanetID;
    const auto& planets = PlayerManager::instance->planets;
    // The index and the list are stored apart, so both ends are checked: with three planets only 0
    // to 2 give an id, and an empty list gives none.
    if (chosen < 0 || static_cast<std::size_t>(chosen) >= planets.size()) return std::nullopt;
    return planets[chosen].id;
}

std::optional<long long> RecyclePanelController::wholeNumber(const std::string& text)
{
    long long value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, error] = std::from_chars(text.data(), end, value);
    // Parsing must use up the whole text: "12 " stops at the space and "+5" at its sign, so both
    // give none, as does a number too large for 64 bits.
    if (text.empty() || error != std::errc() || ptr != end) return std::nullopt;
    return value;
}
