/*
 * Turns GET and POST requests under /api/ into method calls on a universe. The handler set up by
 * install() passes path, parameters and Authorization header to answer(), which settles universe,
 * world and method, then under the mutex finds the session's account and calls the method.
 * Refusals come back as Reply values; standard exceptions are caught in the handler.
 */
#include "server/ApiRoutes.h"

#include <climits>
#include <string>

#include <httplib.h>
#include <spdlog/spdlog.h>

#include "server/UniverseTable.h"

namespace kvs {

namespace {

// The colon and the space belong to the prefix: "Basic: abc" yields abc, while "Basic abc" yields
// no token.
constexpr std::string_view sessionScheme = "Basic: ";

}  // namespace

ApiRoutes::ApiRoutes(const UniverseTable& universes, Database& db, const MethodDispatcher& methods)
    : universes_(universes), db_(db), methods_(methods), sessions_(db) {}

void ApiRoutes::install(httplib::Server& server) {
    auto handler = [this](const httplib::Request& request, httplib::Response& response) {
        try {
            RequestParams params(request.params);
            answer(request.matches[1].str(), params, request.get_header_value("Authorization"))
                .writeTo(response);
        } catch (const std::exception& error) {
            spdlog::error("demo universe: request {} failed: {}", request.path, error.what());
            Reply::systemError().writeTo(response);
        }
    };
    server.Get(R"(/api/([^/]+)/?)", handler);
    server.Post(R"(/api/([^/]+)/?)", handler);
}

Reply ApiRoutes::answer(std::string_view universeKey, const RequestParams& params,
                        std::string_view authorization) {
    const Universe* universe = universes_.find(universeKey);
    if (!universe) return Reply::failure("Unknown universe " + std::string(universeKey), 404);
    auto methodName = params.requiredText("method");
    if (!methodName) return methodName.error();
    // game_id repeats the universe of the path; a key of another universe is a client error too.
    if (auto game = params.text("game_id"); game && universes_.find(*game) != universe) {
        return Reply::failure("Wrong game_id " + *game);
    }
    // 0 means that no world was named; a sent 0 is refused below, so the two cannot be confused.
    int world = 0;
    if (params.has("world_id")) {
        auto number = params.requiredInt("world_id");
        if (!number) return number.error();
        // The range is tested before the cast, because a larger value could otherwise wrap into a
        // valid world number.
        if (*number < 1 || *number > INT_MAX || !universe->hasWorld(static_cast<int>(*number))) {
            return Reply::failure("Unknown world_id " + std::to_string(*number));
        }
        world = static_cast<int>(*number);
    }
    const MethodDispatcher::Method* method = methods_.find(*methodName);
    if (!method) return Reply::failure("Unknown method " + *methodName);
    if (method->rules.world && world == 0) return Reply::failure("Missing parameter world_id");

    // Taken after the parameter tests, so a request refused above never waits for the mutex.
    std::lock_guard lock(mutex_);
    std::int64_t accountId = 0;
    if (method->rules.session) {
        auto token = sessionToken(authorization);
        auto account = token ? sessions_.accountFor(*token, universe->key, world) : std::nullopt;
        if (!account) return Reply::notLoggedIn();
        accountId = *account;
    }
    MethodContext context{*universe, world, params, db_, accountId};
    return MethodDispatcher::call(*methodName, *method, context);
}

std::optional<std::string_view> ApiRoutes::sessionToken(std::string_view authorization) {
    if (authorization.substr(0, sessionScheme.size()) != sessionScheme) return std::nullopt;
    // The view points into the caller's header text and must not outlive it.
    std::string_view token = authorization.substr(sessionScheme.size());
    if (token.empty()) return std::nullopt;
    return token;
}

}  // namespace kvs
