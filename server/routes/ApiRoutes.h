#pragma once

#include <atomic>
#include <optional>
#include <string_view>

#include "server/core/Reply.h"
#include "server/core/RequestParams.h"
#include "server/methods/MethodDispatcher.h"
#include "server/methods/MethodRunner.h"

namespace httplib {
class Server;
}

namespace kvs {

class Clock;
class Connections;
class UniverseTable;

// The game endpoints, "/api/<lower-case key>/?method=<Name>&..." by GET or by POST with a form
// body. Each serves every universe of the table: game_id, when given, names the request's universe
// (or is "mobile" for a method that takes every universe at once); without it, the path's universe
// counts. Checks, in order: the path names a universe, the method exists, game_id (when given)
// names a universe, world_id (when given) names one of its worlds, world_id is given if the method
// needs it; these refusals take the method's error shape. Then the method runs (MethodRunner: the session,
// settlement up to the clock's now and the method's transaction). Requests run in parallel, each on its
// worker's own connection.
class ApiRoutes {
  public:
    ApiRoutes(const UniverseTable& universes, Connections& connections, const MethodDispatcher& methods,
              const Services& services, const Clock& clock);

    void install(httplib::Server& server);
    // While held, requests wait before they are answered (the server holds them while it checks the
    // demo player's password after a start).
    void holdRequests();
    void releaseRequests();
    // One request without the HTTP around it.
    Reply answer(std::string_view universeKey, const RequestParams& params, std::string_view authorization);

    // The token of an Authorization value "Basic: <token>", exactly that scheme; otherwise nullopt.
    static std::optional<std::string_view> sessionToken(std::string_view authorization);

  private:
    const UniverseTable& universes_;
    const MethodDispatcher& methods_;
    const Clock& clock_;
    MethodRunner runner_;
    std::atomic<bool> open_{true};
};

}  // namespace kvs
