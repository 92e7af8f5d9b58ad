/*
 * Starts the server on a temporary database, logs in over HTTP and looks up the ids that the
 * benchmarks' SQL and requests then use. Two paths lead to the same data: run() and number() go
 * straight to the database through db, while get(), post() and send() go through the HTTP client
 * with the session token. The constructor reports a failed start through ready(), so ask that
 * before using anything else. A timed settling run first calls dueFleets() to write overdue rows,
 * then send(), whose request makes the server work through them.
 */
#pragma once

#include <httplib.h>

#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "server/DemoServer.h"
#include "server/core/ManualClock.h"
#include "server/db/Database.h"
#include "support/TestPaths.h"

namespace kvbench {

// The demo universe served in this process on a manual clock, the demo commander logged in, with a
// second connection to its database so a benchmark can write its rows straight in between the timed
// requests.
struct DemoUniverse {
    // The server gets this same clock through options, so times computed from clock->now() in the
    // SQL are past or future for the server too.
    std::shared_ptr<kvs::ManualClock> clock = std::make_shared<kvs::ManualClock>();
    kvs::ServerOptions options;
    // Members are destroyed in reverse order, so db and client are gone before the server is; keep
    // them declared after it.
    std::unique_ptr<kvs::DemoServer> server;
    std::unique_ptr<httplib::Client> client;
    std::unique_ptr<kvs::Database> db;
    std::string token;
    std::int64_t demo = 0, home = 0, forge = 0, rival = 0, rivalAccount = 0;
    std::string rivalAt[3];

    DemoUniverse()
    {
        options.dbPath = kvtest::makeTempDir("kvs-bench-universe") + "/demo.sqlite";
        options.clock = clock;
        server = std::make_unique<kvs::DemoServer>(options);
        // On this return client and db stay null and token stays empty: ready() answers false, and
        // neither the queries nor the requests may be used.
        if (!server->start()) return;
        client = std::make_unique<httplib::Client>(server->baseUrl());
        // Settling many events may take long; the figures are the answer, so wait for them.
        client->set_read_timeout(600);
        // Opened after the start has succeeded, since the queries below need tables and seeded
        // rows that nothing here creates.
        db = kvs::Database::connect(options.dbPath);
        auto login =
            client->Get("/api/andromeda/?method=auth_login&game_id=andromeda&world_id=1&user=" + options.demoUser +
                        "&pass=" + options.demoPassword);
        if (!login || !db) return;
        token = nlohmann::json::parse(login->body, nullptr, false).value("token", "");
        demo = number("SELECT id FROM accounts WHERE universe_key = 'andromeda' AND world = 1 AND name = '" +
                      options.demoUser + "'");
        home = number("SELECT id FROM planets WHERE name = 'Homeworld' AND account_id = " + std::to_string(demo));
        forge = number("SELECT id FROM planets WHERE name = 'Forge Reach' AND account_id = " + std::to_string(demo));
        rivalAccount =
            number("SELECT id FROM accounts WHERE universe_key = 'andromeda' AND world = 1 AND name = 'Juno Hale'");
        rival = number("SELECT id FROM planets WHERE account_id = " + std::to_string(rivalAccount));
        // Reads galaxy, system and position in this order, which send() passes on as c1, c2 and
        // c3.
        for (int k = 0; k < 3; ++k) {
            const char* column[] = {"galaxy", "system", "position"};
            rivalAt[k] = std::to_string(
                number(std::string("SELECT ") + column[k] + " FROM planets WHERE id = " + std::to_string(rival)));
        }
        // Probes and gas for every order a benchmark sends.
        run("UPDATE planet_ships SET count = 1000000 WHERE planet_id = " + std::to_string(home) + " AND ship_id = 12");
        run("UPDATE planets SET gas = 1e12 WHERE id = " + std::to_string(home));
    }
    // A zero id means that number() found no such row. home and forge are looked up with demo, and
    // rival with rivalAccount.
    bool ready() const { return !token.empty() && home && forge && rival; }

