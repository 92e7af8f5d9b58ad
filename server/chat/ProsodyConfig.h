#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace kvs {

struct ChatServerOptions;

// The chat server's configuration file, made from the template in the repository: every "@NAME@"
// is replaced by a value written as a Lua literal, so no value can change the file's code.
class ProsodyConfig {
  public:
    static constexpr const char* templateFile = "prosody.cfg.lua.in";

    // The template with its placeholders filled in; nullopt, with the name in `error`, when the
    // template names a placeholder that has no value or is cut off.
    static std::optional<std::string> render(std::string_view templateText,
                                             const std::map<std::string, std::string>& values,
                                             std::string& error);
    // The values of our template for these options, the port and the files of `dataDir`.
    static std::map<std::string, std::string> values(const ChatServerOptions& options, int port);

    // `text` as a Lua string literal.
    static std::string luaString(std::string_view text);
};

}  // namespace kvs
