/*
 * Answers the plain web addresses with HTML joined from strings and with pictures held in memory.
 * The handlers that install() registers turn a request into plain arguments, call the page
 * methods, which know nothing of HTTP, and make a 404 of a null or nullopt result. They run on
 * httplib's worker threads and read pictures_ without a lock, so load() has to finish before
 * serving starts. Most of them keep `this`, so the object must outlive the server's use of them.
 */
#include "server/routes/WebRoutes.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <httplib.h>
#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "server/core/RequestParams.h"
#include "server/core/TimeText.h"
#include "server/core/UniverseTable.h"
#include "server/db/Connections.h"
#include "server/db/Database.h"
#include "server/db/Transaction.h"
#include "server/stores/BattleReportStore.h"

namespace kvs {

namespace {

// The highest picture number load() looks for and the picture address accepts; raising it changes
// both together.
constexpr int mostPictures = 100;

// One pass over the input, so the ampersands it writes are not escaped again: "a<b&c" becomes
// "a&lt;b&amp;c".
std::string escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '&':
                out += "&amp;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// The title is escaped here, so callers pass it raw; the body goes in as it is, so callers must
// escape every text they put into it.
std::string page(const std::string& title, const std::string& body) {
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + escaped(title) +
           "</title></head><body><h1>" + escaped(title) + "</h1>" + body + "</body></html>";
}

// Only a file that does not open gives nullopt; an empty one gives an empty string. Binary mode
// keeps the bytes unchanged on platforms that translate line ends.
std::optional<std::string> readFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// The value of `key` in "&k=v&k=v" pairs glued to a path; empty when absent.
std::string gluedValue(const std::string& tail, const std::string& key) {
    // With the tail "&game_id=u1&world_id=3" and the key "world_id", the match is at 11 and the
    // value starts at 21. No "&" follows, so the length computed from npos is huge and substr
    // stops at the end, giving "3". For "game_id" the next "&" ends the value after two
    // characters. The leading "&" in the search keeps a key from matching the end of a longer one.
    std::string wanted = "&" + key + "=";
    auto at = tail.find(wanted);
    if (at == std::string::npos) return {};
    auto start = at + wanted.size();
    return httplib::detail::decode_url(tail.substr(start, tail.find('&', start) - start), true);
}

}  // namespace

void WebRoutes::load() {
    // Needed for a repeated load(): emplace keeps an entry that is already there, so old bytes
    // would stay.
    pictures_.clear();
    if (imageDir_.empty()) {
        spdlog::warn("demo universe: no commander picture folder; their addresses answer 404");
        return;
    }
    // A gap in the numbering does not end the search; a missing number is just left out.
    for (int number = 1; number <= mostPictures; ++number) {
        auto bytes = readFile(std::filesystem::path(imageDir_) / (std::to_string(number) + ".png"));
        if (bytes) pictures_.emplace(number, std::move(*bytes));
    }
    if (pictures_.empty()) spdlog::warn("demo universe: no commander pictures in {}", imageDir_);
}

// The pointer leads into pictures_, so it is valid only until the next load().
const std::string* WebRoutes::picture(int number) const {
    auto found = pictures_.find(number);
    return found == pictures_.end() ? nullptr : &found->second;
}

std::optional<std::string> WebRoutes::sitePage(const std::string& universeKey) const {
    const Universe* universe = universes_.find(universeKey);
    if (!universe) return std::nullopt;
    std::string worlds;
    for (int world : universe->worlds) worlds += "<li>World " + std::to_string(world) + "</li>";
    // The name goes raw into the title, which page() escapes, but has to be escaped here for the
    // body.
    return page(universe->name, "<p>The " + escaped(universe->name) +
                                    " universe of the Karvost demo.</p><ul>" + worlds + "</ul>");
}

std::optional<std::string> WebRoutes::battleReportPage(const std::string& publicId, const std::string& gameId,
                                                       const std::string& worldId) const {
    const Universe* universe = universes_.find(gameId);
    auto world = RequestParams::parseInt(worldId);
    // The id must have the store's exact length and only lower-case hex digits, so anything else
    // is refused before a connection is taken.
    bool named = publicId.size() == BattleReportStore::publicIdLength &&
                 std::all_of(publicId.begin(), publicId.end(),
                             [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
    if (!universe || !world || !universe->hasWorld(static_cast<int>(*world)) || !named) return std::nullopt;
    Database* db = connections_.local();
    if (!db) return std::nullopt;
    Transaction read(*db, Transaction::Kind::Read);
    if (!read.active()) return std::nullopt;
    auto found = BattleReportStore(*db).find(publicId, universe->key, static_cast<int>(*world));
    // The outer optional is empty when the lookup failed, the inner one when no such report
    // exists; both end as nullopt.
    if (!found || !*found) return std::nullopt;
    const BattleReportStore::Stored& r = **found;
    // Any stored winner other than the two sides, such as the "draw" of Battle::fight, reads
    // "nobody".
    std::string winner = r.winner == "attacker" ? r.attacker : r.winner == "defender" ? r.defender : "nobody";
    // With exceptions off, text that is not JSON gives a discarded value, and the page then shows
    // the stored text as it is. The replace handler keeps dump() from throwing on invalid UTF-8.
    auto details = nlohmann::ordered_json::parse(r.details, nullptr, false);
    std::string body =
        "<p>" + escaped(r.attacker) + " against " + escaped(r.defender) + " at " + std::to_string(r.galaxy) +
        ":" + std::to_string(r.system) + ":" + std::to_string(r.position) + ", " +
        TimeText::dateTime(r.created) + " UTC.</p><p>Won by " + escaped(winner) + " after " +
        std::to_string(r.rounds) + " rounds.</p><pre>" +
        escaped(details.is_discarded()
                    ? r.details
                    : details.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace)) +
        "</pre>";
    return page("Battle report", body);
}

std::string WebRoutes::videoPage() {
    return page("Sample battle", "<p>A demonstration battle between two fleets.</p>");
}

void WebRoutes::install(httplib::Server& server) const {
    // The client asks for "<image host>/game_dev/.../commanderShip_<n>.png".
    server.Get(R"(/(?:images/commander/(?:.*/)?(?:commanderShip_)?|(?:.*/)?commanderShip_)(\d+)\.png)",
               [this](const httplib::Request& request, httplib::Response& response) {
                   // The digits are group 1 because the pattern's other groups do not capture:
                   // "/images/commander/7.png" and "/a/commanderShip_7.png" both give 7. The range
                   // is checked before the cast to int.
                   auto number = RequestParams::parseInt(request.matches[1].str());
                   const std::string* bytes = number && *number > 0 && *number <= mostPictures
                                                  ? picture(static_cast<int>(*number))
                                                  : nullptr;
                   if (!bytes) {
                       response.status = 404;
                       response.set_content("no such picture", "text/plain");
                       return;
                   }
                   response.set_content(*bytes, "image/png");
               });
    server.Get(R"(/site/([^/]+)/?)", [this](const httplib::Request& request, httplib::Response& response) {
        auto html = sitePage(request.matches[1].str());
        if (!html) {
            response.status = 404;
            response.set_content(page("Unknown universe", ""), "text/html");
            return;
        }
        response.set_content(*html, "text/html");
    });
    // The report id comes as ?id=<id>, or glued to the address when the configured page address
    // already ends in its own "?id=" and the client appends the id with further "&" pairs.
    server.Get(R"(/(?:battle-report|battleReportMobile\.php)([0-9a-f]*)(.*))",
               [this](const httplib::Request& request, httplib::Response& response) {
                   // An id in the query wins over one glued to the path.
                   std::string id =
                       request.has_param("id") ? request.get_param_value("id") : request.matches[1].str();
                   auto value = [&request](const std::string& key) {
                       return request.has_param(key) ? request.get_param_value(key)
                                                     : gluedValue(request.matches[2].str(), key);
                   };
                   auto html = battleReportPage(id, value("game_id"), value("world_id"));
                   // A failed database read ends here too, so this 404 alone does not prove that
                   // the report is absent; the log tells them apart.
                   if (!html) {
                       response.status = 404;
                       response.set_content(page("No such battle report", ""), "text/html");
                       return;
                   }
                   response.set_content(*html, "text/html");
               });
    server.Get("/video", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(videoPage(), "text/html");
    });
}

}  // namespace kvs
