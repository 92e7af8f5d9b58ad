// The demo universe settling fleets: one Fleets_Send over HTTP that first settles 100 fleet events
// come due (transports arriving at another planet of the sender), as the first request after a
// while away does. The server runs in this process on a manual clock; the fleets are written
// straight into its database between the timed requests. Prints min / median / max beside the goal.
#include <benchmark/benchmark.h>

#include <httplib.h>

#include <cstdio>
#include <memory>
#include <string>

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "bench/support/MedianReporter.h"
#include "server/DemoServer.h"
#include "server/core/ManualClock.h"
#include "server/db/Database.h"
#include "support/TestPaths.h"

namespace {

// The number of fleets written per batch, the spread of their arrival times and the final check
// all follow from this value, but the label printed in main spells out 100 and has to be changed
// with it.
constexpr int kEvents = 100;

// One running server with a logged-in HTTP client and a second, direct connection to the same
// database file. The constructor gives up early when a step fails, leaving the token empty and the
// ids at 0, so a benchmark has to check ready() before it calls anything that uses db or client.
// Members are destroyed in reverse order, so the connection and the client go before the server.
struct Universe {
    // Shared with the server through the options, so the times written into fleet rows and the
    // server's idea of now come from one source. Nothing here advances it.
    std::shared_ptr<kvs::ManualClock> clock = std::make_shared<kvs::ManualClock>();
    kvs::ServerOptions options;
    std::unique_ptr<kvs::DemoServer> server;
    std::unique_ptr<httplib::Client> client;
    std::unique_ptr<kvs::Database> db;
    std::string token;
    std::int64_t home = 0, forge = 0, rival = 0;
    std::string rivalAt[3];

    Universe()
    {
        options.dbPath = kvtest::makeTempDir("kvs-bench-fleets") + "/demo.sqlite";
        options.clock = clock;
        server = std::make_unique<kvs::DemoServer>(options);
        if (!server->start()) return;
        client = std::make_unique<httplib::Client>(server->baseUrl());
        db = kvs::Database::connect(options.dbPath);
        auto login =
            client->Get("/api/andromeda/?method=auth_login&game_id=andromeda&world_id=1&user=" + options.demoUser +
                        "&pass=" + options.demoPassword);
        if (!login || !db) return;
        token = nlohmann::json::parse(login->body, nullptr, false).value("token", "");
        home = number(
            "SELECT p.id FROM planets p JOIN accounts a ON a.id = p.account_id WHERE a.universe_key = "
            "'andromeda' AND a.world = 1 AND a.name = '" +
            options.demoUser + "' AND p.name = 'Homeworld'");
        // Looked up through the account that owns home, so the transports fly between two planets
        // of one player.
        forge = number(
            "SELECT id FROM planets WHERE name = 'Forge Reach' AND account_id = (SELECT account_id FROM "
            "planets WHERE id = " +
            std::to_string(home) + ")");
        rival = number(
            "SELECT p.id FROM planets p JOIN accounts a ON a.id = p.account_id WHERE a.universe_key = "
            "'andromeda' AND a.world = 1 AND a.name = 'Juno Hale'");
        // The target's coordinates are read one column at a time and kept as text, because they
        // are sent as the form fields c1, c2 and c3.
        for (int k = 0; k < 3; ++k) {
            const char* column[] = {"galaxy", "system", "position"};
            rivalAt[k] = std::to_string(
                number(std::string("SELECT ") + column[k] + " FROM planets WHERE id = " + std::to_string(rival)));
        }
        // Probes and gas for every order the benchmark sends.
        run("UPDATE planet_ships SET count = 1000000 WHERE planet_id = " + std::to_string(home) + " AND ship_id = 12");
        // Set once per universe, not per iteration, so the amount has to cover all the orders of a
        // run.
        run("UPDATE planets SET gas = 1e12 WHERE id = " + std::to_string(home));
    }
    // An id of 0 is what number() gives when a lookup found no row.
    bool ready() const { return !token.empty() && home && forge && rival; }

    // Gives the first column of the first row. A statement that can't be prepared, a failed step
    // and an empty result all give 0, so a caller can't tell them from a stored 0.
    std::int64_t number(const std::string& sql)
    {
        auto query = db->prepare(sql);
        if (!query || query->step() != kvs::Statement::StepResult::Row) return 0;
        return query->columnInt(0);
    }
    // Failures are not reported here; they show up later, as a refused order or a wrong count of
    // returning fleets.
    void run(const std::string& sql)
    {
        auto statement = db->prepare(sql);
        if (statement) statement->run();
    }

