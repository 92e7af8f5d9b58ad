/*
 * Turns the chat server's options into the text of its configuration file. values() builds a map
 * from placeholder name to finished Lua source: strings pass through luaString(), numbers are
 * written bare. render() copies those values in as they stand, so the quoting must be done before
 * it is called. Neither step touches the disk.
 */
#include "server/chat/ProsodyConfig.h"

#include <cstdio>
#include <filesystem>

#include "server/chat/ChatServerOptions.h"

namespace kvs {

std::optional<std::string> ProsodyConfig::render(std::string_view templateText,
                                                 const std::map<std::string, std::string>& values,
                                                 std::string& error) {
    std::string out;
    std::size_t at = 0;
    while (true) {
        // Every '@' opens or closes a placeholder, so the template cannot hold a literal one, not
        // even in a Lua comment.
        std::size_t open = templateText.find('@', at);
        if (open == std::string_view::npos) break;
        std::size_t close = templateText.find('@', open + 1);
        if (close == std::string_view::npos) {
            error = "a placeholder is not closed";
            return std::nullopt;
        }
        std::string name(templateText.substr(open + 1, close - open - 1));
        auto value = values.find(name);
        if (value == values.end()) {
            error = "no value for @" + name + "@";
            return std::nullopt;
        }
        out.append(templateText.substr(at, open - at));
        out += value->second;
        // The search goes on behind the placeholder in the template, so an '@' inside an inserted
        // value is never taken for a placeholder.
        at = close + 1;
    }
    out.append(templateText.substr(at));
    return out;
}

std::map<std::string, std::string> ProsodyConfig::values(const ChatServerOptions& options, int port) {
    namespace fs = std::filesystem;
    fs::path data(options.dataDir);
    return {
        {"PID_FILE", luaString((data / "prosody.pid").string())},
        {"DATA_DIR", luaString((data / "data").string())},
        {"LOG_FILE", luaString((data / "prosody.log").string())},
        {"PLUGIN_DIR", luaString(options.filesDir)},
        {"PORT", std::to_string(port)},
        {"DOMAIN", luaString(options.domain)},
        {"ROOMS_DOMAIN", luaString(options.roomsDomain)},
        {"VERIFY_URL", luaString(options.verifyUrl)},
        {"VERIFY_SECRET", luaString(options.verifySecret)},
        {"MAX_OCCUPANTS", std::to_string(options.maxOccupants)},
        {"SESSION_CHECK_SECONDS", std::to_string(options.sessionCheckSeconds)},
        {"QUICK_SETTLE_SECONDS", std::to_string(options.quickSettleSeconds)},
        {"LINES_PER_SECOND", std::to_string(options.linesPerSecond)},
        {"LINE_BURST", std::to_string(options.lineBurst)},
    };
}

std::string ProsodyConfig::luaString(std::string_view text) {
    std::string literal = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            literal += '\\';
            literal += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7f) {
            char escaped[8];
            // Lua reads up to three decimal digits after the backslash. Padding to three keeps a
            // digit that follows out of the escape: a newline before "5" becomes \0105, while \105
            // would be the letter i.
            std::snprintf(escaped, sizeof escaped, "\\%03u", c);
            literal += escaped;
        } else {
            literal += static_cast<char>(c);
        }
    }
    return literal + "\"";
}

}  // namespace kvs
