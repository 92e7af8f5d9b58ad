#pragma once

#include <mutex>
#include <optional>
#include <string_view>

#include "server/core/Reply.h"
#include "server/core/RequestParams.h"
#include "server/methods/MethodDispatcher.h"
#include "server/stores/SessionStore.h"

namespace httplib {
class Server;
}

namespace kvs {

class Clock;
class Database;
class UniverseTable;

// The game endpoint of every universe, "/api/<lower-case key>/?method=<Name>&..." by GET or by POST
// with a form body. Checks, in order: the universe, game_id (when given) names it (or is "mobile"
// for a method that takes every universe at once), world_id (when given) names one of its worlds,
// the method exists, world_id is given if the method needs it, the session if the method needs one;
// these refusals take the method's error shape. Then, for a method with a session, the caller's
// world and account are settled up to the clock's now (Settlement), and the method's handler runs.
// One request at a time touches the database, so handlers may read, decide and write without
// racing another request.
class ApiRoutes {
  public:
    ApiRoutes(const UniverseTable& universes, Database& db, const MethodDispatcher& methods,
              const Clock& clock);

    void install(httplib::Server& server);
    // One request without the HTTP around it.
    Reply answer(std::string_view universeKey, const RequestParams& params, std::string_view authorization);

    // The token of an Authorization value "Basic: <token>", exactly that scheme; otherwise nullopt.
    static std::optional<std::string_view> sessionToken(std::string_view authorization);

  private:
    const UniverseTable& universes_;
    Database& db_;
    const MethodDispatcher& methods_;
    const Clock& clock_;
    SessionStore sessions_;
    std::mutex mutex_;
};

}  // namespace kvs
