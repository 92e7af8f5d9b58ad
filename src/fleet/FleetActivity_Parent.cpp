/*
 * Polls the player's fleets while the view is shown and turns each reply into a column of rows.
 * onShow starts the repeating request and onHide stops it; each answer arrives in
 * fleetActivityFeedback. There the rows in fleetList move into a map by fleet id, are claimed by
 * the fleets still listed, and the unclaimed ones are destroyed. fleetList is the only state
 * carried from one reply to the next.
 */
#include "fleet/FleetActivity_Parent.h"

#include <map>
#include <vector>

#include <spdlog/spdlog.h>

#include "api/NetworkManager.h"
#include "fleet/DataObject_FleetActivity.h"
#include "platform/Node.h"
#include "platform/Scene.h"
#include "platform/Text.h"
#include "shell/GameManager.h"
#include "shell/LanguageManager.h"
#include "shell/ListCap.h"
#include "shell/PlayerManager.h"
#include "shell/SoundManager.h"

void FleetActivity_Parent::onCreate()
{
    fleetActivityWindow = require("fleetActivityWindow");
    m_content = require("FleetContent");
    activityPanel = require("activityPanel");
    activityList = require<kv::Text>("activityList");
    m_noFleets = require<kv::Text>("noFleets");
    m_back = requireInScene(param("back", "planetView"));
    wire("fleetActivityBack", [this] { back(); });
    wire("closeActivityPanel", [this] { closeActivityPanel(); });
}

void FleetActivity_Parent::onShow()
{
    if (SoundManager::instance) SoundManager::instance->beep();
    // Ends a timer left from an earlier show, so that two polls cannot run side by side.
    cancelInvoke();
    invokeRepeating(0, kRefreshSeconds, [this] { getFleetActivity(); });
}

void FleetActivity_Parent::onHide() { cancelInvoke(); }

void FleetActivity_Parent::back()
{
    if (SoundManager::instance) SoundManager::instance->beep();
    if (GameManager* shell = GameManager::instance) shell->ChangeView(&node(), m_back);
}

void FleetActivity_Parent::getFleetActivity()
{
    NetworkManager* network = NetworkManager::instance;
    if (!network || !PlayerManager::instance) return;
    // The callback captures this and the answer may come after the view is gone, hence the
    // whileAlive wrapper.
    network->getFleets(PlayerManager::instance->SessionToken, network->gameId, network->server,
                       whileAlive([this](const kv::JsonValue& response) { fleetActivityFeedback(response); }));
}

void FleetActivity_Parent::fitContent(std::size_t rows)
{
    // The scroll content holds the rows from its top down.
    float height = 20 + kRowStep * static_cast<float>(rows);
    m_content->setSizeDelta({m_content->sizeDelta().x, height});
}

void FleetActivity_Parent::fleetActivityFeedback(const kv::JsonValue& response)
{
    // Hidden before the reply is read, so the spinner goes away even when the reply holds no
    // fleets.
    if (GameManager::instance && GameManager::instance->loadingSpinnyThing)
        GameManager::instance->loadingSpinnyThing->setActive(false);
    // A fleet still under way keeps its row, filled anew: a list of a hundred fleets refreshed every
    // second would otherwise make and drop a thousand nodes a second. Rows of fleets no longer
    // listed go, also when the reply has no list at all.
    std::map<long long, kv::NodeRef> previous;
    // References whose node no longer exists are passed over, as are nodes without the row
    // behaviour.
    for (const kv::NodeRef& row : fleetList)
        if (auto* data = row ? row->behaviour<DataObject_FleetActivity>() : nullptr) previous.emplace(data->id, row);
    fleetList.clear();
    // The clean-up sits in a destructor so that it runs on every way out, including the early
    // return when no row can be made. By then the map holds just the rows that no fleet claimed.
    // The height is set here too, with one extra row when the note about left-out fleets is
    // active.
    struct DropUnused {
        FleetActivity_Parent& list;
        std::map<long long, kv::NodeRef>& rows;
        ~DropUnused()
        {
            for (auto& [id, row] : rows) list.scene().destroy(row.get());
            const kv::Node* note = list.fleetActivityWindow->findChild(ListCap::kNoteName);
            list.fitContent(list.fleetList.size() + (note && note->active() ? 1 : 0));
        }
    } dropUnused{*this, previous};
    float y = kFirstRowY;
    std::vector<FleetReplies::Row> fleets = FleetReplies::fleetList(response);
    // Has to be computed before the resize, which cuts the vector to the capped size and loses the
    // full count.
    std::size_t leftOut = ListCap::leftOut(fleets.size());
    fleets.resize(ListCap::rows(fleets.size()));
    for (const FleetReplies::Row& fleet : fleets) {
        kv::Node* row = nullptr;
        if (auto kept = previous.find(fleet.id); kept != previous.end()) {
            row = kept->second.get();
            // Taking the claimed row out of the map is what saves it from DropUnused.
            previous.erase(kept);
        }
        if (!row) row = scene().instantiate(kRowTemplate, *fleetActivityWindow);
        if (!row) return;
        row->setAnchoredPosition({0, y});
        fleetList.emplace_back(row);
        if (auto* data = row->behaviour<DataObject_FleetActivity>()) data->fill(fleet);
        y -= kRowStep;
    }
    // After the loop y is one step below the last row, which is where the note belongs: rows at
    // 517 and 307 put it at 97.
    ListCap::showNote(*fleetActivityWindow, leftOut, {0, y}, {kNoteWidth, kNoteHeight});
    activityList->setText("");
    m_noFleets->setText(fleetList.empty() ? tr(kNoFleets) : "");
}

void FleetActivity_Parent::getActivityList()
{
    activityPanel->setActive(true);
    activityList->setText("");
}

void FleetActivity_Parent::closeActivityPanel() { activityPanel->setActive(false); }
