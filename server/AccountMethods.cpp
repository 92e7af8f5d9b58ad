#include "server/AccountMethods.h"

#include <mutex>
#include <optional>
#include <string>

#include "server/Database.h"
#include "server/MethodDispatcher.h"
#include "server/PasswordHash.h"
#include "server/SessionStore.h"

namespace kvs {

namespace {

using Step = Statement::StepResult;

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
        login = {query->columnInt(0), query->columnText(1), query->columnText(2),    query->columnInt(3),
                 query->columnInt(4), query->columnInt(5),  query->columnInt(6) != 0};
    }
    return login;
}

}  // namespace

void AccountMethods::install(MethodDispatcher& methods) {
    methods.add("auth_login", {.session = false, .errors = ErrorShape::Login}, &AccountMethods::login);
    methods.add("Dev_Player", {.errors = ErrorShape::Form}, &AccountMethods::player);
}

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
            PasswordHash::verify(decoyHash(), *pass);
            return false;
        }
        // Rival commanders have no password; their stored text is no hash and never verifies.
        return PasswordHash::verify(stored->passwordHash, *pass) && !stored->rival;
    });
    if (!verified) return Reply::loginFailure(wrongLogin);

    auto token = SessionStore(ctx.db).create(stored->id, ctx.now);
    if (!token) return Reply::systemError();
    auto active = ctx.db.cached("UPDATE accounts SET last_active = ? WHERE id = ?");
    if (!active || !active->bind(1, ctx.now).bind(2, stored->id).run()) return Reply::systemError();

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

Reply AccountMethods::player(MethodContext& ctx) {
    auto action = ctx.params.requiredText("action");
    if (!action) return ctx.malformed(action.message());
    if (*action != "playerInfo") return Reply::formError("Unknown action.");
    if (ctx.params.has("player_id")) {
        auto named = ctx.params.requiredInt("player_id");
        if (!named) return ctx.malformed(named.message());
        if (*named != ctx.accountId) return Reply::formError("You can only read your own account.");
    }
    auto query = ctx.db.cached("SELECT resource_points FROM accounts WHERE id = ?");
    if (!query) return Reply::systemError();
    query->bind(1, ctx.accountId);
    if (query->step() != Step::Row) return Reply::systemError();
    nlohmann::ordered_json body;
    body["resource_points"] = query->columnInt(0);
    return Reply::ok(std::move(body));
}

}  // namespace kvs
