// How the demo universe's costs grow with the world: each row times one request over HTTP at several
// sizes of what the world holds and prints the time per size and the fitted order (1 is in
// proportion; a request that should not depend on the size at all shows about 0). The server runs
// in this process on a manual clock; the rows are written straight into its database between the
// timed requests. `bench_ServerGrowth [quick]`: quick leaves out the largest sizes.
#include <cstdio>
#include <cstring>
#include <string>

#include <spdlog/spdlog.h>

#include "bench/support/DemoUniverse.h"
#include "bench/support/Growth.h"

namespace {

using kvbench::DemoUniverse;
using kvbench::Growth;

// A call every view makes, authorised, with nothing of its own to do about fleets or objects.
bool homePoll(DemoUniverse& u)
{
    auto reply = u.get("Player_Planets_Fetch");
    return reply && reply->status == 200;
}

std::string far(DemoUniverse& u) { return std::to_string(u.clock->now() + 100000000); }

// n fleets of the rival under way, none of them due for a long time.
bool fleetsUnderWay(DemoUniverse& u, std::int64_t n)
{
    std::string now = std::to_string(u.clock->now());
    return u.run("DELETE FROM fleets") &&
           u.run(DemoUniverse::numbers(n) +
                 "INSERT INTO fleets (account_id, universe_key, world, mission, planet_id, from_galaxy, from_system, "
                 "from_position, to_galaxy, to_system, to_position, speed, depart_at, arrive_at, return_at, state) "
                 "SELECT " +
                 std::to_string(u.rivalAccount) + ", 'andromeda', 1, 'spaceTrip', " + std::to_string(u.rival) +
                 ", 1, 1, 1, 1 + i % 5, 1 + i % 50, 1 + i % 24, 10, " + now + ", " + far(u) + " + i, " + far(u) +
                 " + 2 * i, 'outbound' FROM k");
}

// The seed's objects and n - 75 more asteroids, none of them changing for a long time.
bool galaxyObjects(DemoUniverse& u, std::int64_t n)
{
    std::int64_t more = n - 75;
    return u.run("DELETE FROM galaxy_objects WHERE scrap = 12345") &&
           u.run(DemoUniverse::numbers(more) +
                 "INSERT INTO galaxy_objects (universe_key, world, galaxy, system, position, type, scrap, gas, "
                 "last_change, next_change, leaving_at) SELECT 'andromeda', 1, 1 + i % 5, 1 + (i / 5) % 50, "
                 "13 + i % 4, 'asteroid', 12345, 100, 0, " +
                 far(u) + ", " + far(u) + " FROM k");
}

// n ship orders of one unit on the homeworld, all finished by now.
bool dueProcesses(DemoUniverse& u, std::int64_t n)
{
    std::string start = std::to_string(u.clock->now() - 100000 - n * 100);
    return u.run("DELETE FROM processes") &&
           u.run(DemoUniverse::numbers(n) +
                 "INSERT INTO processes (account_id, planet_id, universe_key, world, kind, item_id, count, "
                 "unit_seconds, start_at, end_at) SELECT " +
                 std::to_string(u.demo) + ", " + std::to_string(u.home) + ", 'andromeda', 1, 'ships', 3, 1, 100, " +
                 start + " + 100 * i, " + start + " + 100 * i + 100 FROM k");
}

// Planets of the rival on the first n positions of the world (where no other planet stands).
bool planetsAtFirst(DemoUniverse& u, std::int64_t n)
{
    std::string now = std::to_string(u.clock->now());
    return u.run(DemoUniverse::numbers(n) +
                 "INSERT OR IGNORE INTO planets (account_id, universe_key, world, galaxy, system, position, name, "
                 "picture, created, settled_at, next_raid_at) SELECT " +
                 std::to_string(u.rivalAccount) +
                 ", 'andromeda', 1, 1 + i / 1200, 1 + (i / 24) % 50, 1 + i % 24, 'Outpost', 1, " + now + ", " + now +
                 ", " + far(u) + " FROM k");
}

}  // namespace

int main(int argc, char** argv)
{
    spdlog::set_level(spdlog::level::err);
    bool quick = argc > 1 && std::strcmp(argv[1], "quick") == 0;
    DemoUniverse u;
    if (!u.ready()) {
        std::printf("the demo universe did not start\n");
        return 1;
    }
    // No raids, no seeded fleets or objects coming due while the rows are timed.
    u.run("UPDATE planets SET next_raid_at = " + far(u));

    Growth settling("Fleets_Send settling n due fleets");
    for (std::int64_t n : {10, 100, 1000, 10000}) {
        if (quick && n > 1000) break;
        settling.measure(
            static_cast<double>(n), n >= 10000 ? 3 : 5, [&] { u.dueFleets(n); }, [&] { return u.send(); });
    }
    u.run("DELETE FROM fleets WHERE account_id IS NOT NULL");

    Growth overFleets("an authorised call vs n fleets in the world");
    for (std::int64_t n : {0, 1000, 10000, 100000}) {
        if (quick && n > 10000) break;
        fleetsUnderWay(u, n);
        overFleets.measure(
            static_cast<double>(n), 51, [] {}, [&] { return homePoll(u); });
    }
    u.run("DELETE FROM fleets");

    Growth overObjects("an authorised call vs n galaxy objects");
    Growth worldList("Galaxy_Fetch of the world's list vs n objects");
    for (std::int64_t n : {75, 7500, 75000}) {
        if (quick && n > 7500) break;
        galaxyObjects(u, n);
        overObjects.measure(
            static_cast<double>(n), 51, [] {}, [&] { return homePoll(u); });
        worldList.measure(
            static_cast<double>(n), n >= 75000 ? 5 : 15, [] {},
            [&] {
                auto reply = u.post("Galaxy_Fetch");
                return reply && reply->status == 200 && reply->body.find("\"objects\"") != std::string::npos;
            });
    }
    u.run("DELETE FROM galaxy_objects WHERE scrap = 12345");

    Growth processes("an authorised call settling n due processes");
    for (std::int64_t n : {5, 50, 500, 5000}) {
        if (quick && n > 500) break;
        processes.measure(
            static_cast<double>(n), n >= 5000 ? 3 : 7, [&] { dueProcesses(u, n); }, [&] { return homePoll(u); });
    }

    Growth search("Search_Fetch without limits vs n planets in the world");
    for (std::int64_t n : {60, 600, 6000}) {
        planetsAtFirst(u, n);
        std::size_t bytes = 0;
        search.measure(
            static_cast<double>(n), 9, [] {},
            [&] {
                auto reply = u.get("Search_Fetch", {{"points_up", "1000000000"}, {"points_down", "0"}});
                bytes = reply ? reply->body.size() : 0;
                return reply && reply->status == 200;
            });
        std::printf("    (%zu bytes)\n", bytes);
    }

    std::printf("\n");
    for (const Growth* g : {&settling, &overFleets, &overObjects, &processes, &worldList, &search}) g->print();
    double none = overFleets.medianAt(0), most = overFleets.points().empty() ? 0 : overFleets.points().back().ms.median;
    if (none > 0)
        std::printf("a call with %g fleets against none: %.2fx (goal <= 2x)\n", overFleets.points().back().n,
                    most / none);
    if (double tenK = settling.medianAt(10000); tenK > 0)
        std::printf("settling 10k due fleets: %.3g ms (goal <= 1000 ms): %s\n", tenK, tenK <= 1000 ? "met" : "missed");
    return 0;
}
