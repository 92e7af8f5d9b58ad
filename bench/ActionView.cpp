// The action view with a list of 24 buildings, on the real screen layout and behaviours: a reply
// turned into rows on screen the first time, the same reply again (the rows are reused), and a
// steady frame of the view scrolled halfway, drawn whole offscreen in software at 1080 x 1920.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "economy/ActionViewController.h"
#include "economy/EconomyListKind.h"
#include "platform/FrameLoop.h"
#include "platform/JsonValue.h"
#include "platform/Node.h"
#include "platform/Scene.h"
#include "platform/ScrollView.h"
#include "platform/sdl/SdlOffscreenTarget.h"
#include "shell/C_ActionType.h"
#include "shell/GameManager.h"
#include "shell/PlayerManager.h"
#include "support/HeadlessClient.h"
#include "support/MedianReporter.h"
#include "support/NullHttpClient.h"

namespace {

// Each benchmark builds its own client, feeds the buildings reply straight to the view's list
// handler and runs a frame, so parsing, row handling and the frame are timed but no network is.
// The first build takes a new client per iteration, the refresh keeps one client and repeats the
// reply, and the scroll case times frames and draws after the rows exist. The clients reach the
// shell, the player and the view through global instances, so a client must be gone before the
// next one is built. The main function runs them all and prints the results beside their goals.
constexpr int kRows = 24;

// Buildings 1 to 25 but 18, which the client does not list: 24 rows.
std::string buildingsText()
{
    nlohmann::ordered_json reply = nlohmann::ordered_json::object();
    // ordered_json keeps insertion order, so the text runs from 25 down to 1. Id 18 is written
    // too: 25 entries go in and 24 rows are expected.
    for (int id = 25; id >= 1; --id) {
        // Id 4 gives an upgradable building with an empty reason, level 4, metal 4000 and time
        // 240, and alone has a boolean in_progress where the others have the string "0". Id 24
        // divides by 3, so it carries the refusal reason, and its level is 24 % 12 = 0.
        reply[std::to_string(id)] = {{"building_id", id},
                                     {"race_id", "1"},
                                     {"name", "Building number " + std::to_string(id)},
                                     {"can_be_upgraded", id % 3 != 0},
                                     {"cant_upgrade_reason", id % 3 != 0 ? "" : "Not enough resources"},
                                     {"can_be_demolished", true},
                                     {"picture_stage", 1},
                                     {"level", id % 12},
                                     {"in_progress", id == 4 ? nlohmann::ordered_json(true) : "0"},
                                     {"metal", 1000 * id},
                                     {"crystal", 500 * id},
                                     {"gas", 0},
                                     {"time", 60 * id}};
    }
    return reply.dump();
}

std::string planetsText()
{
    nlohmann::ordered_json planet = {{"name", "Homeworld"},
                                     {"picture", "3"},
                                     {"ozone", 80},
                                     {"id", "40"},
                                     {"metal", 5000},
                                     {"crystal", 4000},
                                     {"gas", 1000},
                                     {"pop", 600},
                                     {"pop_used", 20},
                                     {"defence_pop_used", 5},
                                     {"free_energy", 40},
                                     {"recycle", 0},
                                     {"c1", 1},
                                     {"c2", 14},
                                     {"c3", 5},
                                     {"storage_used_percent", 30},
                                     {"ozone_problem", false},
                                     {"ozone_warning", false},
                                     {"is_team", 0},
                                     {"max_metal", 16000},
                                     {"max_crystal", 16000},
                                     {"max_gas", 10000}};
    // A list holding one pair that starts with a string becomes an object, so the planet sits
    // under the key "40", equal to its own id field.
    return nlohmann::ordered_json{{"40", planet}}.dump();
}

// The whole client on a manual clock, logged in and on the buildings list of its planet. Its
// requests go nowhere and never answer: the benchmark hands the view its replies itself.
struct Client {
    // Declared before the headless client because that one's constructor takes it; members are
    // built in this order and destroyed in reverse.
    kvtest::NullHttpClient http;
    kvtest::HeadlessClient headless{http, "http://127.0.0.1:9"};
    // This reference and the next point into the headless client and are valid only as long as it
    // lives.
    kv::Scene& scene = *headless.scene;
    kv::FrameLoop& loop = *headless.loop;
    ActionViewController* view = nullptr;
    // Built once per client, so reply() times the parsing of the text and not its making.
    const std::string buildings = buildingsText();

