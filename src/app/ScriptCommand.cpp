/*
 * Parses one line of an automation script into a command. The first word picks the command, and
 * the trimmed remainder goes to a parser for that argument shape: a path, a number of seconds, a
 * path with text, or a path with a condition. Parsing works on views into the caller's line, and
 * only the finished command copies text out of them. Any failure ends in an empty result with a
 * message.
 */
#include "app/ScriptCommand.h"

#include <charconv>
#include <cmath>

namespace kvapp {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Removes outer white space only; spaces inside the text stay, which paths such as "List/Item 0"
// rely on.
std::string_view trim(std::string_view text)
{
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}

// Splits off the first word; `rest` keeps what follows, leading spaces removed.
std::string_view firstWord(std::string_view text, std::string_view& rest)
{
    // Leading space is not skipped: " 5" yields an empty word and leaves "5" in `rest`. The
    // waitfor text depends on this, so that "text= 5" means an empty text with a time-out of 5.
    std::size_t end = 0;
    while (end < text.size() && !isSpace(text[end])) end++;
    rest = trim(text.substr(end));
    return text.substr(0, end);
}

// Accepts a finite number >= 0 that fills the whole text: "1.5" passes, "1.5s" does not. The
// finite check is needed because from_chars also reads "inf" and "nan".
std::optional<double> seconds(std::string_view text)
{
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size() || !std::isfinite(value) || value < 0)
        return std::nullopt;
    return value;
}

// A double-quoted text at the start of `text` (\" and \\ escaped); `rest` is what follows it.
std::optional<std::string> quotedText(std::string_view text, std::string_view& rest)
{
    std::string out;
    // Starts at 1 because callers have already seen the opening quote at index 0.
    for (std::size_t i = 1; i < text.size(); i++) {
        char c = text[i];
        if (c == '\\' && i + 1 < text.size()) {
            // Whatever follows a backslash is taken literally, so \n gives the letter n. For
            // "a\"b" 5 the result is a"b and `rest` is 5.
            out += text[++i];
        } else if (c == '"') {
            rest = trim(text.substr(i + 1));
            return out;
        } else {
            out += c;
        }
    }
    // No closing quote was found; `rest` has not been touched.
    return std::nullopt;
}

// A path that may be given in quotes.
std::optional<std::string> pathText(std::string_view text)
{
    // Only a quote in first position starts a quoted path; elsewhere it is an ordinary character.
    if (text.empty() || text.front() != '"') return std::string(text);
    std::string_view rest;
    auto path = quotedText(text, rest);
    // A quoted path must be the whole argument, so "a b" c is refused.
    if (!path || !rest.empty()) return std::nullopt;
    return path;
}

struct Parser {
    std::string* error;

    // Returning nullopt_t lets every parsing method write `return fail(...)` as its own empty
    // result. `error` may be null, and then the message is dropped.
    std::nullopt_t fail(std::string message) const
    {
        if (error) *error = std::move(message);
        return std::nullopt;
    }

    std::optional<ScriptCommand> pathCommand(ScriptCommand::Kind kind, const char* name, std::string_view rest,
                                             bool optional) const
    {
        auto path = pathText(rest);
        if (!path) return fail(std::string(name) + ": unclosed or misplaced quote in the path");
        // Tested after unquoting, so click "" fails as well; dump passes `optional` and takes an
        // empty path.
        if (path->empty() && !optional) return fail(std::string(name) + " needs a PATH");
        ScriptCommand command;
        command.kind = kind;
        command.path = *path;
        return command;
    }

    std::optional<ScriptCommand> timed(ScriptCommand::Kind kind, const char* name, std::string_view rest) const
    {
        auto value = seconds(rest);
        if (!value) return fail(std::string(name) + " needs SECONDS (a number >= 0), got '" + std::string(rest) + "'");
        ScriptCommand command;
        command.kind = kind;
        command.seconds = *value;
        return command;
    }

    std::optional<ScriptCommand> type(ScriptCommand::Kind kind, const char* name, std::string_view rest) const
    {
        ScriptCommand command;
        command.kind = kind;
        std::string_view text;
        if (!rest.empty() && rest.front() == '"') {
            auto path = quotedText(rest, text);
            if (!path) return fail(std::string(name) + ": unclosed quote in the path");
            command.path = *path;
        } else {
            command.path = std::string(firstWord(rest, text));
        }
        if (command.path.empty())
            return fail(std::string(name) + " needs a PATH and a " +
                        (kind == ScriptCommand::Kind::Set ? "VALUE" : "TEXT"));
        // Typing an empty text is allowed, setting an empty value is not.
        if (kind == ScriptCommand::Kind::Set && text.empty()) return fail("set needs a PATH and a VALUE");
        // Taken as written: quotes and backslashes here are not interpreted, unlike those of a
        // quoted path.
        command.text = std::string(text);
        return command;
    }

    static bool isCondition(std::string_view word)
    {
        // rfind with position 0 is a prefix test, so the text forms match with their value still
        // attached, as in text=Done.
        return word == "visible" || word == "hidden" || word.rfind("text=", 0) == 0 || word.rfind("text^=", 0) == 0 ||
               word.rfind("text~=", 0) == 0;
    }

