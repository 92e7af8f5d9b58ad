#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/Clock.h"
#include "platform/FrameLoop.h"
#include "platform/JsonValue.h"
#include "platform/Node.h"
#include "platform/Scene.h"
#include "platform/sdl/SdlOffscreenTarget.h"
#include "shell/GameManager.h"
#include "shell/LocalDataManager.h"
#include "shell/PlayerManager.h"
#include "support/HeadlessClient.h"
#include "support/ManualTimer.h"
#include "support/NullHttpClient.h"
#include "ui/GameViewController.h"

namespace kvbench {

// `generation` moves the figures a reply shows, as production moves them between two polls.
inline std::string planetsText(int planets, int generation = 0)
{
    nlohmann::ordered_json reply = nlohmann::ordered_json::object();
    for (int i = 0; i < planets; ++i) {
        nlohmann::ordered_json p;
        p["name"] = "Colony " + std::to_string(i + 1);
        p["picture"] = std::to_string(i % 20 + 1);
        p["ozone"] = 60;
        p["id"] = std::to_string(1000 + i);
        p["metal"] = 12000 + i * 37 + generation * 50;
        p["crystal"] = 8000 + i * 11 + generation * 20;
        p["gas"] = 3000 + i + generation * 5;
        p["pop"] = 400;
        p["pop_used"] = 120;
        p["defence_pop_used"] = 30;
        p["free_energy"] = 55;
        p["recycle"] = 200;
        p["c1"] = 1 + i % 9;
        p["c2"] = 1 + i * 7 % 499;
        p["c3"] = 1 + i % 15;
        p["storage_used_percent"] = 40.0 + i % 50 + generation * 0.1;
        p["ozone_problem"] = false;
        p["ozone_warning"] = i % 7 == 0;
        p["is_team"] = i % 10 == 3 ? 1 : 0;
        p["max_metal"] = 50000;
        p["max_crystal"] = 50000;
        p["max_gas"] = 25000;
        reply[std::to_string(1000 + i)] = p;
    }
    return reply.dump();
}

// Five attacks on the first planets, the first arriving `firstHour` hours and ten minutes after the
// server time.
inline std::string attacksText(int firstHour = 0)
{
    nlohmann::ordered_json reply = nlohmann::ordered_json::array();
    for (int i = 0; i < 5; ++i)
        reply.push_back({{"fleet_id", i + 1},
                         {"de_pl_id", std::to_string(1000 + i * 9)},
                         {"forward_time",
                          "2026-05-01 " + std::to_string(12 + firstHour) + ":" + std::to_string(10 + i * 5) + ":00"},
                         {"server_time", "2026-05-01 12:00:00"}});
    return reply.dump();
}

// The whole client on a manual clock, logged in and on the game view, with an offscreen target
// of the canvas's size. Its requests go nowhere and never answer: the benchmark hands the view its
// replies itself. The countdown ticks on the manual clock too.
struct HomeScreenClient {
    kvtest::NullHttpClient http;
    kvtest::HeadlessClient headless{http, "http://127.0.0.1:9"};
    kv::Scene& scene = *headless.scene;
    kv::FrameLoop& loop = *headless.loop;
    std::unique_ptr<kv::SdlOffscreenTarget> target = kv::SdlOffscreenTarget::create(headless.test.resources);
    GameViewController* view = nullptr;
    std::string attacks = attacksText();

    HomeScreenClient()
    {
        loop.runFrame();
        GameManager* shell = GameManager::instance;
        view = GameViewController::instance;
        if (!shell || !view || !PlayerManager::instance || !LocalDataManager::instance || !target)
            throw std::runtime_error("no shell, game view or target");
        view->makeAttackTimer = [this](std::chrono::milliseconds interval, std::function<void()> tick) {
            return std::make_unique<kvtest::ManualTimer>(headless.test.scheduler, interval.count() / 1000.0,
                                                         std::move(tick));
        };
        PlayerManager::instance->SessionToken = "bench";
        PlayerManager::instance->raceId = "1";
        // The session timer checks the login time every frame, as after a real login.
        LocalDataManager::instance->SaveData("loginTime", kv::formatLocalTime(headless.test.clock.wallNow()));
        shell->startTimer = true;
        // Every other view out of the way, as after a login.
        for (auto& child : scene.root().children())
            if (child->name() != "background") child->setActive(false);
        shell->ChangeView(nullptr, shell->gameView);
        loop.runFrame();
    }

    void reply(const std::string& planets)
    {
        view->onPlanetsInfo(*kv::JsonValue::parse(planets));
        view->onAttackInfo(*kv::JsonValue::parse(attacks));
    }
    // One frame of the program, `seconds` after the last: the frame's work, then its drawing.
    void frame(double seconds = 1.0 / 60)
    {
        headless.test.clock.advance(seconds);
        loop.runFrame();
        target->draw(scene);
    }
    // The rows of `planets` made and drawn, the countdown stopped, so that nothing changes on later
    // frames.
    void settleOn(const std::string& planets)
    {
        if (view->attackTimer) view->attackTimer->stop();
        reply(planets);
        frame();
        frame();
    }
};

}  // namespace kvbench
