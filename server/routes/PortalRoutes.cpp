/*
 * Answers a connectivity probe and a status query by GET. install() only unpacks the request and
 * writes the reply, while status() decides and builds it without any HTTP types. The status
 * handler keeps `this`, so this object and its universe table must outlive the server's use of it.
 */
#include "server/routes/PortalRoutes.h"

#include <httplib.h>

#include "server/core/UniverseTable.h"

namespace kvs {

void PortalRoutes::install(httplib::Server& server) const {
    server.Get("/probe", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("ok", "text/plain");
    });
    server.Get(R"(/portal/status/?)", [this](const httplib::Request& request, httplib::Response& response) {
        std::optional<std::string> queryGame;
        std::optional<std::string> headerGame;
        if (request.has_param("game")) queryGame = request.get_param_value("game");
        if (request.has_header("game")) headerGame = request.get_header_value("game");
        status(queryGame, headerGame).writeTo(response);
    });
}

Reply PortalRoutes::status(const std::optional<std::string>& queryGame,
                           const std::optional<std::string>& headerGame) const {
    // An absent value is a nullopt, which compares unequal to any string, so a missing game is
    // refused just like a wrong one.
    if (queryGame != gameName || headerGame != gameName) {
        return Reply::failure("The portal answers game=kvt with the header game: kvt", 400);
    }
    // Starting from object() makes an empty table come out as {} and not null; ordered_json keeps
    // the universes in table order.
    nlohmann::ordered_json list = nlohmann::ordered_json::object();
    for (const auto& universe : universes_.all()) {
        nlohmann::ordered_json entry;
        entry["name"] = universe.name;
        entry["world_list"] = universe.worlds;
        list[universe.key] = std::move(entry);
    }
    nlohmann::ordered_json body;
    body["universe_list"] = std::move(list);
    return Reply::ok(std::move(body));
}

}  // namespace kvs
