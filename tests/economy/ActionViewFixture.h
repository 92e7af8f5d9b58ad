/*
 * Builds server replies as JSON and starts a logged-in client for tests of the action view. The
 * constructor scripts the standing replies before the client starts; started() then fills in the
 * player, chooses a planet, shows the planet view and clears the request log. A test checks
 * ready(), scripts its own list reply, calls openList() and reads the rows through rowNames(),
 * row() or element().
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "economy/ActionViewController.h"
#include "economy/CreateActionElement.h"
#include "platform/JsonValue.h"
#include "platform/Node.h"
#include "shell/GameManager.h"
#include "shell/PlayerManager.h"
#include "support/ReplyScript.h"
#include "support/ScriptedClientTest.h"

namespace econtest {

using Json = nlohmann::ordered_json;

// One planet object with every key the client reads.
inline Json planet(const std::string& id, const std::string& name, int metal = 500, int maxMetal = 1000)
{
    // By default metal is half of its maximum and gas a tenth, so tests of the stock bars can work
    // out the expected widths from here.
    return Json{{"name", name},
                {"picture", "3"},
                {"ozone", 80},
                {"id", id},
                {"metal", metal},
                {"crystal", 300},
                {"gas", 100},
                {"pop", 400},
                {"pop_used", 20},
                {"defence_pop_used", 5},
                {"free_energy", 12},
                {"recycle", 0},
                {"c1", 1},
                {"c2", 14},
                {"c3", 5},
                {"storage_used_percent", 20},
                {"ozone_problem", false},
                {"ozone_warning", false},
                {"is_team", 0},
                {"max_metal", maxMetal},
                {"max_crystal", 1200},
                {"max_gas", 1000}};
}

// Level 0 means not yet built and therefore nothing to demolish. A running building has a true
// in_progress while an idle one has the text "0", so the client has to read both types.
inline Json building(int id, int level = 1, bool inProgress = false, bool canUpgrade = true)
{
    return Json{{"building_id", id},
                {"race_id", "1"},
                {"name", "Building " + std::to_string(id)},
                {"can_be_upgraded", canUpgrade},
                {"cant_upgrade_reason", canUpgrade ? "" : "Not enough resources"},
                {"can_be_demolished", level > 0},
                {"picture_stage", 1},
                {"level", level},
                {"in_progress", inProgress ? Json(true) : Json("0")}};
}

// Keyed by building id, in the order given, because this JSON type keeps insertion order. A
// repeated id replaces the earlier building instead of adding a second.
inline Json buildingsReply(const std::vector<Json>& buildings)
{
    Json reply = Json::object();
    for (const auto& b : buildings) reply[std::to_string(b["building_id"].get<int>())] = b;
    return reply;
}

// Amounts are text, while the id and the available count are numbers and can_be_constructed is 1
// or 0, so code reading a ship must accept each of these forms.
inline Json ship(int id, int available = 2, bool canConstruct = true)
{
    return Json{{"id", id},
                {"name", "Ship " + std::to_string(id)},
                {"available", available},
                {"cargo", "500"},
                {"can_be_constructed", canConstruct ? 1 : 0},
                {"time_formatted", "00:01:20"},
                {"metal", "2000"},
                {"crystal", "2000"},
                {"gas", "0"},
                {"pop", "1"}};
}

// A ship is available when it is built and not dead, so built and dead together give false. Build
// time and credits grow with the id: ship 2 takes 7200 seconds and 20 credits, which tells the
// rows apart.
inline Json commanderShip(int id, bool built = false, bool dead = false, bool queued = false)
{
    return Json{
        {"id", id},
        {"name", "Commander " + std::to_string(id)},
        {"is_built", built},
        {"is_available", built && !dead},
        {"is_dead", dead},
        {"in_queue", queued},
        {"can_be_started", true},
        {"build", {{"time", 3600 * id}, {"credits", 10 * id}, {"gas", 5000}, {"metal", 20000}, {"crystal", 10000}}},
        {"repair", {{"time", 1800}, {"credits", 5}, {"gas", 2500}, {"metal", 10000}, {"crystal", 5000}}}};
}

// Metal, crystal and gas sit one level deeper here, under "resources", than in a commander ship's
// build and repair costs.
inline Json commanderUpgrade(bool inProgress)
{
    return Json{{"can_be_started", !inProgress},
                {"in_progress", inProgress},
                {"upgrade_cost",
                 {{"time", 1800}, {"credits", 5}, {"resources", {{"metal", 10000}, {"crystal", 5000}, {"gas", 2000}}}}},
                {"level", 0}};
}

// The whole client against a scripted server, logged in, with two planets (ids 40 and 42; the
// second is chosen), showing the planet view; `openList` shows the action view on a list.
class ActionViewTest : public kvtest::ScriptedClientTest {
protected:
    // Replies set here are in place before started() runs. A test may replace any of them before
    // it opens a list.
    ActionViewTest()
    {
        Json planets = {{"40", planet("40", "Homeworld")}, {"42", planet("42", "Forge", 1000, 1000)}};
        script.set("Player_Planets_Fetch", {200, planets.dump()});
        script.set("player_attacks_fetch", {200, "[]"});
        script.set("Premium_Capsules_Fetch", {200, "[0,0,0]"});
        script.set("Process_Queue", {200, R"({"success":true,"processes":[]})"});
    }

    void started() override
    {
        network->gameId = "draco";
        network->server = "2";
        player = PlayerManager::instance;
        // Leaves quietly when there is no player manager; ready() is then false and the test skips
        // instead of using a null pointer.
        if (!player) return;
        player->SessionToken = "TK";
        player->raceId = "1";
        buildPlanetList(*kv::JsonValue::parse(
                            Json{{"40", planet("40", "Homeworld")}, {"42", planet("42", "Forge", 1000, 1000)}}.dump()),
                        player->planets);
        // An index into the planet list, not an id: 1 is the second planet, 42.
        shell->chosenPlanetID = 1;
        shell->ChangeView(shell->loginView, shell->planetView);
        // Lets the calls made by showing the planet view finish before the log is cleared, so that
        // tests count their own requests alone.
        settle();
        server.clearRequests();
    }

    // Has to be checked before view() or player is used, as both are dereferenced without a test
    // of their own.
    bool ready() const { return ScriptedClientTest::ready() && player && ActionViewController::instance; }
    ActionViewController& view() const { return *ActionViewController::instance; }

    void openList(const char* clickName)
    {
        click(clickName);
        settle();
        // A second round: the queue and commander ship calls that the first replies start.
        settle();
    }

    kv::Node* row(const std::string& name) const { return find("actionView/ListScroll/mainContainer/" + name); }
    // Null when the row does not exist, so callers assert before using it.
    CreateActionElement* element(const std::string& name) const
    {
        kv::Node* node = row(name);
        return node ? node->behaviour<CreateActionElement>() : nullptr;
    }
    std::vector<std::string> rowNames() const
    {
        std::vector<std::string> names;
        // A removed row can still be a child while it waits to be destroyed, so it is left out
        // here.
        for (const auto& child : view().mainContainer->children())
            if (!child->destroyQueued()) names.push_back(child->name());
        return names;
    }
    bool indicatorShown() const { return shell->loadingSpinnyThing->active(); }

    PlayerManager* player = nullptr;
};

}  // namespace econtest
