#pragma once

#include <optional>
#include <string>

namespace kvapp {

// Where the client keeps its preferences, credentials, log, screenshots and the demo database.
class DataDirectory {
public:
    // `given` when not empty, else $XDG_DATA_HOME/karvost, else ~/.local/share/karvost. Created
    // (mode 0700) when missing; null with the reason when it cannot be made.
    static std::optional<std::string> prepare(const std::string& given, std::string* error);
    // The folder `prepare` would use for an empty `given`; empty when neither variable is set.
    static std::string defaultPath();
};

}  // namespace kvapp