    // No fleets; then `kEvents` transports of one Cargo Ship with a little metal, arrived by now.
    void dueFleets()
    {
        // Also removes the previous iteration's settled transports and its probe, so each batch
        // starts from the same state. Fleets without an account are left alone.
        run("DELETE FROM fleets WHERE account_id IS NOT NULL");
        std::int64_t now = clock->now();
        std::string values;
        // All rows go into one INSERT. Arrivals are a second apart and already past: i = 0 arrives
        // at now - 100 and i = 99 at now - 1. The return time, now + 600, is still ahead, so a
        // settled fleet stays in the returning state. The 1, 1, 1 destination is only a filler
        // until the last UPDATE.
        for (int i = 0; i < kEvents; ++i)
            values += (i ? "," : "") + std::string("((SELECT account_id FROM planets WHERE id = ") +
                      std::to_string(home) + "), 'andromeda', 1, 'transport', " + std::to_string(home) +
                      ", 1, 1, 1, 1, 1, 1, " + std::to_string(forge) + ", 10, 10, 0, 0, " + std::to_string(now - 600) +
                      ", " + std::to_string(now - kEvents + i) + ", " + std::to_string(now + 600) + ", 'outbound')";
        run("INSERT INTO fleets (account_id, universe_key, world, mission, planet_id, from_galaxy, from_system, "
            "from_position, to_galaxy, to_system, to_position, target_planet_id, speed, metal, crystal, gas, "
            "depart_at, arrive_at, return_at, state) VALUES " +
            values);
        // The new ids are found by selecting every fleet with an account, which matches exactly
        // this batch only because the DELETE above ran first.
        run("INSERT INTO fleet_ships (fleet_id, ship_id, count) SELECT id, 1, 1 FROM fleets WHERE account_id IS "
            "NOT NULL");
        // Where the fleets really go.
        run("UPDATE fleets SET (to_galaxy, to_system, to_position) = (SELECT galaxy, system, position FROM planets "
            "WHERE id = " +
            std::to_string(forge) + ") WHERE account_id IS NOT NULL");
    }

    // Sends one ship of id 12, the id stocked in the constructor, from home to the rival's
    // coordinates. Building the form and the whole HTTP round trip fall inside the timed part.
    bool send()
    {
        httplib::Params form = {{"game_id", "andromeda"},
                                {"world_id", "1"},
                                {"planet_id", std::to_string(home)},
                                {"ship", R"({"1": {"12":"1"}})"},
                                {"commanderShip", "{11:0}"},
                                {"type", "espionage"},
                                {"c1", rivalAt[0]},
                                {"c2", rivalAt[1]},
                                {"c3", rivalAt[2]},
                                {"speed", "10"},
                                {"speed_motivation", "0"},
                                {"metal", "0"},
                                {"crystal", "0"},
                                {"gas", "0"},
                                {"scrap", "0"},
                                {"battle_rounds", "12"},
                                {"scrap_motivation", "0"},
                                {"flight_hours", "0"},
                                {"flight_minutes", "0"}};
        auto reply = client->Post("/api/andromeda/?method=Fleets_Send", {{"Authorization", "Basic: " + token}}, form);
        // A reply with status 200 can still carry a refusal, so the body is searched too. The
        // match is on exact text: a space after the colon would count as a failure.
        return reply && reply->status == 200 && reply->body.find("\"success\":true") != std::string::npos;
    }
};

// Starting the server and logging in happen before the loop and are not timed.
void BM_SendSettlingDueFleets(benchmark::State& state)
{
    Universe universe;
    if (!universe.ready()) return state.SkipWithError("the demo universe did not start");
    for (auto _ : state) {
        // Keeps the writing of the 100 rows out of the figure; only send() is timed.
        state.PauseTiming();
        universe.dueFleets();
        state.ResumeTiming();
        if (!universe.send()) return state.SkipWithError("the order was refused");
    }
    // Proves that the timed orders did the settling. As dueFleets() clears the table each time,
    // this sees the last iteration's batch only, and the count must match exactly.
    if (universe.number("SELECT COUNT(*) FROM fleets WHERE state = 'returning'") != kEvents)
        state.SkipWithError("the due fleets were not settled");
}

// The same order with nothing due, for comparison.
void BM_SendWithNothingDue(benchmark::State& state)
{
    Universe universe;
    if (!universe.ready()) return state.SkipWithError("the demo universe did not start");
    for (auto _ : state) {
        state.PauseTiming();
        // Removes the probe sent by the previous iteration, so fleets don't pile up from one order
        // to the next.
        universe.run("DELETE FROM fleets WHERE account_id IS NOT NULL");
        state.ResumeTiming();
        if (!universe.send()) return state.SkipWithError("the order was refused");
    }
}

}  // namespace

// With a fixed iteration count the function runs once per repetition, without trial runs to find a
// count: 9 universes are started and 9 x 20 = 180 orders timed.
BENCHMARK(BM_SendSettlingDueFleets)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->Apply([](auto* b) { kvbench::withSpread(b); });
BENCHMARK(BM_SendWithNothingDue)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(50)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->Apply([](auto* b) { kvbench::withSpread(b); });

int main(int argc, char** argv)
{
    // The server logs in this same process, so messages below warning would otherwise add to the
    // timed work.
    spdlog::set_level(spdlog::level::warn);
    auto figures = kvbench::runAndKeepSpreads(&argc, argv);
    kvbench::printAgainstGoal(figures, "BM_SendSettlingDueFleets", "Fleets_Send settling 100 due fleet events", 5,
                              "ms");
    // The entry is absent when this benchmark did not run, for instance when a command-line filter
    // left it out; then no line is printed.
    if (auto none = figures.find("BM_SendWithNothingDue"); none != figures.end())
        std::printf("Fleets_Send with nothing due, for comparison: min %.3g / median %.3g / max %.3g ms\n",
                    none->second.min, none->second.median, none->second.max);
    return 0;
}
