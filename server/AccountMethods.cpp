/*
 * Registers accounts, logs them in and serves an account's race, resource points and capsules.
 * install() ties method names to the handlers; a handler checks its parameters first, then works
 * on ctx.db and answers with a Reply. Registration and login let the database lock go while they
 * hash, so registration tests the name a second time before createAccount writes. The other
 * handlers rely on ctx.accountId, taken from the session. Database failures travel up as nullopt
 * or false and end as Reply::systemError().
 */
#include "server/AccountMethods.h"

#include <mutex>
#include <optional>
#include <string>

#include <sqlite3.h>

#include "server/CapsuleStore.h"
#include "server/Database.h"
#include "server/MethodDispatcher.h"
#include "server/PasswordHash.h"
#include "server/PlanetStore.h"
#include "server/RegistrationRules.h"
#include "server/SessionStore.h"
#include "server/Transaction.h"
#include "server/UniverseTable.h"

namespace kvs {

namespace {

using Step = Statement::StepResult;

// What login needs of an account row: id, hash and rival mark for the check, the other fields for
// the reply.
struct StoredLogin {
    std::int64_t id = 0;
    std::string name;
    std::string passwordHash;
    std::int64_t credits = 0;
    std::int64_t stars = 0;
    std::int64_t race = 0;
    bool rival = false;
};

// A login for an unknown name checks the password against this hash, so the answer takes as long as
// for a known name and the timing does not tell which names exist.
const std::string& decoyHash() {
    // Verification runs without the database lock, so several logins may get here at once;
    // call_once lets one of them make the hash while the others wait for it.
    static std::once_flag once;
    static std::string hash;
    std::call_once(once, [] { hash = PasswordHash::hash("decoy password of no account").value_or(""); });
    return hash;
}

// Nullopt for a database failure; a StoredLogin with id 0 when no account has that name.
std::optional<StoredLogin> findLogin(MethodContext& ctx, const std::string& user) {
    auto query = ctx.db.cached(
        "SELECT id, name, password_hash, credits, stars, race, is_rival FROM accounts "
        "WHERE universe_key = ? AND world = ? AND name = ?");
    if (!query) return std::nullopt;
    query->bind(1, ctx.universe.key).bind(2, ctx.world).bind(3, user);
    Step step = query->step();
    if (step == Step::Error) return std::nullopt;
    StoredLogin login;
    if (step == Step::Row) {
        // The fields follow the order of the SELECT list, so a change to one needs the same change
        // to the other.
        login = {query->columnInt(0), query->columnText(1), query->columnText(2),    query->columnInt(3),
                 query->columnInt(4), query->columnInt(5),  query->columnInt(6) != 0};
    }
    return login;
}

// Whether an account of the request's world already has the name, without regard to case.
std::optional<bool> nameTaken(MethodContext& ctx, const std::string& user) {
    auto query = ctx.db.cached("SELECT 1 FROM accounts WHERE universe_key = ? AND world = ? AND name = ?");
    if (!query) return std::nullopt;
    query->bind(1, ctx.universe.key).bind(2, ctx.world).bind(3, user);
    Step step = query->step();
    // A failed lookup must stay apart from a free name, or a database error would let the
    // registration go on.
    if (step == Step::Error) return std::nullopt;
    return step == Step::Row;
}

constexpr const char* welcomeSubject = "Welcome to Karvost";
constexpr const char* welcomeText =
    "Your homeworld is ready, commander. Build up its mines, keep an eye on its ozone and choose your race.";

// Input of createAccount, filled after RegistrationRules has accepted the request. It carries the
// hash; the plain password goes no further than registration().
struct NewAccount {
    std::string user;
    std::string email;
    std::string passwordHash;
};

// The account, its home planet and its welcome message, all or nothing.
bool createAccount(MethodContext& ctx, const NewAccount& account) {
    // Each early return below leaves before commit(), so no account is kept without its planet and
    // message.
    Transaction transaction(ctx.db.handle());
    if (!transaction.active()) return false;
    // Race is written as 0, the mark race() looks for before it lets the player choose.
    auto insert = ctx.db.cached(
        "INSERT INTO accounts (universe_key, world, name, password_hash, email, race, credits, stars, "
        "created) "
        "VALUES (?, ?, ?, ?, ?, 0, ?, 0, ?)");
    if (!insert) return false;
    insert->bind(1, ctx.universe.key).bind(2, ctx.world).bind(3, account.user).bind(4, account.passwordHash);
    insert->bind(5, account.email).bind(6, AccountMethods::newAccountCredits).bind(7, ctx.now);
    if (!insert->run()) return false;
    // Read before createHome and the message insert, because another insert on this connection
    // would replace the rowid.
    std::int64_t accountId = sqlite3_last_insert_rowid(ctx.db.handle());
    if (!PlanetStore(ctx.db).createHome(accountId, ctx.universe.key, ctx.world, ctx.now)) return false;
    auto welcome = ctx.db.cached(
        "INSERT INTO messages (account_id, folder, created, is_new, subject, text, full_text) "
        "VALUES (?, ?, ?, 1, ?, ?, ?)");
    if (!welcome) return false;
    welcome->bind(1, accountId).bind(2, AccountMethods::welcomeFolder).bind(3, ctx.now);
    if (!welcome->bind(4, welcomeSubject).bind(5, welcomeText).bind(6, welcomeText).run()) return false;
    return transaction.commit();
}

}  // namespace

// A handler that uses ctx.accountId must keep its session rule: ApiRoutes leaves the id at 0 for a
// method installed with session = false.
void AccountMethods::install(MethodDispatcher& methods) {
    // Sent before any login, with whatever token the client holds: no session is needed.
    methods.add("Auth_Register", {.session = false, .errors = ErrorShape::Register},
                &AccountMethods::registration);
    methods.add("auth_login", {.session = false, .errors = ErrorShape::Login}, &AccountMethods::login);
    methods.add("Player_Race_Set", {}, &AccountMethods::race);
    methods.add("Dev_Player", {.errors = ErrorShape::Form}, &AccountMethods::player);
    methods.add("Premium_Capsules_Fetch", {}, &AccountMethods::capsules);
}

// Runs the cheap tests first (parameters, universe, RegistrationRules, then the name), so a
// request refused by them costs no hashing. The reply holds no token; the player logs in
// afterwards through login().
Reply AccountMethods::registration(MethodContext& ctx) {
    auto user = ctx.params.requiredText("user");
    if (!user) return ctx.malformed(user.message());
    auto pass = ctx.params.requiredText("pass");
    if (!pass) return ctx.malformed(pass.message());
    auto email = ctx.params.requiredText("email");
    if (!email) return ctx.malformed(email.message());
    auto terms = ctx.params.requiredText("terms");
    if (!terms) return ctx.malformed(terms.message());
    // "server" repeats the universe key, like game_id.
    if (auto server = ctx.params.text("server");
        server && UniverseTable::lowerCase(*server) != UniverseTable::lowerCase(ctx.universe.key)) {
        // Reached only when server was sent and differs by more than letter case; a request
        // without it goes on.
        return ctx.malformed("Wrong server " + *server);
    }
    if (auto refusal = RegistrationRules::refusal({*user, *pass, *email, *terms}))
        return Reply::registerFailure(*refusal);
    auto taken = nameTaken(ctx, *user);
    if (!taken) return Reply::systemError();
    if (*taken) return Reply::registerFailure(RegistrationRules::nameTaken);

    // Argon2id takes tens of milliseconds: other requests use the database meanwhile.
    auto hash = ctx.unlocked([&] { return PasswordHash::hash(*pass); });
    if (!hash) return Reply::systemError();
    // Another registration may have taken the name while the lock was let go.
    taken = nameTaken(ctx, *user);
    if (!taken) return Reply::systemError();
    if (*taken) return Reply::registerFailure(RegistrationRules::nameTaken);
    // The lock is held again from the second name test to this write, so no other request can take
    // the name in between.
    if (!createAccount(ctx, {*user, *email, *hash})) return Reply::systemError();

    nlohmann::ordered_json body;
    body["error"] = false;
    body["message"] = "Registration complete";
    body["result"] = true;
    return Reply::ok(std::move(body));
}

// Looks the name up in the request's world, verifies the password with the lock released, then
// opens a session and stamps last_active. Accounts belong to one world, so the same name in
// another world is a different login.
Reply AccountMethods::login(MethodContext& ctx) {
    auto user = ctx.params.requiredText("user");
    if (!user) return ctx.malformed(user.message());
    auto pass = ctx.params.requiredText("pass");
    if (!pass) return ctx.malformed(pass.message());
    auto stored = findLogin(ctx, *user);
    if (!stored) return Reply::systemError();

    // Argon2id takes tens of milliseconds: other requests use the database meanwhile.
    bool verified = ctx.unlocked([&] {
        if (stored->id == 0) {
            // The result is dropped on purpose: only the time spent counts, and the login fails
            // either way.
            PasswordHash::verify(decoyHash(), *pass);
            return false;
        }
        // Rival commanders have no password; their stored text is no hash and never verifies.
        return PasswordHash::verify(stored->passwordHash, *pass) && !stored->rival;
    });
    // Unknown name, wrong password and rival account share this one answer, so its text does not
    // tell them apart.
    if (!verified) return Reply::loginFailure(wrongLogin);

    auto token = SessionStore(ctx.db).create(stored->id, ctx.now);
    if (!token) return Reply::systemError();
    auto active = ctx.db.cached("UPDATE accounts SET last_active = ? WHERE id = ?");
    if (!active || !active->bind(1, ctx.now).bind(2, stored->id).run()) return Reply::systemError();

    nlohmann::ordered_json player;
    // The stored spelling goes back, which may differ in case from what the client typed.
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

// Sets the race once per account. The WHERE clause, not a separate read, decides whether the
// choice is still open, so test and write are one step.
Reply AccountMethods::race(MethodContext& ctx) {
    auto race = ctx.params.requiredInt("race_id");
    if (!race) return ctx.malformed(race.message());
    // 0 is refused along with the rest, since it marks a race not yet chosen.
    if (*race < 1 || *race > 3) return Reply::failure("Not a valid race.");
    // Only a race still unchosen (0) is replaced, so a second choice changes nothing.
    auto update = ctx.db.cached("UPDATE accounts SET race = ? WHERE id = ? AND race = 0");
    if (!update || !update->bind(1, *race).bind(2, ctx.accountId).run()) return Reply::systemError();
    // An UPDATE that matches no row still succeeds, so the change count shows the outcome: 1 for a
    // first choice, 0 for a second.
    if (sqlite3_changes(ctx.db.handle()) == 0) return Reply::failure("Your race is already chosen.");
    nlohmann::ordered_json body;
    body["success"] = true;
    return Reply::ok(std::move(body));
}

Reply AccountMethods::player(MethodContext& ctx) {
    auto action = ctx.params.requiredText("action");
    if (!action) return ctx.malformed(action.message());
    if (*action != "playerInfo") return Reply::formError("Unknown action.");
    // player_id may be left out; when sent it must be the session's own account, so account 7 may
    // ask for 7 but gets an error for 8.
    if (ctx.params.has("player_id")) {
        auto named = ctx.params.requiredInt("player_id");
        if (!named) return ctx.malformed(named.message());
        if (*named != ctx.accountId) return Reply::formError("You can only read your own account.");
    }
    auto query = ctx.db.cached("SELECT resource_points FROM accounts WHERE id = ?");
    if (!query) return Reply::systemError();
    query->bind(1, ctx.accountId);
    // No row counts as a failure too, because the session named this account and its row is
    // expected.
    if (query->step() != Step::Row) return Reply::systemError();
    nlohmann::ordered_json body;
    body["resource_points"] = query->columnInt(0);
    return Reply::ok(std::move(body));
}

Reply AccountMethods::capsules(MethodContext& ctx) {
    auto counts = CapsuleStore(ctx.db).counts(ctx.accountId);
    if (!counts) return Reply::systemError();
    // The array becomes a JSON array in kind order: counts of 2, 0 and 1 are sent as [2,0,1].
    return Reply::ok(nlohmann::ordered_json(*counts));
}

}  // namespace kvs
