// The demo universe's economy: one building order whose request first settles 50 processes that
// have come due (buildings finished, ships and defences delivered), in the method's write
// transaction, as the method runner does it. Each run is rolled back, so every one settles the same
// 50.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "server/core/ManualClock.h"
#include "server/core/PasswordGate.h"
#include "server/db/Database.h"
#include "server/db/Transaction.h"
#include "server/methods/EconomyMethods.h"
#include "server/methods/MethodContext.h"
#include "server/rules/PlanetFounding.h"
#include "server/rules/Settlement.h"
#include "server/rules/SweepSchedule.h"
#include "server/stores/AccountStore.h"
#include "server/stores/EconomyStore.h"
#include "server/stores/PlanetStore.h"
#include "server/stores/UniverseStore.h"
#include "support/MedianReporter.h"
#include "support/TestPaths.h"

namespace {

// The same object fills the database and later describes the universe to the order, so the keys
// and the world agree.
const kvs::Universe andromeda{"andromeda", "Andromeda", {1}};
// All times are counted from this fixed moment, so the data are the same whenever the benchmark
// runs.
constexpr std::int64_t now = kvs::ManualClock::defaultStart;
constexpr int kDue = 50;

// A failure while it is being filled returns it as far as it got, so the caller must check the
// database and the number of planets.
struct Estate {
    std::unique_ptr<kvs::Database> db;
    std::int64_t account = 0;
    std::vector<std::int64_t> planets;
};

// An account with three planets and 50 processes that ended before `now`: 20 building levels, 15
// ship and 15 defence orders of four units each.
Estate makeEstate()
{
    Estate estate;
    estate.db = kvs::Database::open(kvtest::makeTempDir("kvs-bench-economy") + "/demo.sqlite");
    if (!estate.db) return estate;
    kvs::Database& db = *estate.db;
    kvs::UniverseStore universes(db);
    // The universe and its world are stored before the account that belongs to them.
    universes.save(andromeda.key, andromeda.name, 0);
    universes.addWorld(andromeda.key, 1);
    kvs::AccountStore::NewAccount account;
    account.universeKey = andromeda.key;
    account.world = 1;
    account.name = "Bench";
    account.passwordHash = "!";
    estate.account = kvs::AccountStore(db).insert(account, now - 100000).value_or(0);
    kvs::PlanetStore planets(db);
    kvs::PlanetFounding founding(planets);
    kvs::EconomyStore store(db);
    for (int i = 0; i < 3; ++i) {
        auto planet = founding.createHome(estate.account, andromeda.key, 1, now - 100000);
        if (!planet) return estate;
        estate.planets.push_back(*planet);
        store.setBuilding(*planet, 19, 5);
        // The stock is dated 100,000 seconds back, well before the first process starts at 50,000
        // seconds back, so the whole series falls after it.
        store.setStock(*planet, {50000, 50000, 50000, 100}, now - 100000);
    }
    // Twenty different buildings. Number 12 is left out because it is the one the timed order asks
    // for.
    const int buildings[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14, 15, 16, 17, 19, 20, 21, 23};
    for (int i = 0; i < kDue; ++i) {
        kvs::EconomyStore::Process p;
        p.accountId = estate.account;
        // The processes go round the planets in turn: the first two get 17 each and the third 16.
        p.planetId = estate.planets[i % 3];
        // Starts lie 600 seconds apart and no process lasts longer than 500, so none overlap. The
        // last, i = 49, starts at now - 20600 and ends at now - 20200, so all are due.
        p.startAt = now - 50000 + i * 600;
        if (i < 20) {
            p.kind = "buildings";
            p.itemId = buildings[i];
            p.level = 1;
            p.endAt = p.startAt + 500;
        } else {
            // 20 to 34 are the ships and 35 to 49 the defences.
            p.kind = i < 35 ? "ships" : "defence";
            p.itemId = i < 35 ? 3 : 1;
            p.count = 4;
            // Four units of 100 seconds each make the 400 added below; count, unit time and end
            // have to be changed together.
            p.unitSeconds = 100;
            p.endAt = p.startAt + 400;
        }
        p.metal = 1000;
        p.crystal = 500;
        store.insertProcess(p, andromeda.key, 1);
    }
    return estate;
}

void BM_OrderSettlingFiftyProcesses(benchmark::State& state)
{
    Estate estate = makeEstate();
    if (!estate.db || estate.planets.size() != 3) return state.SkipWithError("no estate");
    kvs::Database& db = *estate.db;
    // The order checks no password here; the gate is made because Services needs one.
    kvs::PasswordGate passwords(1, std::chrono::milliseconds(0));
    kvs::SweepSchedule sweeps;
    const kvs::Services services{passwords, sweeps, 3600};
    // The order goes to the first planet, which also has due processes to settle.
    kvs::RequestParams params(
        kvs::RequestParams::Pairs{{"planet_id", std::to_string(estate.planets[0])}, {"building_id", "12"}});
    const kvs::Settlement::Scope scope{andromeda.key, 1, estate.account, now};
    std::string reply;
    for (auto _ : state) {
        {
            // Opening the transaction is part of the measured time, as are the settlement and the
            // order; the rollback is not.
            kvs::Transaction transaction(db, kvs::Transaction::Kind::Write);
            if (!kvs::Settlement(db).settle(scope)) return state.SkipWithError("settlement failed");
            // The context uses the same account, world and moment as the settlement, so the order
            // sees the state that was just settled.
            kvs::MethodContext ctx{andromeda, 1, params, db, estate.account, now, kvs::ErrorShape::Order, services};
            reply = kvs::EconomyMethods::construct(ctx).text();
            // Paused before the check, so that neither the extra query nor the rollback counts.
            state.PauseTiming();
            auto during = kvs::EconomyStore(db).processes(estate.account);
            // One process may remain: the order that was just placed. A second would have to be
            // one of the 50.
            if (!during || during->size() > 1) return state.SkipWithError("the due processes were not settled");
            // Puts the 50 processes back for the next iteration. The timer resumes after the
            // block, so the end of the transaction object is not counted either.
            transaction.rollback();
        }
        state.ResumeTiming();
    }
    // Checks the rollback itself: a run that had been kept would leave fewer than 50 processes,
    // and later iterations would have had nothing to settle.
    auto left = kvs::EconomyStore(db).processes(estate.account);
    if (!left || left->size() != kDue) state.SkipWithError("the runs were not rolled back");
    // Either word shows that the order got as far as a reply. Only the last reply is looked at,
    // since all runs start from the same state.
    if (reply.find("\"message\"") == std::string::npos && reply.find("success") == std::string::npos)
        state.SkipWithError(("no order reply: " + reply).c_str());
}
BENCHMARK(BM_OrderSettlingFiftyProcesses)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->Apply([](auto* b) { kvbench::withSpread(b); }) -> ReportAggregatesOnly(true);

}  // namespace

// The name must match the registered function for its spread to be found. The 2 ms goal is only
// printed beside the result and does not affect the exit code.
int main(int argc, char** argv)
{
    auto spreads = kvbench::runAndKeepSpreads(&argc, argv);
    kvbench::printAgainstGoal(spreads, "BM_OrderSettlingFiftyProcesses", "an order settling 50 due processes", 2, "ms");
    return 0;
}
