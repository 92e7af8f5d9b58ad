// The home screen with 50 planets, on the real screen layout and behaviours: the work of one poll
// reply (parsing both replies, the planet and attack records, the attack marks, the rows) and a
// steady frame of the game view drawn offscreen in software.
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/FrameLoop.h"
#include "platform/JsonValue.h"
#include "platform/Node.h"
#include "platform/Scene.h"
#include "platform/sdl/SdlOffscreenTarget.h"
#include "shell/GameManager.h"
#include "shell/PlayerManager.h"
#include "support/HeadlessClient.h"
#include "support/NullHttpClient.h"
#include "ui/GameViewController.h"

namespace {

constexpr int kPlanets = 50;

std::string planetsText()
{
    nlohmann::ordered_json reply = nlohmann::ordered_json::object();
    for (int i = 0; i < kPlanets; ++i) {
        nlohmann::ordered_json p;
        p["name"] = "Colony " + std::to_string(i + 1);
        p["picture"] = std::to_string(i % 20 + 1);
        p["ozone"] = 60;
        p["id"] = std::to_string(1000 + i);
        p["metal"] = 12000 + i * 37;
        p["crystal"] = 8000 + i * 11;
        p["gas"] = 3000 + i;
        p["pop"] = 400;
        p["pop_used"] = 120;
        p["defence_pop_used"] = 30;
        p["free_energy"] = 55;
        p["recycle"] = 200;
        p["c1"] = 1 + i % 9;
        p["c2"] = 1 + i * 7 % 499;
        p["c3"] = 1 + i % 15;
        p["storage_used_percent"] = 40.0 + i;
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

std::string attacksText()
{
    nlohmann::ordered_json reply = nlohmann::ordered_json::array();
    for (int i = 0; i < 5; ++i)
        reply.push_back({{"fleet_id", i + 1},
                         {"de_pl_id", std::to_string(1000 + i * 9)},
                         {"forward_time", "2026-05-01 12:" + std::to_string(10 + i * 5) + ":00"},
                         {"server_time", "2026-05-01 12:00:00"}});
    return reply.dump();
}

// The whole client on a manual clock, logged in and on the game view. Its requests go nowhere and
// never answer: the benchmark hands the view its replies itself.
struct Client {
    kvtest::NullHttpClient http;
    kvtest::HeadlessClient headless{http, "http://127.0.0.1:9"};
    kv::Scene& scene = *headless.scene;
    kv::FrameLoop& loop = *headless.loop;
    GameViewController* view = nullptr;
    const std::string planets = planetsText();
    const std::string attacks = attacksText();

    Client()
    {
        loop.runFrame();
        GameManager* shell = GameManager::instance;
        view = GameViewController::instance;
        if (!shell || !view || !PlayerManager::instance) throw std::runtime_error("no shell or game view");
        PlayerManager::instance->SessionToken = "bench";
        PlayerManager::instance->raceId = "1";
        // Every other view out of the way, as after a login.
        for (auto& child : scene.root().children())
            if (child->name() != "background") child->setActive(false);
        shell->ChangeView(nullptr, shell->gameView);
        loop.runFrame();
    }

    void reply()
    {
        view->onPlanetsInfo(*kv::JsonValue::parse(planets));
        view->onAttackInfo(*kv::JsonValue::parse(attacks));
    }
};

// Steady state: the rows exist, every reply re-reads the planets, re-marks them and redraws the rows.
void BM_PollReply(benchmark::State& state)
{
    Client client;
    client.reply();
    client.loop.runFrame();
    for (auto _ : state) client.reply();
    state.counters["rows"] = static_cast<double>(client.view->planets.size());
}
BENCHMARK(BM_PollReply)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

// The first complete reply after the login: the 50 rows are made and started as well.
void BM_FirstPollReply(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto client = std::make_unique<Client>();
        state.ResumeTiming();
        client->reply();
        client->loop.runFrame();
        state.PauseTiming();
        client.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstPollReply)->Unit(benchmark::kMicrosecond)->Repetitions(5)->Iterations(20)->ReportAggregatesOnly(true);

// One frame of the game view with its 50 rows and the countdown running: the frame's work and a
// full software draw (forced, as if something had changed).
void BM_SteadyFrame(benchmark::State& state)
{
    Client client;
    auto target = kv::SdlOffscreenTarget::create(client.headless.test.resources);
    if (!target) return state.SkipWithError("no offscreen target");
    client.reply();
    client.loop.runFrame();
    client.loop.runFrame();
    target->draw(client.scene);
    auto textsBefore = target->renderer().textTexturesCreated();
    for (auto _ : state) {
        client.headless.test.clock.advance(1.0 / 60);
        client.loop.runFrame();
        target->draw(client.scene);
    }
    state.counters["text_textures_per_frame"] =
        benchmark::Counter(static_cast<double>(target->renderer().textTexturesCreated() - textsBefore),
                           benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SteadyFrame)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
