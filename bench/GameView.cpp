// The home screen on the real screen layout and behaviours, drawn offscreen in software at
// 1080 x 1920: the work of one poll reply alone; the first poll reply and a later one to the
// screen (handling, the frame, the draw of what it changed); a frame in which nothing changed; a
// list of 500 planets scrolled continuously. Prints each figure against its goal.
#include <benchmark/benchmark.h>

#include <cstdio>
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
#include "support/MedianReporter.h"
#include "support/NullHttpClient.h"
#include "ui/GameViewController.h"

namespace {

// `generation` moves the figures a reply shows, as production moves them between two polls.
std::string planetsText(int planets, int generation = 0)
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

// The whole client on a manual clock, logged in and on the game view, with an offscreen target
// of the canvas's size. Its requests go nowhere and never answer: the benchmark hands the view its
// replies itself.
struct Client {
    kvtest::NullHttpClient http;
    kvtest::HeadlessClient headless{http, "http://127.0.0.1:9"};
    kv::Scene& scene = *headless.scene;
    kv::FrameLoop& loop = *headless.loop;
    std::unique_ptr<kv::SdlOffscreenTarget> target = kv::SdlOffscreenTarget::create(headless.test.resources);
    GameViewController* view = nullptr;
    const std::string attacks = attacksText();

