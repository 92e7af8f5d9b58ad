#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "server/core/Reply.h"
#include "server/methods/MethodContext.h"

namespace kvs {

// How a method uses the database; the runner opens the transaction (MethodRunner).
enum class Access {
    // Reads only: runs in a read transaction, in parallel with other requests. When the caller's
    // settlement finds something due, the request takes the write path instead.
    Read,
    // Changes the game: runs, settlement included, in one write transaction, all or nothing; a reply
    // with an HTTP status of 500 or more undoes it.
    Write,
    // Opens its own transactions (ctx.db), for work that must not hold one, such as hashing a
    // password. Only for methods without a session: nothing is settled for them.
    OwnTransactions,
};

// What the endpoint checks before a method's handler runs, and how the handler uses the database.
struct MethodRules {
    // The "Authorization: Basic: <token>" header must name a session of this universe and world.
    bool session = true;
    // world_id must be present (it is always checked when present).
    bool world = true;
    // The shape of the endpoint's own refusals (wrong game_id, unknown world) for this method.
    ErrorShape errors = ErrorShape::Order;
    // game_id may also be "mobile", the client's word for every universe at once, instead of a key.
    bool mobileGameId = false;
    Access access = Access::Read;
    // An order of the game (building, research, ships, fleets): refused with "You are currently in
    // vacation mode" while the caller is in vacation mode (rule book 8.1), before the handler runs.
    bool order = false;
};

using MethodHandler = std::function<Reply(MethodContext&)>;

// The game methods of a universe endpoint, by their exact ?method= name. One line adds a method:
//     methods.add("Player_Planets_Fetch", {}, &PlanetMethods::planets);
//     methods.add("Player_Race_Set", {.access = Access::Write}, &AccountMethods::race);
//     methods.add("auth_login", {.session = false, .access = Access::OwnTransactions},
//     &AccountMethods::login);
// Add methods before the server starts: requests read the table from several threads.
class MethodDispatcher {
  public:
    struct Method {
        MethodRules rules;
        MethodHandler handler;
    };

    // A second add with the same name replaces the first. Throws std::logic_error for rules that
    // cannot go together (a session with Access::OwnTransactions).
    void add(std::string name, MethodRules rules, MethodHandler handler);
    const Method* find(std::string_view name) const;
    // Runs the handler; an exception becomes a logged HTTP 500 system error.
    static Reply call(std::string_view name, const Method& method, MethodContext& context);

  private:
    std::map<std::string, Method, std::less<>> methods_;
};

}  // namespace kvs
