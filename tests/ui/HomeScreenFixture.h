/*
 * Drives the whole client in tests with no window or network, feeding it made-up server replies.
 * Plain structs and pairs become JSON through the reply builders, and answer() hands that JSON to
 * the view's handlers and runs a frame, after which the row, dialog and background helpers read
 * the result out of the scene. Tests check ready() first, because the constructor can leave the
 * view pointers null.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/JsonValue.h"
#include "platform/Node.h"
#include "platform/RepeatingTimer.h"
#include "platform/Scene.h"
#include "platform/Scheduler.h"
#include "shell/ElementResizer.h"
#include "shell/GameManager.h"
#include "shell/PlayerManager.h"
#include "support/HeadlessClient.h"
#include "support/ManualTimer.h"
#include "support/NullHttpClient.h"
#include "ui/DynamicViewController.h"
#include "ui/GameViewController.h"
#include "ui/PlanetViewController.h"

namespace hometest {

using kvtest::ManualTimer;

// The defaults describe an ordinary planet, so a test sets only what it cares about. The id has to
// start with a number, since planetObject() passes it to std::stoi, which throws otherwise.
struct PlanetData {
    std::string name;
    std::string id;
    double storage = 10;
    bool ozoneWarning = false;
    bool ozoneProblem = false;
    int team = 0;
    int metal = 500, maxMetal = 1000;
    int crystal = 300, maxCrystal = 1200;
    int gas = 0, maxGas = 800;
    int popUsed = 20, pop = 80;
    int picture = 3;
};

// One planet object with every key the client reads, in the server's order.
inline nlohmann::ordered_json planetObject(const PlanetData& p)
{
    nlohmann::ordered_json o;
    o["name"] = p.name;
    o["picture"] = std::to_string(p.picture);
    o["ozone"] = p.ozoneProblem ? 0 : 80;
    o["id"] = p.id;
    o["metal"] = p.metal;
    o["crystal"] = p.crystal;
    o["gas"] = p.gas;
    o["pop"] = p.pop;
    o["pop_used"] = p.popUsed;
    o["defence_pop_used"] = 0;
    o["free_energy"] = -12;
    o["recycle"] = 4;
    o["c1"] = 2;
    o["c2"] = 14;
    // Keeps the third coordinate within 1 to 15 for non-negative ids: id 17 gives 17 % 15 + 1 = 3,
    // and id 15 gives 1.
    o["c3"] = std::stoi(p.id) % 15 + 1;
    o["storage_used_percent"] = p.storage;
    o["ozone_problem"] = p.ozoneProblem;
    o["ozone_warning"] = p.ozoneWarning;
    o["is_team"] = p.team;
    o["max_metal"] = p.maxMetal;
    o["max_crystal"] = p.maxCrystal;
    o["max_gas"] = p.maxGas;
    return o;
}

inline kv::JsonValue planetsReply(const std::vector<PlanetData>& planets)
{
    // No planets is sent as an empty array, while one or more go out as an object keyed by id.
    if (planets.empty()) return *kv::JsonValue::parse("[]");
    nlohmann::ordered_json reply = nlohmann::ordered_json::object();
    // A repeated id overwrites the earlier planet, so each id appears once in the reply.
    for (const auto& p : planets) reply[p.id] = planetObject(p);
    return *kv::JsonValue::parse(reply.dump());
}

// Attacks on planet ids, each arriving that many seconds after the server's now.
inline kv::JsonValue attacksReply(const std::vector<std::pair<std::string, int>>& attacks)
{
    nlohmann::ordered_json reply = nlohmann::ordered_json::array();
    int fleet = 1;
    for (const auto& [planet, seconds] : attacks) {
        // Splits the delay into clock parts: 3725 seconds is 1 h, 2 min, 5 s and arrives at
        // 13:02:05. Delays must stay below 43200 seconds, as the date is fixed and the hour would
        // reach 24.
        int h = seconds / 3600, m = seconds / 60 % 60, s = seconds % 60;
        char arrival[32];
        std::snprintf(arrival, sizeof arrival, "2026-05-01 %02d:%02d:%02d", 12 + h, m, s);
        reply.push_back({{"fleet_id", fleet++},
                         {"de_pl_id", planet},
                         {"forward_time", arrival},
                         {"server_time", "2026-05-01 12:00:00"}});
    }
    return *kv::JsonValue::parse(reply.dump());
}

// The whole client headless on the real layouts, logged in as far as the home screen cares.
class HomeScreenTest : public ::testing::Test {
protected:
    HomeScreenTest()
    {
        client.frame();
        shell = GameManager::instance;
        player = PlayerManager::instance;
        view = GameViewController::instance;
        planetView = PlanetViewController::instance;
        // ADD_FAILURE records the failure without leaving the constructor, so the return is what
        // prevents null pointers from being used below.
        if (!shell || !player || !view || !planetView) {
            ADD_FAILURE() << "the screen layout must carry the shell, the player and both home views";
            return;
        }
        if (shell->dynamicView) dialog = shell->dynamicView->behaviour<DynamicViewController>();
        // Replaces the attack timer with one run by the test scheduler. The interval is converted
        // from milliseconds to seconds, so 1500 becomes 1.5.
        view->makeAttackTimer = [this](std::chrono::milliseconds interval, std::function<void()> tick) {
            return std::make_unique<ManualTimer>(client.test.scheduler, interval.count() / 1000.0, std::move(tick));
        };
        player->SessionToken = "T0KEN";
        player->raceId = "1";
        player->Credits = "120";
        player->Stars = "4";
    }

    // The dialog is looked up only after the shell, player and both views were found, so a
    // non-null dialog vouches for those too.
    bool ready() const { return view && planetView && dialog; }

    void showGameView()
    {
        shell->ChangeView(shell->loginView, shell->gameView);
        client.frame();
    }
    // Both replies of one poll, then a frame so that new rows start.
    void answer(const std::vector<PlanetData>& planets, const std::vector<std::pair<std::string, int>>& attacks = {})
    {
        view->onPlanetsInfo(planetsReply(planets));
        view->onAttackInfo(attacksReply(attacks));
        client.frame();
    }

    kv::Node* container() const { return client.scene->findWithTag(GameViewController::kContainerTag); }
    std::vector<kv::Node*> rows() const
    {
        std::vector<kv::Node*> out;
        // A row queued for destruction can still be among the children, so it is left out here.
        for (const auto& child : container()->children())
            if (!child->destroyQueued()) out.push_back(child.get());
        return out;
    }
    std::vector<kv::Node*> shownRows() const
    {
        auto all = rows();
        std::erase_if(all, [](kv::Node* row) { return !row->shown(); });
        return all;
    }
    static std::string rowText(kv::Node* row) { return row->findDescendant("PlanetName")->text()->text(); }

    std::string background() const { return shell->background->behaviour<ElementResizer>()->GetImage(); }
    bool dialogShown() const { return shell->dynamicView->shown(); }
    std::string dialogText() const { return dialog->textUI->text(); }

    // Requests of one server method sent so far.
    long sentTo(const std::string& method) const
    {
        // The text around the name makes it match whole, so a method whose name merely begins the
        // same is not counted.
        return std::count_if(http.sent.begin(), http.sent.end(), [&](const kv::HttpRequest& request) {
            return request.url.find("?method=" + method + "&") != std::string::npos;
        });
    }

    kvtest::NullHttpClient http;
    // Takes http in its initializer, so it must stay declared after it.
    kvtest::HeadlessClient client{http, "http://127.0.0.1:9"};
    GameManager* shell = nullptr;
    PlayerManager* player = nullptr;
    GameViewController* view = nullptr;
    PlanetViewController* planetView = nullptr;
    DynamicViewController* dialog = nullptr;
};

}  // namespace hometest
