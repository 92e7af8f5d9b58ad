#pragma once

#include <optional>
#include <string>

namespace kvapp {

// Where the automation driver's commands come from, a line at a time, without waiting: the driver
// keeps the client's frames running while no line is there.
class ScriptLines {
public:
    virtual ~ScriptLines() = default;
    // The next line (without its newline) if one has come in; none otherwise.
    virtual std::optional<std::string> next() = 0;
    // No line will come any more.
    virtual bool ended() const = 0;
};

}  // namespace kvapp