    Client()
    {
        loop.runFrame();
        GameManager* shell = GameManager::instance;
        PlayerManager* player = PlayerManager::instance;
        view = ActionViewController::instance;
        if (!shell || !player || !view) throw std::runtime_error("no shell, player or action view");
        player->SessionToken = "bench";
        // Matches the race_id of every building in the reply.
        player->raceId = "1";
        buildPlanetList(*kv::JsonValue::parse(planetsText()), player->planets);
        // Runs before ChangeView, so that the other screens are off while the action view is
        // opened after it.
        for (auto& child : scene.root().children())
            if (child->name() != "background") child->setActive(false);
        shell->chosenPlanetID = 0;
        shell->actionType = C_ActionType::BUILDINGS;
        shell->ChangeView(nullptr, shell->actionView);
        // Runs the frame that follows the change of view here, so that it does not fall into the
        // first timed reply.
        loop.runFrame();
    }

    // The reply from its text to the rows on screen (they start in the frame after they are made).
    void reply()
    {
        view->OnListInfo(*EconomyListKind::find(C_ActionType::BUILDINGS), *kv::JsonValue::parse(buildings));
        loop.runFrame();
    }
    std::size_t rows() const { return view->rowsOf(C_ActionType::BUILDINGS).size(); }
};

void BM_FirstBuild(benchmark::State& state)
{
    std::size_t rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto client = std::make_unique<Client>();
        state.ResumeTiming();
        client->reply();
        state.PauseTiming();
        rows = client->rows();
        // Destroyed while the timer is paused, after its rows were counted and before the next
        // iteration builds another.
        client.reset();
        state.ResumeTiming();
    }
    // Checks the count left by the last iteration; a mismatch marks the run as failed.
    if (rows != kRows) state.SkipWithError("the list did not get its 24 rows");
    state.counters["rows"] = static_cast<double>(rows);
}
// The count is fixed because building a client is slow but untimed: 5 repetitions of 20 make 100
// clients.
BENCHMARK(BM_FirstBuild)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->Iterations(20)
    ->Apply([](auto* b) { kvbench::withSpread(b); }) -> ReportAggregatesOnly(true);

void BM_Refresh(benchmark::State& state)
{
    Client client;
    // The first reply makes the rows outside the timed loop, which then only meets existing ones.
    client.reply();
    for (auto _ : state) client.reply();
    if (client.rows() != kRows) state.SkipWithError("the list did not keep its 24 rows");
}
BENCHMARK(BM_Refresh)->Unit(benchmark::kMillisecond)->Repetitions(9)->Apply([](auto* b) {
                                                                        kvbench::withSpread(b);
                                                                    }) -> ReportAggregatesOnly(true);

void BM_SteadyFrameScrolledHalfway(benchmark::State& state)
{
    Client client;
    // Created after the client, so it is destroyed before the client whose resources it was given.
    auto target = kv::SdlOffscreenTarget::create(client.headless.test.resources);
    if (!target) return state.SkipWithError("no offscreen target");
    client.reply();
    client.loop.runFrame();
    kv::Node* scroll = client.scene.find("actionView/ListScroll");
    if (!scroll || !scroll->scrollView()) return state.SkipWithError("no list scroll view");
    // The scroll position is a fraction of the range, so the content needs its size before 0.5 can
    // mean halfway.
    client.scene.layout();
    scroll->scrollView()->setVerticalPosition(0.5f);
    client.loop.runFrame();
    // One untimed draw, so that the cost of drawing these rows for the first time stays out of the
    // loop.
    target->draw(client.scene);
    for (auto _ : state) {
        // Each iteration moves the manual clock by a sixtieth of a second, so 60 iterations make
        // one second of client time.
        client.headless.test.clock.advance(1.0 / 60);
        client.loop.runFrame();
        // All of it drawn again, as when the list has just scrolled: the frame's whole cost.
        target->invalidate();
        target->draw(client.scene);
    }
}
BENCHMARK(BM_SteadyFrameScrolledHalfway)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->Apply([](auto* b) { kvbench::withSpread(b); }) -> ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv)
{
    auto spreads = kvbench::runAndKeepSpreads(&argc, argv);
    // The second argument must match the benchmark function's name, by which its figures are
    // found.
    kvbench::printAgainstGoal(spreads, "BM_FirstBuild", "24-row list, reply to rows on screen, first build", 2, "ms");
    kvbench::printAgainstGoal(spreads, "BM_Refresh", "24-row list, reply to rows on screen, refresh", 0.5, "ms");
    // The goal of 8 ms is about half of the 16.7 ms that a frame has at 60 per second.
    kvbench::printAgainstGoal(spreads, "BM_SteadyFrameScrolledHalfway", "steady frame scrolled halfway, drawn whole", 8,
                              "ms");
    return 0;
}
