#include "server/methods/AccountMethods.h"

#include <optional>
#include <string>

#include "server/core/PasswordGate.h"
#include "server/core/UniverseTable.h"
#include "server/db/Database.h"
#include "server/db/Transaction.h"
#include "server/methods/MethodDispatcher.h"
#include "server/rules/ExpiredRows.h"
#include "server/rules/PlanetFounding.h"
#include "server/rules/RegistrationRules.h"
#include "server/rules/SessionLife.h"
#include "server/stores/AccountStore.h"
#include "server/stores/CapsuleStore.h"
#include "server/stores/MessageStore.h"
#include "server/stores/PlanetStore.h"
#include "server/stores/SessionStore.h"

namespace kvs {

namespace {

constexpr const char* welcomeSubject = "Welcome to Karvost";
constexpr const char* welcomeText =
    "Your homeworld is ready, commander. Build up its mines, keep an eye on its ozone and choose your race.";

struct NewAccount {
    std::string user;
    std::string email;
    std::string passwordHash;
};

// Whether an account of the request's world already has the name, in a transaction of its own.
std::optional<bool> nameTaken(MethodContext& ctx, const std::string& user) {
    Transaction read(ctx.db, Transaction::Kind::Read);
    if (!read.active()) return std::nullopt;
    return AccountStore(ctx.db).nameTaken(ctx.universe.key, ctx.world, user);
}

// The account, its home planet and its welcome message, all or nothing. False (logged) on a
// database failure; `taken` tells a name that another registration took meanwhile.
bool createAccount(MethodContext& ctx, const NewAccount& account, bool& taken) {
    Transaction transaction(ctx.db, Transaction::Kind::Write);
    if (!transaction.active()) return false;
    auto already = AccountStore(ctx.db).nameTaken(ctx.universe.key, ctx.world, account.user);
    if (!already) return false;
    taken = *already;
    if (taken) return true;
    AccountStore::NewAccount row;
    row.universeKey = ctx.universe.key;
    row.world = ctx.world;
    row.name = account.user;
    row.passwordHash = account.passwordHash;
    row.email = account.email;
    row.credits = AccountMethods::newAccountCredits;
    auto accountId = AccountStore(ctx.db).insert(row, ctx.now);
    if (!accountId) return false;
    PlanetStore planets(ctx.db);
    if (!PlanetFounding(planets).createHome(*accountId, ctx.universe.key, ctx.world, ctx.now)) return false;
    MessageStore::Message welcome{AccountMethods::welcomeFolder, welcomeSubject, welcomeText, welcomeText};
    if (!MessageStore(ctx.db).add(*accountId, welcome, ctx.now)) return false;
    return transaction.commit();
}

}  // namespace

void AccountMethods::install(MethodDispatcher& methods) {
    // Sent before any login, with whatever token the client holds: no session is needed.
    // Both hash a password, which must not hold a transaction: they open their own around it.
    methods.add("Auth_Register",
                {.session = false, .errors = ErrorShape::Register, .access = Access::OwnTransactions},
                &AccountMethods::registration);
    methods.add("auth_login",
                {.session = false, .errors = ErrorShape::Login, .access = Access::OwnTransactions},
                &AccountMethods::login);
    methods.add("Player_Race_Set", {.access = Access::Write}, &AccountMethods::race);
    methods.add("Dev_Player", {.errors = ErrorShape::Form}, &AccountMethods::player);
    methods.add("Premium_Capsules_Fetch", {}, &AccountMethods::capsules);
}

Reply AccountMethods::registration(MethodContext& ctx) {
    auto user = ctx.params.requiredText("user");
    if (!user) return ctx.malformed(user.message());
    auto pass = ctx.params.requiredText("pass");
    if (!pass) return ctx.malformed(pass.message());
    auto email = ctx.params.requiredText("email");
    if (!email) return ctx.malformed(email.message());
    auto terms = ctx.params.requiredText("terms");
    if (!terms) return ctx.malformed(terms.message());
    // "server" repeats the universe key of game_id.
    if (auto server = ctx.params.text("server");
        server && UniverseTable::lowerCase(*server) != UniverseTable::lowerCase(ctx.universe.key)) {
        return ctx.malformed("Wrong server " + *server);
    }
    if (auto refusal = RegistrationRules::refusal({*user, *pass, *email, *terms}))
        return Reply::registerFailure(*refusal);
    auto taken = nameTaken(ctx, *user);
    if (!taken) return Reply::systemError();
    if (*taken) return Reply::registerFailure(RegistrationRules::nameTaken);

    // Argon2id takes tens of milliseconds, outside any transaction: other requests go on meanwhile.
    bool busy = false;
    auto hash = ctx.services.passwords.hash(*pass, busy);
    if (busy) return Reply::busy(ctx.errors);
    if (!hash) return Reply::systemError();
    bool takenMeanwhile = false;
    if (!createAccount(ctx, {*user, *email, *hash}, takenMeanwhile)) return Reply::systemError();
    if (takenMeanwhile) return Reply::registerFailure(RegistrationRules::nameTaken);

    nlohmann::ordered_json body;
    body["error"] = false;
    body["message"] = "Registration complete";
    body["result"] = true;
    return Reply::ok(std::move(body));
}

Reply AccountMethods::login(MethodContext& ctx) {
    auto user = ctx.params.requiredText("user");
    if (!user) return ctx.malformed(user.message());
    auto pass = ctx.params.requiredText("pass");
    if (!pass) return ctx.malformed(pass.message());
    std::optional<AccountStore::Login> stored;
    {
        Transaction read(ctx.db, Transaction::Kind::Read);
        auto found =
            read.active() ? AccountStore(ctx.db).findLogin(ctx.universe.key, ctx.world, *user) : std::nullopt;
        if (!found) return Reply::systemError();
        stored = std::move(*found);
    }

    // Argon2id takes tens of milliseconds, outside any transaction: other requests go on meanwhile.
    PasswordGate& passwords = ctx.services.passwords;
    // An unknown name is checked against a decoy, so the answer takes as long as for a known name.
    auto verdict = stored ? passwords.verify(stored->passwordHash, *pass) : passwords.verifyDecoy(*pass);
    if (verdict == PasswordGate::Verdict::Busy) return Reply::busy(ctx.errors);
    // Rival commanders have no password; their stored text is no hash and never verifies.
    if (verdict != PasswordGate::Verdict::Match || stored->rival) return Reply::loginFailure(wrongLogin);

    std::optional<std::string> token;
    {
        Transaction write(ctx.db, Transaction::Kind::Write);
        if (!write.active()) return Reply::systemError();
        SessionLife life(ctx.services.sessionIdleSeconds);
        if (!ExpiredRows(ctx.db).sweepIfDue(ctx.services.sweeps, life, ctx.now)) return Reply::systemError();
        token = SessionStore(ctx.db).create(stored->id, ctx.now);
        if (!token || !AccountStore(ctx.db).touchActive(stored->id, ctx.now) || !write.commit())
            return Reply::systemError();
    }

    nlohmann::ordered_json player;
    player["user"] = stored->name;
    player["credits"] = stored->credits;
    player["stars"] = stored->stars;
    player["race_id"] = stored->race;
    nlohmann::ordered_json body;
    body["error"] = false;
    body["token"] = *token;
    body["player"] = std::move(player);
    return Reply::ok(std::move(body));
}

Reply AccountMethods::race(MethodContext& ctx) {
    auto race = ctx.params.requiredInt("race_id");
    if (!race) return ctx.malformed(race.message());
    if (*race < 1 || *race > 3) return Reply::failure("Not a valid race.");
    // Only a race still unchosen (0) is replaced, so a second choice changes nothing.
    auto chosen = AccountStore(ctx.db).chooseRace(ctx.accountId, static_cast<int>(*race));
    if (!chosen) return Reply::systemError();
    if (!*chosen) return Reply::failure("Your race is already chosen.");
    nlohmann::ordered_json body;
    body["success"] = true;
    return Reply::ok(std::move(body));
}

Reply AccountMethods::player(MethodContext& ctx) {
    auto action = ctx.params.requiredText("action");
    if (!action) return ctx.malformed(action.message());
    if (*action != "playerInfo") return Reply::formError("Unknown action.");
    if (ctx.params.has("player_id")) {
        auto named = ctx.params.requiredInt("player_id");
        if (!named) return ctx.malformed(named.message());
        if (*named != ctx.accountId) return Reply::formError("You can only read your own account.");
    }
    auto points = AccountStore(ctx.db).resourcePoints(ctx.accountId);
    if (!points) return Reply::systemError();
    nlohmann::ordered_json body;
    body["resource_points"] = *points;
    return Reply::ok(std::move(body));
}

Reply AccountMethods::capsules(MethodContext& ctx) {
    auto counts = CapsuleStore(ctx.db).counts(ctx.accountId);
    if (!counts) return Reply::systemError();
    return Reply::ok(nlohmann::ordered_json(*counts));
}

}  // namespace kvs