    std::optional<ScriptCommand> waitFor(std::string_view rest) const
    {
        std::string path;
        std::string_view condition;  // from the condition word to the end of the line
        if (!rest.empty() && rest.front() == '"') {
            auto quoted = quotedText(rest, condition);
            if (!quoted) return fail("waitfor: unclosed quote in the path");
            path = *quoted;
        } else {
            // The path ends where the first condition word starts.
            for (std::size_t at = 0; at < rest.size();) {
                while (at < rest.size() && isSpace(rest[at])) at++;
                std::size_t end = at;
                while (end < rest.size() && !isSpace(rest[end])) end++;
                // The first word always belongs to the path, even if it reads like a condition:
                // "visible hidden" waits for the node "visible" to be hidden. "List/Item 0 visible
                // 5" splits into the path "List/Item 0" and "visible 5". A path with a condition
                // word further in has to be quoted.
                if (at > 0 && isCondition(rest.substr(at, end - at))) {
                    path = std::string(trim(rest.substr(0, at)));
                    condition = rest.substr(at);
                    break;
                }
                at = end;
            }
        }
        std::string_view after;
        std::string_view word = firstWord(condition, after);
        // Also catches a line where the search found no condition, as `word` is then empty.
        if (!isCondition(word)) return fail("waitfor needs a PATH and visible, hidden, text=, text^= or text~=TEXT");
        if (path.empty()) return fail("waitfor needs a PATH");

        ScriptCommand command;
        command.kind = ScriptCommand::Kind::WaitFor;
        command.path = path;
        if (word == "visible") {
            command.condition = ScriptCommand::Condition::Visible;
        } else if (word == "hidden") {
            command.condition = ScriptCommand::Condition::Hidden;
        } else {
            // The length of "text="; the other two forms are one character longer.
            std::size_t skip = 5;
            command.condition = ScriptCommand::Condition::Text;
            if (word.rfind("text^=", 0) == 0) {
                command.condition = ScriptCommand::Condition::TextPrefix;
                skip = 6;
            } else if (word.rfind("text~=", 0) == 0) {
                command.condition = ScriptCommand::Condition::TextContains;
                skip = 6;
            }
            // Cut from `condition` and not from `word`, which ends at the first space. For text="a
            // b" 5, `word` is only text="a, while the value here is "a b" 5. Both branches below
            // then set `after` again, leaving just the 5.
            std::string_view value = condition.substr(skip);
            if (!value.empty() && value.front() == '"') {
                auto text = quotedText(value, after);
                if (!text) return fail("waitfor: unclosed quote in the text");
                command.text = *text;
            } else {
                command.text = std::string(firstWord(value, after));
            }
        }
        command.seconds = ScriptCommand::kDefaultTimeout;
        if (!after.empty()) {
            // Whatever is left must be one number, so an unquoted text with spaces fails here
            // instead of being cut short.
            auto timeout = seconds(after);
            if (!timeout)
                return fail("waitfor: unexpected '" + std::string(after) +
                            "' (TIMEOUT is one number; quote a text with spaces: text=\"...\")");
            command.seconds = *timeout;
        }
        return command;
    }
};

}  // namespace

// A '#' counts only at the start of the line; later on it is part of the argument.
bool isScriptComment(std::string_view line)
{
    line = trim(line);
    return line.empty() || line.front() == '#';
}

// Names are case-sensitive. Comments are not recognised here: a "# note" line fails as the unknown
// command '#', so callers test isScriptComment first. `error` is written only on failure.
std::optional<ScriptCommand> parseScriptCommand(std::string_view line, std::string* error)
{
    Parser parser{error};
    std::string_view rest;
    std::string_view name = firstWord(trim(line), rest);
    using Kind = ScriptCommand::Kind;
    if (name == "click") return parser.pathCommand(Kind::Click, "click", rest, false);
    if (name == "dump") return parser.pathCommand(Kind::Dump, "dump", rest, true);
    if (name == "type") return parser.type(Kind::Type, "type", rest);
    if (name == "set") return parser.type(Kind::Set, "set", rest);
    if (name == "key") {
        std::string_view after;
        std::string_view key = firstWord(rest, after);
        if (key.empty() || !after.empty()) return parser.fail("key needs one NAME");
        ScriptCommand command;
        command.kind = Kind::Key;
        command.text = std::string(key);
        return command;
    }
    if (name == "wait") return parser.timed(Kind::Wait, "wait", rest);
    if (name == "advance") return parser.timed(Kind::Advance, "advance", rest);
    if (name == "waitfor") return parser.waitFor(rest);
    if (name == "screenshot") {
        if (rest.empty()) return parser.fail("screenshot needs a FILE");
        ScriptCommand command;
        command.kind = Kind::Screenshot;
        // The remainder is the file name as it stands, inner spaces and any quotes included.
        command.text = std::string(rest);
        return command;
    }
    if (name == "focus") {
        if (rest != "on" && rest != "off") return parser.fail("focus needs on or off");
        ScriptCommand command;
        command.kind = Kind::Focus;
        command.text = std::string(rest);
        return command;
    }
    if (name == "quit") {
        if (!rest.empty()) return parser.fail("quit takes no argument");
        // A default-constructed command already has the kind Quit.
        return ScriptCommand{};
    }
    if (name.empty()) return parser.fail("empty command");
    return parser.fail("unknown command '" + std::string(name) + "'");
}

}  // namespace kvapp