    // First column of the first row. A statement that does not prepare and a query without rows
    // both give 0, so a stored 0 looks the same as nothing found.
    std::int64_t number(const std::string& sql)
    {
        auto query = db->prepare(sql);
        if (!query || query->step() != kvs::Statement::StepResult::Row) return 0;
        return query->columnInt(0);
    }
    bool run(const std::string& sql)
    {
        auto statement = db->prepare(sql);
        return statement && statement->run();
    }
    // "WITH RECURSIVE k(i) AS (...)": the numbers 0 .. n - 1, for inserting n rows in one statement.
    static std::string numbers(std::int64_t n)
    {
        // With n = 3 the seed row 0 leads to 1 and 2, then 2 + 1 < 3 fails and the recursion ends.
        // With n = 0 the seed's WHERE leaves k empty, so the insert adds no rows. The trailing
        // space lets the caller's INSERT follow directly.
        return "WITH RECURSIVE k(i) AS (SELECT 0 WHERE " + std::to_string(n) + " > 0 UNION ALL SELECT i + 1 FROM k " +
               "WHERE i + 1 < " + std::to_string(n) + ") ";
    }

    // No fleets of players; then n transports of one Cargo Ship from the homeworld to Forge Reach,
    // arrived one second apart by now.
    bool dueFleets(std::int64_t n)
    {
        std::string now = std::to_string(clock->now());
        std::string h = std::to_string(home);
        // With n = 10 the arrivals run from now - 10 to now - 1, so all are due while the returns
        // still lie 20000 ahead. The delete must come first: the last insert gives a ship to every
        // fleet that has an account, which is then exactly the new ones.
        return run("DELETE FROM fleets WHERE account_id IS NOT NULL") &&
               run(numbers(n) +
                   "INSERT INTO fleets (account_id, universe_key, world, mission, planet_id, from_galaxy, from_system, "
                   "from_position, to_galaxy, to_system, to_position, target_planet_id, speed, metal, crystal, gas, "
                   "depart_at, arrive_at, return_at, state) SELECT " +
                   std::to_string(demo) + ", 'andromeda', 1, 'transport', " + h +
                   ", 1, 1, 1, p.galaxy, p.system, p.position, p.id, 10, 10, 0, 0, " + now + " - 20000 - " +
                   std::to_string(n) + ", " + now + " - " + std::to_string(n) + " + i, " + now +
                   " + 20000, 'outbound' FROM k, planets p WHERE p.id = " + std::to_string(forge)) &&
               run("INSERT INTO fleet_ships (fleet_id, ship_id, count) SELECT id, 1, 1 FROM fleets WHERE account_id IS "
                   "NOT NULL");
    }

    httplib::Result get(const std::string& method, httplib::Params params = {})
    {
        // Params is a multimap, so emplace adds a second entry instead of replacing one; callers
        // must leave out game_id and world_id.
        params.emplace("game_id", "andromeda");
        params.emplace("world_id", "1");
        return client->Get("/api/andromeda/?method=" + method, params, {{"Authorization", "Basic: " + token}});
    }
    httplib::Result post(const std::string& method, httplib::Params form = {})
    {
        form.emplace("game_id", "andromeda");
        form.emplace("world_id", "1");
        return client->Post("/api/andromeda/?method=" + method, {{"Authorization", "Basic: " + token}}, form);
    }
    static bool succeeded(const httplib::Result& reply)
    {
        // Status 200 alone does not count: the body must hold this exact text, without a space
        // after the colon. A request that got no reply is false too.
        return reply && reply->status == 200 && reply->body.find("\"success\":true") != std::string::npos;
    }

    // One espionage probe from the homeworld to the rival's planet.
    bool send()
    {
        // Ship 12 is the one the constructor stocks on home, so repeated runs do not use it up.
        return succeeded(post("Fleets_Send", {{"planet_id", std::to_string(home)},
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
                                              {"flight_minutes", "0"}}));
    }
};

}  // namespace kvbench
