/*
 * Runs the store: it lists packages, sells them and switches on protection or vacation, with the
 * `action` parameter choosing the step. A purchase first checks its parameters, its package and,
 * where one is needed, the planet; then it takes the payment, applies the goods and writes a
 * receipt. That order matters, because the steps after the payment answer a failure only with a
 * system error, while every refusal the player can act on comes before or from the payment.
 * Prices, durations and limits come from PremiumGoods, except for repairs, whose price is stored
 * with the batch.
 */
#include "server/methods/StoreMethods.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <strings.h>

#include "server/core/TimeText.h"
#include "server/methods/MethodDispatcher.h"
#include "server/rules/PlanetLedger.h"
#include "server/rules/PremiumGoods.h"
#include "server/rules/RepairBatches.h"
#include "server/rules/VacationMode.h"
#include "server/stores/MessageStore.h"
#include "server/stores/PlanetStore.h"
#include "server/stores/PremiumStore.h"
#include "server/stores/RepairStore.h"

namespace kvs {

namespace {

using json = nlohmann::ordered_json;
using Goods = PremiumGoods;

// The caller's account; a failure or a vanished account is a system error.
std::optional<PremiumStore::Account> caller(MethodContext& ctx) {
    auto account = PremiumStore(ctx.db).account(ctx.accountId);
    if (!account || !*account) return std::nullopt;
    return **account;
}

// Pays for a purchase: nullopt when paid, else the refusal (or a system error).
std::optional<Reply> pay(MethodContext& ctx, std::int64_t credits, std::int64_t stars = 0) {
    auto paid = PremiumStore(ctx.db).spend(ctx.accountId, credits, stars);
    if (!paid) return Reply::systemError();
    // Callers ask for credits or for stars, never both, so a positive credit price is enough to
    // tell which text fits.
    if (!*paid)
        return Reply::formError(credits > 0 ? StoreMethods::notEnoughCredits : StoreMethods::notEnoughStars);
    return std::nullopt;
}

// The purchase's record and its payment message.
bool receipt(MethodContext& ctx, const char* action, std::int64_t package, std::int64_t credits,
             std::int64_t planetId, const std::string& text) {
    // The message is added only if the record was written. Steps that cost nothing also come
    // through here, with 0 credits, and steps without a planet pass 0 as planet id.
    return PremiumStore(ctx.db).record({ctx.accountId, action, package, credits, planetId}, ctx.now) &&
           MessageStore(ctx.db).add(ctx.accountId,
                                    {StoreMethods::paymentsFolder, "Store purchase", text, text}, ctx.now);
}

// The caller's planet named by `planet_id` as it stands now.
struct PlanetLookup {
    // Exactly one of the two is set. Callers test `refusal` first and may use `entry` only when it
    // is empty.
    std::optional<PlanetLedger::Entry> entry;
    std::optional<Reply> refusal;
};
PlanetLookup ownPlanet(MethodContext& ctx, PlanetLedger& ledger) {
    // Three different outcomes become refusals here: an unreadable id, a failed lookup, and a
    // planet that isn't the caller's.
    auto id = ctx.params.requiredInt("planet_id");
    if (!id) return {std::nullopt, ctx.malformed(id.message())};
    auto found = ledger.planet(*id);
    if (!found) return {std::nullopt, Reply::systemError()};
    if (!*found) return {std::nullopt, Reply::formError("Not your planet.")};
    return {std::move(*found), std::nullopt};
}

// Gives "1 credit", but "0 credits" and "5 credits".
std::string creditsText(std::int64_t n) { return std::to_string(n) + (n == 1 ? " credit" : " credits"); }

Reply showPremiumPackages() {
    json packages = json::array();
    // Each id listed here must be known to Goods::premium, since the pointer is used without a
    // test. A new package shows up in the list only once its id is added here.
    for (int id : {1, 2}) {
        const auto* p = Goods::premium(id);
        packages.push_back({{"id", p->id}, {"days", p->days}, {"credits", p->credits}});
    }
    return Reply::ok({{"packages", packages}});
}

Reply buyPackage(MethodContext& ctx) {
    auto id = ctx.params.requiredInt("packageType");
    if (!id) return ctx.malformed(id.message());
    const auto* package = Goods::premium(*id);
    if (!package) return Reply::formError("Unknown package.");
    auto account = caller(ctx);
    if (!account) return Reply::systemError();
    if (auto refusal = pay(ctx, package->credits)) return *refusal;
    // Buying early loses no time: the days are added to the later of now and the current end. With
    // now at 1000, an end at 5000 is extended from 5000, while an end at 400 has passed and the
    // days count from 1000.
    std::int64_t until = std::max(ctx.now, account->premiumUntil) + package->days * Goods::day;
    if (!PremiumStore(ctx.db).setPremiumUntil(ctx.accountId, until) ||
        !receipt(ctx, "buyPackage", package->id, package->credits, 0,
                 std::to_string(package->days) + " days of premium for " + creditsText(package->credits) +
                     ", until " + TimeText::dateTime(until) + "."))
        return Reply::systemError();
    return Reply::ok({{"success", true}, {"premium_until", TimeText::dateTime(until)}});
}

Reply showOzonePackages() {
    json packages = json::array();
    for (int id : {1, 2, 3}) {
        const auto* p = Goods::ozone(id);
        packages.push_back({{"id", p->id}, {"ozone", p->ozone}, {"credits", p->credits}});
    }
    return Reply::ok({{"packages", packages}});
}

Reply buyOzone(MethodContext& ctx) {
    auto id = ctx.params.requiredInt("packageId");
    if (!id) return ctx.malformed(id.message());
    const auto* package = Goods::ozone(*id);
    if (!package) return Reply::formError("Unknown package.");
    PlanetLedger ledger(ctx.db, ctx.accountId, ctx.now);
    // The planet is looked up before paying, so a wrong planet_id costs nothing.
    PlanetLookup planet = ownPlanet(ctx, ledger);
    if (planet.refusal) return *planet.refusal;
    if (auto refusal = pay(ctx, package->credits)) return *refusal;
    PlanetLedger::Entry& entry = *planet.entry;
    // The stock is capped at Goods::mostOzone. If only 10 more fit and the package holds 50, the
    // stock ends at the cap and the price stays the same.
    entry.stock.ozone = std::min(Goods::mostOzone, entry.stock.ozone + package->ozone);
    if (!ledger.store(entry) || !receipt(ctx, "buyOzone", package->id, package->credits, entry.planet.id,
                                         std::to_string(package->ozone) + " ozone for " + entry.planet.name +
                                             " for " + creditsText(package->credits) + "."))
        return Reply::systemError();
    // The stock is kept with fractions, so it is rounded down and the reply never shows more ozone
    // than there is.
    return Reply::ok(
        {{"success", true}, {"ozone", static_cast<std::int64_t>(std::floor(entry.stock.ozone))}});
}

Reply getProtection(MethodContext& ctx) {
    auto account = caller(ctx);
    if (!account) return Reply::systemError();
    // The rules name the reason and this switch only picks its text. `none` is the one case that
    // goes on to the payment.
    switch (Goods::protectionRefusal(ctx.now, account->vacationUntil, account->protectionUntil,
                                     account->protectionCount, account->protectionMonth)) {
        case Goods::ProtectionRefusal::inVacation:
            return Reply::formError(VacationMode::refusalText);
        case Goods::ProtectionRefusal::protectedNow:
            return Reply::formError(StoreMethods::protectedNow);
        case Goods::ProtectionRefusal::usedThisMonth:
            return Reply::formError(StoreMethods::protectionLimit);
        case Goods::ProtectionRefusal::tooSoon:
            return Reply::formError(StoreMethods::protectionTooSoon);
        case Goods::ProtectionRefusal::none:
            break;
    }
    // The price depends on how many protections the account has had before, and it can be 0.
    // Payment is then skipped, but the receipt is still written.
    std::int64_t price = Goods::protectionPrice(account->protectionCount);
    if (price > 0)
        if (auto refusal = pay(ctx, price)) return *refusal;
    // The receipt below says "72 hours" in fixed words, so that text must change together with
    // Goods::protectionSeconds.
    std::int64_t until = ctx.now + Goods::protectionSeconds;
    // The raised count sets the next price, and the month stored beside it is what later calls
    // compare to see whether this month's use is spent.
    if (!PremiumStore(ctx.db).setProtection(ctx.accountId, until, account->protectionCount + 1,
                                            Goods::month(ctx.now)) ||
        !receipt(ctx, "getProtection", 0, price, 0,
                 "Protection mode for 72 hours for " + creditsText(price) + ", until " +
                     TimeText::dateTime(until) + "."))
        return Reply::systemError();
    // The text carries "success" inside "successfully", which is how this reply meets the rule
    // that an accepted order holds that word.
    return Reply::ok({{"message", "You successfully activated Protection mode."}});
}

Reply getVacation(MethodContext& ctx) {
    auto account = caller(ctx);
    if (!account) return Reply::systemError();
    // A vacation ending exactly now counts as over, so a new one may start in that same second.
    if (account->vacationUntil > ctx.now) return Reply::formError(VacationMode::refusalText);
    // As with protection, the "7 days" in the receipt and in the reply are fixed words that must
    // match Goods::vacationSeconds.
    std::int64_t until = ctx.now + Goods::vacationSeconds;
    if (!VacationMode(ctx.db).start(ctx.accountId, ctx.now, until) ||
        !receipt(ctx, "getVacation", 0, 0, 0,
                 "Vacation mode for 7 days, until " + TimeText::dateTime(until) + "."))
        return Reply::systemError();
    return Reply::ok({{"success", true}, {"message", "Vacation mode activated for 7 days."}});
}

Reply showProtection(MethodContext& ctx) {
    auto account = caller(ctx);
    if (!account) return Reply::systemError();
    // The count is tested too, so that an account that has never used protection is not reported
    // as used on the strength of its stored month alone.
    bool usedThisMonth = account->protectionCount > 0 && account->protectionMonth == Goods::month(ctx.now);
    return Reply::ok(
        {{"price", Goods::protectionPrice(account->protectionCount)},
         {"used", usedThisMonth ? 1 : 0},
         {"until", account->protectionUntil > 0 ? TimeText::dateTime(account->protectionUntil) : ""}});
}

Reply showResourcePackages() {
    // There is a single resource package, yet it is sent inside an array, so the reply has the
    // same form as the other package lists.
    const auto* p = Goods::resources(1);
    json package = {{"id", p->id},       {"credits", p->credits}, {"stars", p->stars},
                    {"metal", p->metal}, {"crystal", p->crystal}, {"gas", p->gas}};
    return Reply::ok({{"packages", json::array({package})}});
}

Reply buyResources(MethodContext& ctx) {
    auto id = ctx.params.requiredInt("packageId");
    if (!id) return ctx.malformed(id.message());
    const auto* package = Goods::resources(*id);
    if (!package) return Reply::formError("Unknown package.");
    std::string currency = ctx.params.text("currencyType").value_or("");
    // Only these two exact words pass. A missing currency becomes an empty text and is refused
    // here, which lets the code below treat everything but credits as stars.
    if (currency != "credits" && currency != "stars") return Reply::formError("Unknown currency.");
    PlanetLedger ledger(ctx.db, ctx.accountId, ctx.now);
    PlanetLookup planet = ownPlanet(ctx, ledger);
    if (planet.refusal) return *planet.refusal;
    bool inCredits = currency == "credits";
    // For stars the credit price is passed as 0, which also makes `pay` choose the stars text when
    // it refuses.
    if (auto refusal = inCredits ? pay(ctx, package->credits) : pay(ctx, 0, package->stars)) return *refusal;
    PlanetLedger::Entry& entry = *planet.entry;
    entry.stock.metal += static_cast<double>(package->metal);
    entry.stock.crystal += static_cast<double>(package->crystal);
    entry.stock.gas += static_cast<double>(package->gas);
    std::string price = inCredits ? creditsText(package->credits) : std::to_string(package->stars) + " stars";
    // The record's price is in credits, so a purchase in stars is recorded with 0 and its price in
    // stars appears only in the message text.
    if (!ledger.store(entry) ||
        !receipt(ctx, "buyResources", package->id, inCredits ? package->credits : 0, entry.planet.id,
                 "A resource package for " + entry.planet.name + " for " + price + "."))
        return Reply::systemError();
    return Reply::ok({{"success", true}});
}

Reply showRepairBatches(MethodContext& ctx) {
    auto planetId = ctx.params.requiredInt("planet_id");
    if (!planetId) return ctx.malformed(planetId.message());
    // Only ownership matters for this list, so the planet is not loaded through the ledger as it
    // is for purchases.
    auto owned = PlanetStore(ctx.db).owns(ctx.accountId, *planetId);
    if (!owned) return Reply::systemError();
    if (!*owned) return Reply::formError("Not your planet.");
    auto batches = RepairStore(ctx.db).ofPlanet(ctx.accountId, *planetId, ctx.now);
    if (!batches) return Reply::systemError();
    json list = json::array();
    for (const auto& batch : *batches)
        list.push_back({{"id", batch.id},
                        {"units_name", RepairBatches::unitName(batch.unitKind, batch.unitId)},
                        {"units_pop", batch.count},
                        {"price", {{"credits", batch.credits}}},
                        {"planet_id", batch.planetId}});
    return Reply::ok({{"status", true}, {"list", list}});
}

Reply repairBatches(MethodContext& ctx) {
    // The one answer for a missing id, an unreadable id and a batch not found for the caller. It
    // is an ok reply with status false, not a form error.
    auto gone = Reply::ok({{"status", false}, {"message", StoreMethods::unitsGone}});
    auto id = ctx.params.text("batches");
    // The id is read as optional text because requiredInt would lead to a malformed reply instead
    // of the `gone` answer.
    auto batchId = id ? RequestParams::parseInt(*id) : std::nullopt;
    if (!batchId) return gone;
    RepairStore repairs(ctx.db);
    auto batch = repairs.find(ctx.accountId, *batchId, ctx.now);
    if (!batch) return Reply::systemError();
    if (!*batch) return gone;
    const RepairStore::Batch& b = **batch;
    // Calls the store directly instead of `pay`, whose refusal is a form error; here too little
    // credit has to be told as status false.
    auto paid = PremiumStore(ctx.db).spend(ctx.accountId, b.credits);
    if (!paid) return Reply::systemError();
    if (!*paid) return Reply::ok({{"status", false}, {"message", StoreMethods::notEnoughCredits}});
    PlanetStore planets(ctx.db);
    // Every kind other than ship is returned as defences, so a further kind of unit would need its
    // own branch here.
    bool returned = b.unitKind == RepairStore::ship ? planets.changeShips(b.planetId, b.unitId, b.count)
                                                    : planets.changeDefences(b.planetId, b.unitId, b.count);
    // The units go back before the batch is removed, and a failed step skips the ones after it.
    // `b` refers to the copy loaded above, so its fields can still be used for the receipt after
    // the removal.
    if (!returned || !repairs.remove(b.id) ||
        !receipt(ctx, "repairBatches", b.id, b.credits, b.planetId,
                 std::to_string(b.count) + " " + std::string(RepairBatches::unitName(b.unitKind, b.unitId)) +
                     " repaired for " + creditsText(b.credits) + "."))
        return Reply::systemError();
    return Reply::ok({{"status", true}, {"message", StoreMethods::repaired}});
}

bool sameName(const std::string& a, const std::string& b) {
    // Compares without regard to case. The sizes must match first, or a name would match a longer
    // one that begins with it: "Ann" and "ANN" are equal, "Ann" and "Anna" are not.
    return a.size() == b.size() && strncasecmp(a.c_str(), b.c_str(), a.size()) == 0;
}

Reply buyCredits(MethodContext& ctx) {
    auto product = ctx.params.text("productId");
    auto productId = product ? RequestParams::parseInt(*product) : std::nullopt;
    // A missing, unreadable or unknown product leaves `item` null, and the joint test below
    // refuses it.
    const auto* item = productId ? Goods::creditProduct(*productId) : nullptr;
    auto account = caller(ctx);
    if (!account) return Reply::systemError();
    std::string token = ctx.params.text("purchaseToken").value_or("");
    std::string buyer = ctx.params.text("buyUserName").value_or("");
    // All reasons share one text, so the reply doesn't tell which check failed. An empty token is
    // refused even if the server's own word is empty, so without a configured word no purchase
    // counts. `item` is tested first because the code below uses it.
    if (!item || token.empty() || token != ctx.services.purchaseToken || !sameName(buyer, account->name))
        return Reply::formError(StoreMethods::purchaseNotValid);
    // The receipt records 0 because no credits were spent; the amount gained is only in the text.
    if (!PremiumStore(ctx.db).addCredits(ctx.accountId, item->credits) ||
        !receipt(ctx, "IAP", item->id, 0, 0, creditsText(item->credits) + " bought."))
        return Reply::systemError();
    // The account was read before the credits were added, so the new balance is worked out here:
    // 40 held and 100 bought gives 140.
    return Reply::ok({{"success", true}, {"credits", account->credits + item->credits}});
}

}  // namespace

void StoreMethods::install(MethodDispatcher& methods) {
    methods.add("Dev_Premium", {.errors = ErrorShape::Form, .access = Access::Write}, &StoreMethods::premium);
    methods.add("Dev_IAP", {.errors = ErrorShape::Form, .access = Access::Write}, &StoreMethods::credits);
}

Reply StoreMethods::premium(MethodContext& ctx) {
    // A missing action becomes an empty text and falls through to the refusal at the end.
    std::string action = ctx.params.text("action").value_or("");
    if (action == "showPremiumPackages") return showPremiumPackages();
    if (action == "buyPackage") return buyPackage(ctx);
    if (action == "showOzonePackages") return showOzonePackages();
    if (action == "buyOzone") return buyOzone(ctx);
    if (action == "getProtection") return getProtection(ctx);
    if (action == "getVacation") return getVacation(ctx);
    if (action == "showProtection") return showProtection(ctx);
    if (action == "showResourcePackages") return showResourcePackages();
    if (action == "buyResources") return buyResources(ctx);
    if (action == "showRepairBatches") return showRepairBatches(ctx);
    if (action == "repairBatches") return repairBatches(ctx);
    return Reply::formError("Unknown action.");
}

Reply StoreMethods::credits(MethodContext& ctx) {
    std::string action = ctx.params.text("action").value_or("");
    if (action == "IAP") return buyCredits(ctx);
    // Only reads the balance: nothing is paid and no receipt is written.
    if (action == "credits") {
        auto account = caller(ctx);
        if (!account) return Reply::systemError();
        return Reply::ok({{"credits", account->credits}});
    }
    return Reply::formError("Unknown action.");
}

}  // namespace kvs
