// The messages window and the store's polls on the real screen layout and behaviours: a folder of
// 50 messages from its reply to the screen (parsing, the rows, a frame and a software draw), and
// the main-thread work the live credits label and the recycling panel's poll add each second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench/support/BenchClient.h"
#include "bench/support/MedianReporter.h"
#include "messages/MessageWindow.h"
#include "platform/FrameLoop.h"
#include "platform/JsonValue.h"
#include "platform/Node.h"
#include "platform/Scene.h"
#include "platform/sdl/SdlOffscreenTarget.h"
#include "shell/GameManager.h"
#include "shell/PlayerManager.h"
#include "store/RecyclePanelController.h"
#include "store/Text_Credits.h"
#include "support/HeadlessClient.h"
#include "support/NullHttpClient.h"

namespace {

constexpr int kMessages = 50;

constexpr int kFramesPerSecond = 60;

// A folder's reply; `round` makes every text new, as for a folder never listed before.
std::string folderText(int round)
{
    nlohmann::ordered_json reply = nlohmann::ordered_json::array();
    for (int i = 0; i < kMessages; ++i)
        reply.push_back(
            {{"id", 1000 + i},
             {"subject", "Fleet back home"},
             {"date", "2026-05-01 12:00:00"},
             {"text_message", "Round " + std::to_string(round) + ": your transport fleet " + std::to_string(i) +
                                  " is back from 1:17:6 with 1200 metal, 800 crystal and 300 gas."},
             {"full_message", "Your transport fleet is back."}});
    return reply.dump();
}

std::string tableText()
{
    nlohmann::ordered_json reply = nlohmann::ordered_json::array();
    for (int i = 0; i < 3; ++i)
        reply.push_back({{"id", 7 + i},
                         {"left_time", i == 0 ? -40 : 3600 * i},
                         {"auto_drop_left_time", 86000 + 3600 * i},
                         {"recycle", 1000},
                         {"metal", 400},
                         {"crystal", 240},
                         {"gas", 160},
                         {"planet_id", "12"}});
    return reply.dump();
}

using Client = kvbench::BenchClient;

// A folder of 50 messages from its reply to its rows (made, laid out and started) and, with
// `draw`, to the screen: the frame drawn offscreen in software as the renderer does it (what
// changed), every row's text new.
void listFolders(benchmark::State& state, bool draw)
{
    Client client;
    auto target = draw ? kv::SdlOffscreenTarget::create(client.headless.test.resources) : nullptr;
    if (draw && !target) return state.SkipWithError("no offscreen target");
    client.show("mainMessageWindow");
    MessageWindow* window = MessageWindow::instance;
    if (!window) return state.SkipWithError("no message window");
    if (target) target->draw(client.scene);
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::string reply = folderText(++round);
        state.ResumeTiming();
        window->messageHandler(*kv::JsonValue::parse(reply));
        client.loop.runFrame();
        if (target) target->draw(client.scene);
    }
    state.counters["rows"] = static_cast<double>(kMessages);
}

void BM_FolderOfFiftyToScreen(benchmark::State& state) { listFolders(state, true); }
BENCHMARK(BM_FolderOfFiftyToScreen)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->Apply([](auto* b) { kvbench::withSpread(b); }) -> ReportAggregatesOnly(true);

// The open window with an empty folder drawn whole, as when it has just opened.
void BM_EmptyWindowDrawnWhole(benchmark::State& state)
{
    Client client;
    auto target = kv::SdlOffscreenTarget::create(client.headless.test.resources);
    if (!target) return state.SkipWithError("no offscreen target");
    client.show("mainMessageWindow");
    for (auto _ : state) {
        target->invalidate();
        target->draw(client.scene);
    }
}
BENCHMARK(BM_EmptyWindowDrawnWhole)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->Apply([](auto* b) { kvbench::withSpread(b); }) -> ReportAggregatesOnly(true);

// The same without the draw.
void BM_FolderOfFiftyToRows(benchmark::State& state) { listFolders(state, false); }
BENCHMARK(BM_FolderOfFiftyToRows)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->Apply([](auto* b) { kvbench::withSpread(b); }) -> ReportAggregatesOnly(true);

// One second of the planet view's credits label and the recycling panel's poll, with three
// batches: both requests, both replies read and applied (the rows rebuilt), the label's updates of
// 60 frames and the old rows' removal at the end of a frame. Drawing is not counted: the batches'
// remaining times change every second, so the panel is redrawn each second in any case.
void BM_CreditsAndRecyclePollPerSecond(benchmark::State& state)
{
    Client client;
    kv::Node& planetView = client.show("planetView");
    auto* label = planetView.findDescendant("planetCredits")->behaviour<Text_Credits>();
    client.show("recyclePanel");
    RecyclePanelController* panel = RecyclePanelController::instance;
    if (!label || !panel) return state.SkipWithError("no credits label or recycling panel");
    label->onShow();
    const std::string credits = R"({"credits":1234})";
    const std::string table = tableText();
    int balance = 0;
    for (auto _ : state) {
        label->getCredits();
        label->onCredits(*kv::JsonValue::parse(R"({"credits":)" + std::to_string(1000 + (++balance % 7)) + "}"));
        for (int frame = 0; frame < kFramesPerSecond; ++frame) label->update(1.0 / kFramesPerSecond);
        panel->loadBatches();
        panel->onTable(*kv::JsonValue::parse(table));
        client.scene.flushDestroyed();
        state.PauseTiming();
        client.http.sent.clear();
        state.ResumeTiming();
    }
    benchmark::DoNotOptimize(credits);
}
BENCHMARK(BM_CreditsAndRecyclePollPerSecond)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->Apply([](auto* b) { kvbench::withSpread(b); }) -> ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv)
{
    auto spreads = kvbench::runAndKeepSpreads(&argc, argv);
    kvbench::printAgainstGoal(spreads, "BM_FolderOfFiftyToScreen", "a folder of 50 messages, reply to the screen", 2,
                              "ms");
    kvbench::printAgainstGoal(spreads, "BM_CreditsAndRecyclePollPerSecond",
                              "credits label and recycling poll, main-thread time per second", 100, "us");
    return 0;
}
