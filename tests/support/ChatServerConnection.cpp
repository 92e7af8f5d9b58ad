/*
 * Finds the chat server that the test run started and prepares players for it. fromFixture reads
 * the server's output file for its web address, chat port and domains; settings() turns these into
 * the chat client's configuration, and login() uses the web address to register a player and fetch
 * a session token. The unique names and tags keep tests apart that share the one server, within a
 * process and between processes.
 */
#include "support/ChatServerConnection.h"

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include <httplib.h>
#include <nlohmann/json.hpp>

namespace kvtest {

namespace {

// Shared by uniqueName and uniqueRoomTag, and atomic so that two threads never draw the same
// number.
std::atomic<int> nextNumber{1};

std::string base36(unsigned long value)
{
    static constexpr char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string text;
    // The loop body runs at least once, so 0 gives "0" and not an empty string. Digits are put in
    // front as they come: 36 leaves 0, then 1, which makes "10".
    do {
        text.insert(text.begin(), digits[value % 36]);
        value /= 36;
    } while (value != 0);
    return text;
}

std::optional<nlohmann::json> post(httplib::Client& client, const std::string& universe, const httplib::Params& params)
{
    auto reply = client.Post("/api/" + universe + "/", params);
    if (!reply || reply->status != 200) return std::nullopt;
    // With exceptions turned off, a malformed body yields a discarded value, which becomes the
    // same empty result as a failed request.
    auto json = nlohmann::json::parse(reply->body, nullptr, false);
    if (json.is_discarded()) return std::nullopt;
    return json;
}

}  // namespace

std::optional<ChatServerConnection> ChatServerConnection::fromFixture(std::string* error)
{
    const char* dir = std::getenv("KARVOST_CHAT_FIXTURE");
    if (!dir || !*dir) {
        if (error) *error = "KARVOST_CHAT_FIXTURE is not set (run through ctest, which starts the chat server)";
        return std::nullopt;
    }
    // A file that cannot be opened simply yields no lines, and the check after the loop reports
    // it.
    std::ifstream in(std::string(dir) + "/server.out");
    ChatServerConnection connection;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string program, word, address;
        // The second word of a line decides its kind. Lines of other kinds are skipped, and a
        // later line of the same kind overwrites an earlier one.
        words >> program >> word;
        if (word == "listening") words >> word >> connection.baseUrl;
        if (word == "chat") {
            words >> word >> address >> word >> connection.domain >> word >> connection.roomsDomain;
            connection.chatPort = std::atoi(address.substr(address.rfind(':') + 1).c_str());
        }
    }
    if (connection.baseUrl.empty() || connection.chatPort == 0) {
        if (error) *error = std::string("no chat server in ") + dir + "/server.out";
        return std::nullopt;
    }
    return connection;
}

kv::XmppSettings ChatServerConnection::settings(const std::string& roomTag) const
{
    kv::XmppSettings settings;
    // Always the loopback address: only the port is taken from the server's chat line.
    settings.host = "127.0.0.1";
    settings.port = chatPort;
    settings.domain = domain;
    settings.roomsDomain = roomsDomain;
    settings.roomTag = roomTag;
    return settings;
}

std::optional<std::string> ChatServerConnection::login(const std::string& name, const std::string& universe,
                                                       int world) const
{
    httplib::Client client(baseUrl);
    client.set_read_timeout(20);
    std::string pass = "chat-test-pass";
    std::string worldText = std::to_string(world);
    // Registration comes first because the login below needs an existing player with the same
    // password. If it is refused, no login is tried.
    auto registered = post(client, universe,
                           {{"method", "Auth_Register"},
                            {"game_id", universe},
                            {"world_id", worldText},
                            {"user", name},
                            {"pass", pass},
                            {"email", "chat@example.org"},
                            {"terms", "1"}});
    if (!registered || registered->value("result", false) != true) return std::nullopt;
    auto login = post(
        client, universe,
        {{"method", "auth_login"}, {"game_id", universe}, {"world_id", worldText}, {"user", name}, {"pass", pass}});
    // A reply without a token, or with one that is not a string, counts as a failed login.
    if (!login || !login->contains("token") || !(*login)["token"].is_string()) return std::nullopt;
    return (*login)["token"].get<std::string>();
}

std::string ChatServerConnection::uniqueName(std::string_view stem)
{
    // The process id separates processes running at the same time, and the counter separates calls
    // within one. Process 12345 with counter 1 gives "9ixx1"; these 5 characters leave 15 for the
    // stem, which is cut rather than the suffix, since the suffix makes the name unique.
    std::string suffix = base36(static_cast<unsigned long>(getpid())) + "x" + base36(nextNumber++);
    return std::string(stem.substr(0, 20 - suffix.size())) + suffix;
}

std::string ChatServerConnection::uniqueRoomTag()
{
    // Built like the suffix of uniqueName: process 12345 with counter 2 gives "t9ixx2-".
    return "t" + base36(static_cast<unsigned long>(getpid())) + "x" + base36(nextNumber++) + "-";
}

}  // namespace kvtest
