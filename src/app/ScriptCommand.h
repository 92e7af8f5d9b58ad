#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kvapp {

// One line of an automation script, parsed. Where a PATH may contain spaces (dropdown items are
// "List/Item 0"), it runs to the end of the line (click, dump) or up to the condition word
// (waitfor); `type` and `set` take one word or a "quoted path" and the rest of the line as the
// text or value.
struct ScriptCommand {
    enum class Kind { Click, Type, Set, Key, Wait, Advance, WaitFor, Dump, Screenshot, Focus, Quit };
    // text=, text^= (starts with), text~= (contains).
    enum class Condition { Visible, Hidden, Text, TextPrefix, TextContains };

    static constexpr double kDefaultTimeout = 10;

    Kind kind = Kind::Quit;
    std::string path;    // click, type, set, waitfor, dump (empty: the whole tree)
    std::string text;    // type: the text; set: the value; key: the key; waitfor: the text; screenshot: the file;
                         // focus: "on" or "off"
    double seconds = 0;  // wait, advance; waitfor: the time-out
    Condition condition = Condition::Visible;
};

// Blank lines and lines starting with '#' (after spaces) are not commands.
bool isScriptComment(std::string_view line);

// The command on `line`, or null with the reason in `error`. The waitfor text is one word, or a
// double-quoted text (\" and \\ inside) when it holds spaces; an optional time-out follows.
std::optional<ScriptCommand> parseScriptCommand(std::string_view line, std::string* error);

}  // namespace kvapp
