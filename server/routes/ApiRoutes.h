#pragma once

#include <functional>
#include <mutex>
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
    // Runs `job` once, before the first request is answered; requests that come meanwhile wait for
    // it (the server checks the demo player's password there: a start that nobody calls costs
    // nothing). Set before serving.
    void beforeFirstRequest(std::function<void()> job) { firstJob_ = std::move(job); }
    // One request without the HTTP around it.
    Reply answer(std::string_view universeKey, const RequestParams& params, std::string_view authorization,
                 RequestOrigin origin = {});

    // The token of an Authorization value "Basic: <token>", exactly that scheme; otherwise nullopt.
    static std::optional<std::string_view> sessionToken(std::string_view authorization);

  private:
    const UniverseTable& universes_;
    const MethodDispatcher& methods_;
    const Clock& clock_;
    MethodRunner runner_;
    std::function<void()> firstJob_;
    std::once_flag firstJobOnce_;
};

}  // namespace kvs