    Client()
    {
        loop.runFrame();
        GameManager* shell = GameManager::instance;
        view = GameViewController::instance;
        if (!shell || !view || !PlayerManager::instance || !LocalDataManager::instance || !target)
            throw std::runtime_error("no shell, game view or target");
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
    // One frame of the program: the frame's work, then its drawing.
    void frame()
    {
        headless.test.clock.advance(1.0 / 60);
        loop.runFrame();
        target->draw(scene);
    }
    // The rows of `planets` made and drawn, the countdown stopped: its own thread would change a
    // label once a second in the middle of the figures.
    void settleOn(const std::string& planets)
    {
        if (view->attackTimer) view->attackTimer->stop();
        reply(planets);
        frame();
        frame();
    }
};

// Steady state: the rows exist, every reply re-reads the planets, re-marks them and refreshes the
// rows; handling only.
void PollReply(benchmark::State& state)
{
    Client client;
    const std::string planets = planetsText(50);
    client.reply(planets);
    client.loop.runFrame();
    for (auto _ : state) client.reply(planets);
    state.counters["rows"] = static_cast<double>(client.view->planets.size());
}

// The first complete reply after the login: the 50 rows are made and started as well.
void FirstPollReply(benchmark::State& state)
{
    const std::string planets = planetsText(50);
    for (auto _ : state) {
        state.PauseTiming();
        auto client = std::make_unique<Client>();
        state.ResumeTiming();
        client->reply(planets);
        client->loop.runFrame();
        state.PauseTiming();
        client.reset();
        state.ResumeTiming();
    }
}

// The first complete reply after the login to the screen: on the home screen drawn before it came,
// the 50 rows are made and started, the frame runs and the rows are drawn.
void FirstPollReplyToScreen(benchmark::State& state)
{
    const std::string planets = planetsText(50);
    for (auto _ : state) {
        state.PauseTiming();
        auto client = std::make_unique<Client>();
        client->frame();
        state.ResumeTiming();
        client->reply(planets);
        client->frame();
        state.PauseTiming();
        client.reset();
        state.ResumeTiming();
    }
}

// The same after a log-out and a new login in the same run: the pictures and labels of the rows
// were drawn before, so what is measured is the making, starting and drawing of 50 new rows.
void NewRowsPollReplyToScreen(benchmark::State& state)
{
    Client client;
    const std::string planets = planetsText(50);
    client.settleOn(planets);
    for (auto _ : state) {
        state.PauseTiming();
        GameManager::instance->DropPlanetRows();
        client.frame();
        state.ResumeTiming();
        client.reply(planets);
        client.frame();
    }
    state.counters["rows"] = static_cast<double>(client.view->planets.size());
}

// A poll reply to the screen: every planet's figures moved since the last poll; the reply is
// handled, the frame runs and what changed is drawn.
void PollReplyToScreen(benchmark::State& state)
{
    Client client;
    const std::string replies[] = {planetsText(50, 0), planetsText(50, 1)};
    client.settleOn(replies[0]);
    long generation = 0;
    for (auto _ : state) {
        client.reply(replies[++generation % 2]);
        client.frame();
    }
    state.counters["rows"] = static_cast<double>(client.view->planets.size());
}

// A frame of the home screen in which nothing changed.
void UnchangedFrame(benchmark::State& state)
{
    Client client;
    client.settleOn(planetsText(50));
    auto drawnBefore = client.target->renderer().textTexturesCreated();
    for (auto _ : state) client.frame();
    if (!client.target->renderer().lastDamage().empty()) state.SkipWithError("the last frame drew something");
    state.counters["text_textures"] =
        static_cast<double>(client.target->renderer().textTexturesCreated() - drawnBefore);
}

// 500 planets, the list dragged 40 units a frame down to its end and back up, again and again,
// after a first pass that made every label.
void ListScroll(benchmark::State& state)
{
    Client client;
    client.settleOn(planetsText(500));
    kv::ScrollView* list = client.scene.find("gameView/PlanetList")->scrollView();
    float step = 40;
    auto scroll = [&] {
        float before = list->verticalPosition();
        list->scrollBy({0, step});
        if (list->verticalPosition() == before) step = -step;
        client.frame();
    };
    // Once to the end and back: every label made. Scrolling on makes none again.
    while (step > 0) scroll();
    while (step < 0) scroll();
    auto textsBefore = client.target->renderer().textTexturesCreated();
    for (auto _ : state) scroll();
    state.counters["text_mb"] = static_cast<double>(client.target->renderer().texts().cachedBytes()) / (1 << 20);
    state.counters["rows"] = static_cast<double>(client.view->planets.size());
    state.counters["text_textures_per_frame"] =
        benchmark::Counter(static_cast<double>(client.target->renderer().textTexturesCreated() - textsBefore),
                           benchmark::Counter::kAvgIterations);
}

}  // namespace

BENCHMARK(PollReply)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(FirstPollReply)
    ->Apply([](auto* b) { kvbench::withSpread(b); }) -> Unit(benchmark::kMicrosecond) -> Repetitions(5)
        -> Iterations(20) -> ReportAggregatesOnly(true);
BENCHMARK(FirstPollReplyToScreen)
    ->Apply([](auto* b) { kvbench::withSpread(b); }) -> Unit(benchmark::kMillisecond) -> Repetitions(5)
        -> Iterations(20) -> ReportAggregatesOnly(true);
BENCHMARK(NewRowsPollReplyToScreen)->Apply([](auto* b) {
                                       kvbench::withSpread(b);
                                   }) -> Unit(benchmark::kMillisecond) -> Repetitions(9) -> ReportAggregatesOnly(true);
BENCHMARK(PollReplyToScreen)->Apply([](auto* b) {
                                kvbench::withSpread(b);
                            }) -> Unit(benchmark::kMillisecond) -> Repetitions(9) -> ReportAggregatesOnly(true);
BENCHMARK(UnchangedFrame)->Apply([](auto* b) {
                             kvbench::withSpread(b);
                         }) -> Unit(benchmark::kMillisecond) -> Repetitions(9) -> ReportAggregatesOnly(true);
BENCHMARK(ListScroll)->Apply([](auto* b) {
                         kvbench::withSpread(b);
                     }) -> Unit(benchmark::kMillisecond) -> Repetitions(7) -> ReportAggregatesOnly(true);

int main(int argc, char** argv)
{
    auto spreads = kvbench::runAndKeepSpreads(&argc, argv);
    kvbench::printAgainstGoal(spreads, "FirstPollReplyToScreen", "first 50-planet poll reply to screen", 1, "ms");
    kvbench::printAgainstGoal(spreads, "NewRowsPollReplyToScreen", "50-planet poll reply making new rows to screen", 1,
                              "ms");
    kvbench::printAgainstGoal(spreads, "PollReplyToScreen", "50-planet poll reply to screen", 1, "ms");
    kvbench::printAgainstGoal(spreads, "UnchangedFrame", "frame with nothing changed", 0.1, "ms", true);
    kvbench::printAgainstGoal(spreads, "ListScroll", "500-row list scrolled, per frame", 8, "ms");
    return 0;
}
