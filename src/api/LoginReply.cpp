/*
 * Turns a login response into a LoginReply, checking the whole shape before filling the success
 * fields. A refused login still yields a value, with succeeded false; nullopt is kept for replies
 * that are malformed.
 */
#include "api/LoginReply.h"

#include <spdlog/spdlog.h>

namespace {

// Only the presence of these keys is checked, not their content; read() relies on each of them
// when it fills the reply.
constexpr const char* kPlayerKeys[] = {"user", "credits", "stars", "race_id"};

bool hasToken(const kv::JsonValue& value) { return (value.isString() || value.isNumber()) && !value.text().empty(); }

}  // namespace

std::optional<LoginReply> LoginReply::read(const kv::JsonValue& response)
{
    if (!response.isObject() || response.count() == 0) {
        spdlog::warn("Login reply is not an object with a flag; the login failed");
        return std::nullopt;
    }
    LoginReply reply;
    // Any text but exactly "False" counts as a refusal: "True" followed by "Bad login" returns a
    // reply carrying that message.
    reply.succeeded = response.at(0).text() == "False";
    if (!reply.succeeded) {
        if (response.count() > 1) reply.message = response.at(1).text();
        return reply;
    }
    if (response.count() < 3 || !hasToken(response.at(1)) || !response.at(2).isObject()) {
        spdlog::warn("Login reply says success but lacks the token or the player object; the login failed");
        return std::nullopt;
    }
    kv::JsonValue player = response.at(2);
    for (const char* key : kPlayerKeys) {
        if (!player.has(key)) {
            spdlog::warn("Login reply's player object lacks '{}'; the login failed", key);
            return std::nullopt;
        }
    }
    reply.token = response.at(1).text();
    reply.user = player["user"].text();
    reply.credits = player["credits"].text();
    reply.stars = player["stars"].text();
    reply.raceId = player["race_id"].text();
    return reply;
}
