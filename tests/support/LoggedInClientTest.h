#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "shell/GameManager.h"
#include "shell/PlayerManager.h"
#include "support/ScriptedClientTest.h"

namespace kvtest {

// One planet of a scripted planet list: what the views that choose planets show of it.
struct ScriptedPlanet {
    std::string id;
    std::string name;
    int metal = 1000, crystal = 800, gas = 300;
    int scrap = 0;
    bool ozoneWarning = false, ozoneProblem = false;
};

// A planet list reply with every key the client reads, in the server's order.
inline std::string planetListReply(const std::vector<ScriptedPlanet>& planets)
{
    if (planets.empty()) return "[]";
    nlohmann::ordered_json reply = nlohmann::ordered_json::object();
    for (const auto& p : planets) {
        nlohmann::ordered_json o;
        o["name"] = p.name;
        o["picture"] = "3";
        o["ozone"] = p.ozoneProblem ? 10 : p.ozoneWarning ? 40 : 90;
        o["id"] = p.id;
        o["metal"] = p.metal;
        o["crystal"] = p.crystal;
        o["gas"] = p.gas;
        o["pop"] = 400;
        o["pop_used"] = 20;
        o["defence_pop_used"] = 0;
        o["free_energy"] = 10;
        o["recycle"] = p.scrap;
        o["c1"] = 1;
        o["c2"] = 2;
        o["c3"] = 3;
        o["storage_used_percent"] = 20.5;
        o["ozone_problem"] = p.ozoneProblem;
        o["ozone_warning"] = p.ozoneWarning;
        o["is_team"] = 0;
        o["max_metal"] = 10000;
        o["max_crystal"] = 10000;
        o["max_gas"] = 10000;
        reply[p.id] = o;
    }
    return reply.dump();
}

// The scripted client as after a login: a session token and the player's values, the game view
// shown on the scripted planets with its first poll answered, and the requests forgotten.
class LoggedInClientTest : public ScriptedClientTest {
protected:
    static constexpr const char* kToken = "T0KEN";

    void logIn(const std::vector<ScriptedPlanet>& planets = {})
    {
        script.set("Player_Planets_Fetch", {200, planetListReply(planets)});
        script.set("player_attacks_fetch", {200, "[]"});
        PlayerManager& player = *PlayerManager::instance;
        player.SessionToken = kToken;
        player.PlayerName = "Tester";
        player.raceId = "1";
        player.Credits = "500";
        shell->ChangeView(shell->loginView, shell->gameView);
        client->frame();
        settle();
        server.clearRequests();
        client->test.sound.clear();
    }
    // Frames until the requests started by what was just done are answered.
    void answered()
    {
        client->frame();
        settle();
    }
};

}  // namespace kvtest
