#include "server/routes/ApiRoutes.h"

#include <climits>
#include <string>

#include <httplib.h>
#include <spdlog/spdlog.h>

#include "server/core/Clock.h"
#include "server/core/UniverseTable.h"
#include "server/http/HttpServer.h"

namespace kvs {

namespace {

constexpr std::string_view sessionScheme = "Basic: ";
constexpr std::string_view mobileGameId = "mobile";

}  // namespace

ApiRoutes::ApiRoutes(const UniverseTable& universes, Connections& connections,
                     const MethodDispatcher& methods, const Services& services, const Clock& clock)
    : universes_(universes), methods_(methods), clock_(clock), runner_(connections, services) {}

void ApiRoutes::install(httplib::Server& server) {
    auto handler = [this](const httplib::Request& request, httplib::Response& response) {
        try {
            RequestParams params(request.params);
            std::string chatSecret = request.get_header_value("X-Karvost-Chat-Secret");
            // The header as sent: the library's copy has its percent escapes decoded and its end
            // trimmed, which would let "<token>%00junk" or "<token> " pass for the token.
            answer(request.matches[1].str(), params, HttpServer::rawAuthorization().value_or(""),
                   {request.remote_addr, chatSecret})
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
                        std::string_view authorization, RequestOrigin origin) {
    if (firstJob_) std::call_once(firstJobOnce_, firstJob_);
    const Universe* universe = universes_.find(universeKey);
    auto methodName = params.requiredText("method");
    const MethodDispatcher::Method* method = methodName ? methods_.find(*methodName) : nullptr;
    // The method first, so that even a wrong address is refused in the shape its caller reads.
    ErrorShape shape = method ? method->rules.errors : ErrorShape::Order;
    if (!universe) {
        Reply unknown = Reply::malformed(shape, "Unknown universe " + std::string(universeKey));
        unknown.status = 404;
        return unknown;
    }
    if (!methodName) return methodName.error();
    // Not found: a form call's text would otherwise hold "success", which the client reads as an
    // order sent; with an error status the client drops the reply.
    if (!method) return Reply::failure("Unknown method " + *methodName, 404);
    // Every endpoint serves every universe: game_id names the one of the request (the client's
    // universe list changes the key it sends, not the address); without it, the path's universe.
    auto game = params.text("game_id");
    bool everyUniverse = method->rules.mobileGameId && game == mobileGameId;
    if (game && !everyUniverse) {
        universe = universes_.find(*game);
        if (!universe) return Reply::malformed(shape, "Unknown game_id " + *game);
    }
    int world = 0;
    if (params.has("world_id")) {
        auto number = params.requiredInt("world_id");
        if (!number) return Reply::malformed(shape, number.message());
        if (*number < 1 || *number > INT_MAX || !universe->hasWorld(static_cast<int>(*number))) {
            return Reply::malformed(shape, "Unknown world_id " + std::to_string(*number));
        }
        world = static_cast<int>(*number);
    }
    if (method->rules.world && world == 0) return Reply::malformed(shape, "Missing parameter world_id");

    MethodRunner::Call call{*methodName,  *method, *universe, world, params, sessionToken(authorization),
                            clock_.now(), origin};
    return runner_.run(call);
}

std::optional<std::string_view> ApiRoutes::sessionToken(std::string_view authorization) {
    if (authorization.substr(0, sessionScheme.size()) != sessionScheme) return std::nullopt;
    std::string_view token = authorization.substr(sessionScheme.size());
    if (token.empty()) return std::nullopt;
    return token;
}

}  // namespace kvs
