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

#include <spdlog/spdlog.h>

#include "bench/support/HomeScreenClient.h"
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

using Client = kvbench::HomeScreenClient;
using kvbench::planetsText;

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
// A fixed count of frames from a fresh client each repetition: left to choose, the library runs so
// many that the manual clock passes the session's end and the relogin dialog is timed instead.
BENCHMARK(UnchangedFrame)
    ->Apply([](auto* b) { kvbench::withSpread(b); }) -> Unit(benchmark::kMillisecond) -> Iterations(2000)
        -> Repetitions(9) -> ReportAggregatesOnly(true);
BENCHMARK(ListScroll)->Apply([](auto* b) {
                         kvbench::withSpread(b);
                     }) -> Unit(benchmark::kMillisecond) -> Repetitions(7) -> ReportAggregatesOnly(true);

int main(int argc, char** argv)
{
    // The client logs each poll it sends: not part of what is measured here.
    spdlog::set_level(spdlog::level::warn);
    auto spreads = kvbench::runAndKeepSpreads(&argc, argv);
    kvbench::printAgainstGoal(spreads, "FirstPollReplyToScreen", "first 50-planet poll reply to screen", 1, "ms");
    kvbench::printAgainstGoal(spreads, "NewRowsPollReplyToScreen", "50-planet poll reply making new rows to screen", 1,
                              "ms");
    kvbench::printAgainstGoal(spreads, "PollReplyToScreen", "50-planet poll reply to screen", 1, "ms");
    kvbench::printAgainstGoal(spreads, "UnchangedFrame", "frame with nothing changed", 0.1, "ms", true);
    kvbench::printAgainstGoal(spreads, "ListScroll", "500-row list scrolled, per frame", 8, "ms");
    return 0;
}
