/*
 * Lists, starts and collects recycling batches, with the `type` parameter choosing the step.
 * Starting a batch takes scrap from a planet and stores the batch with its yield and both its
 * times already worked out; collecting adds that stored yield to the planet's stock and removes
 * the batch. Planets are read and written through a PlanetLedger, whose entries are changed in
 * memory and take effect only once stored. Checks come before changes, so a refused request leaves
 * planet and batches as they were.
 */
#include "server/methods/RecyclingMethods.h"

#include "server/methods/MethodDispatcher.h"
#include "server/rules/PlanetLedger.h"
#include "server/rules/Recycling.h"
#include "server/rules/VacationMode.h"
#include "server/stores/RecyclingStore.h"

namespace kvs {

namespace {

using json = nlohmann::ordered_json;

Reply table(MethodContext& ctx) {
    auto batches = RecyclingStore(ctx.db).ofAccount(ctx.accountId, ctx.now);
    if (!batches) return Reply::systemError();
    json body = json::array();
    for (const auto& b : *batches) {
        json entry;
        entry["id"] = b.id;
        // Negative exactly when the batch can be collected.
        entry["left_time"] = b.readyAt - ctx.now;
        // Counts down to the drop time that `add` sets, a fixed wait after the batch becomes
        // ready.
        entry["auto_drop_left_time"] = b.dropAt - ctx.now;
        entry["recycle"] = b.scrap;
        entry["metal"] = b.metal;
        entry["crystal"] = b.crystal;
        entry["gas"] = b.gas;
        entry["planet_id"] = b.planetId;
        body.push_back(std::move(entry));
    }
    return Reply::ok(std::move(body));
}

Reply add(MethodContext& ctx) {
    auto resting = VacationMode(ctx.db).on(ctx.accountId, ctx.now);
    if (!resting) return Reply::systemError();
    if (*resting) return VacationMode::refusal(ErrorShape::Form);
    auto planetId = ctx.params.requiredInt("planet_id");
    auto scrap = ctx.params.requiredInt("recycling");
    auto metal = ctx.params.requiredInt("metal");
    auto crystal = ctx.params.requiredInt("crystal");
    auto gas = ctx.params.requiredInt("gas");
    // All five values are read before this test, and the first bad one in this order supplies the
    // message.
    for (const auto* value : {&planetId, &scrap, &metal, &crystal, &gas})
        if (!*value) return ctx.malformed(value->message());
    PlanetLedger ledger(ctx.db, ctx.accountId, ctx.now);
    auto planet = ledger.planet(*planetId);
    if (!planet) return Reply::systemError();
    if (!*planet) return Reply::formError("Not your planet.");
    PlanetLedger::Entry entry = std::move(**planet);
    auto level = entry.planet.levels.find(Recycling::recyclingPlant);
    // A planet with no entry for the plant counts as level 0, and the rules below decide what that
    // level allows.
    int plantLevel = level == entry.planet.levels.end() ? 0 : level->second;
    RecyclingStore batches(ctx.db);
    auto running = batches.countOnPlanet(entry.planet.id, ctx.now);
    if (!running) return Reply::systemError();
    Recycling::Order order{*scrap, *metal, *crystal, *gas};
    // An empty text means the order is accepted. This has to pass before the scrap is subtracted,
    // since the subtraction itself checks nothing.
    if (auto refusal = Recycling::refusal(order, plantLevel, entry.planet.scrap, *running); !refusal.empty())
        return Reply::formError(refusal);
    // The yield is fixed now and kept in the batch, so collecting pays out these amounts without
    // working them out again.
    Recycling::Yield yield = Recycling::yieldOf(order);
    RecyclingStore::Batch batch;
    batch.accountId = ctx.accountId;
    batch.planetId = entry.planet.id;
    batch.scrap = order.scrap;
    batch.metal = yield.metal;
    batch.crystal = yield.crystal;
    batch.gas = yield.gas;
    batch.startAt = ctx.now;
    batch.readyAt = ctx.now + Recycling::seconds(order.scrap, plantLevel);
    batch.dropAt = batch.readyAt + Recycling::waitsSeconds;
    entry.planet.scrap -= static_cast<double>(order.scrap);
    // The planet is written first, and the batch is inserted only if that worked. A failure of
    // either leaves `id` empty, so the one test below covers both.
    auto id = ledger.store(entry) ? batches.insert(batch) : std::nullopt;
    if (!id) return Reply::systemError();
    return Reply::ok({{"success", true}, {"id", *id}});
}

Reply collect(MethodContext& ctx) {
    auto batchId = ctx.params.requiredInt("id");
    if (!batchId) return ctx.malformed(batchId.message());
    RecyclingStore batches(ctx.db);
    auto batch = batches.find(ctx.accountId, *batchId, ctx.now);
    if (!batch) return Reply::systemError();
    if (!*batch) return Reply::formError("Not your batch.");
    auto planetId = ctx.params.requiredInt("planet_id");
    if (!planetId) return ctx.malformed(planetId.message());
    PlanetLedger ledger(ctx.db, ctx.accountId, ctx.now);
    auto named = ledger.planet(*planetId);
    if (!named) return Reply::systemError();
    if (!*named) return Reply::formError("Not your planet.");
    const RecyclingStore::Batch& b = **batch;
    // Ready means strictly past the time: a batch with readyAt 1000 is refused at 1000 and
    // collected at 1001. This matches the list, where left_time is then 0 and -1.
    if (ctx.now <= b.readyAt) return Reply::formError("The batch is not ready yet.");
    // The resources go to the batch's own planet, whichever planet the player is looking at.
    auto home = b.planetId == (*named)->planet.id ? named : ledger.planet(b.planetId);
    if (!home) return Reply::systemError();
    // If the batch's own planet is not found among the caller's, no stock is credited, but the
    // batch is still removed and the call succeeds.
    if (*home) {
        PlanetLedger::Entry& entry = **home;
        entry.stock.metal += static_cast<double>(b.metal);
        entry.stock.crystal += static_cast<double>(b.crystal);
        entry.stock.gas += static_cast<double>(b.gas);
        if (!ledger.store(entry)) return Reply::systemError();
    }
    if (!batches.remove(b.id)) return Reply::systemError();
    return Reply::ok({{"success", true}});
}

}  // namespace

void RecyclingMethods::install(MethodDispatcher& methods) {
    methods.add("Dev_Recycling", {.errors = ErrorShape::Form, .access = Access::Write},
                &RecyclingMethods::recycling);
}

Reply RecyclingMethods::recycling(MethodContext& ctx) {
    // A missing type becomes an empty text, matches no branch and ends as an unknown type.
    std::string type = ctx.params.text("type").value_or("");
    if (type == "getProcessesTable") return table(ctx);
    if (type == "add") return add(ctx);
    if (type == "get") return collect(ctx);
    return Reply::formError("Unknown type.");
}

}  // namespace kvs
