/*
 * Turns script commands into taps, typed text, control values, key events and clock jumps on the
 * running client, and reports how each one went. A line goes through executeLine, which parses it,
 * to execute, which picks the handler and then runs a frame unless the handler was one of the
 * waits. Handlers return an Answer; one left at its defaults means success and becomes "ok".
 * runFile stops at the first failure, while runInteractive answers and goes on, running paced
 * frames when no line is there. Waiting is measured on real time, apart from the game clock that
 * advance moves.
 */
#include "app/ScriptDriver.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <istream>
#include <ostream>
#include <sstream>

#include <spdlog/spdlog.h>

#include "app/NodeDump.h"
#include "app/StreamLines.h"
#include "platform/Clock.h"
#include "platform/FrameLoop.h"
#include "platform/InputEvent.h"
#include "platform/InputRouter.h"
#include "platform/Node.h"
#include "platform/Platform.h"
#include "platform/Renderer.h"
#include "platform/Scene.h"
#include "platform/SystemServices.h"
#include "platform/WindowState.h"
#include "shell/LanguageManager.h"

namespace kvapp {

namespace {

// The text as the dump shows it (a password field's as dots).
std::optional<std::string> currentText(const kv::Node& node) { return NodeDump::shownText(node); }

bool conditionHolds(const kv::Node* node, const ScriptCommand& command)
{
    // A missing node meets no condition, Hidden included: a node has to exist to count as hidden.
    if (!node) return false;
    using Condition = ScriptCommand::Condition;
    if (command.condition == Condition::Visible) return node->shown();
    if (command.condition == Condition::Hidden) return !node->shown();
    auto text = currentText(*node);
    // A node without text fails even when the wanted text is empty, so "no text" and "empty text"
    // stay apart.
    if (!text) return false;
    // A script's text is also a text ID: it matches as written and as the current language shows
    // it, so one script runs in every language.
    auto holds = [&](const std::string& wanted) {
        switch (command.condition) {
            case Condition::Text:
                return *text == wanted;
            case Condition::TextPrefix:
                // Searching backwards from position 0 can match at the start alone, which makes
                // this a prefix test: "Planet 7" holds for "Planet" but not for "7".
                return text->rfind(wanted, 0) == 0;
            case Condition::TextContains:
                return text->find(wanted) != std::string::npos;
            default:
                return false;
        }
    };
    return holds(command.text) || holds(tr(command.text));
}

// What the node looked like when a waitfor gave up.
std::string stateOf(const kv::Node* node, const ScriptCommand& command)
{
    if (!node) return "there is no node '" + command.path + "'";
    using Condition = ScriptCommand::Condition;
    // Reports the property the condition asked about: visibility here, the shown text for the text
    // conditions below.
    if (command.condition == Condition::Visible || command.condition == Condition::Hidden)
        return node->shown() ? "it is visible" : "it is hidden";
    auto text = currentText(*node);
    return text ? "its text is \"" + *text + "\"" : "it has no text";
}

// Puts the condition into the failure message with a distinct operator for each text test, so the
// message tells an exact match from a prefix or a part: text="Hi", text^="Hi" or text~="Hi".
std::string conditionText(const ScriptCommand& command)
{
    switch (command.condition) {
        case ScriptCommand::Condition::Visible:
            return "visible";
        case ScriptCommand::Condition::Hidden:
            return "hidden";
        case ScriptCommand::Condition::Text:
            return "text=\"" + command.text + "\"";
        case ScriptCommand::Condition::TextPrefix:
            return "text^=\"" + command.text + "\"";
        case ScriptCommand::Condition::TextContains:
            return "text~=\"" + command.text + "\"";
    }
    return "";
}

// Answers are one line each, whatever texts they quote.
std::string oneLine(std::string text)
{
    // Each break becomes a backslash and a letter, so "a\r\nb" grows from four characters to six.
    // The next search may start at the same position because a backslash stands there now, and the
    // loop cannot find its own output again.
    for (std::size_t at = text.find_first_of("\r\n"); at != std::string::npos; at = text.find_first_of("\r\n", at))
        text.replace(at, 1, text[at] == '\n' ? "\\n" : "\\r");
    return text;
}

// Stream formatting drops trailing zeros: 2.5 gives "2.5" and 10 gives "10", where std::to_string
// would give "10.000000".
std::string secondsText(double seconds)
{
    std::ostringstream out;
    out << seconds;
    return out.str();
}

}  // namespace

// Parts holds references, so the scene, router, loop, clocks and services must outlive the driver.
ScriptDriver::ScriptDriver(Parts parts) : m_parts(std::move(parts)) {}

// Tries the whole path first, then splits at the first slash: "UniverseSelector/List/Item 4" looks
// up "UniverseSelector" in the scene and "List/Item 4" below it. The result is null if either step
// finds nothing, and callers look the node up afresh for each command, since a frame may destroy
// it.
kv::Node* ScriptDriver::node(const std::string& path) const
{
    if (kv::Node* found = m_parts.scene.find(path)) return found;
    // "UniverseSelector/List/Item 4": a unique name, then a child path below it.
    auto slash = path.find('/');
    // With no slash there is no second part to try, and a slash at the start leaves no name to
    // begin from.
    if (slash == std::string::npos || slash == 0) return nullptr;
    kv::Node* start = m_parts.scene.find(path.substr(0, slash));
    return start ? start->find(path.substr(slash + 1)) : nullptr;
}

void ScriptDriver::pacedFrame()
{
    double start = m_parts.realTime.now();
    m_parts.loop.runFrame();
    // A frame that took 5 ms leaves about 11.7 ms of the 16.7 ms period to sleep. One that took 20
    // ms leaves a negative rest, so the next frame follows at once and the lost time is not made
    // up.
    double left = kFramePeriod - (m_parts.realTime.now() - start);
    if (left > 0) m_parts.sleep(left);
}

ScriptDriver::Answer ScriptDriver::click(const ScriptCommand& command)
{
    kv::Node* target = node(command.path);
    if (!target) return fail("no node '" + command.path + "'");
    // The router returns a reason when the tap could not be made and nothing when it was; the
    // reason goes behind the path in the answer.
    if (auto error = m_parts.router.tap(*target)) return fail("click " + command.path + ": " + *error);
    return {};
}

ScriptDriver::Answer ScriptDriver::type(const ScriptCommand& command)
{
    kv::Node* target = node(command.path);
    if (!target) return fail("no node '" + command.path + "'");
    if (auto error = m_parts.router.typeInto(*target, command.text))
        return fail("type " + command.path + ": " + *error);
    return {};
}

// Names match exactly, case included: "A", "7" and "Return" pass, "a" and "F1" do not.
bool ScriptDriver::isKeyName(const std::string& name)
{
    static const char* const named[] = {"Return", "Escape", "Backspace", "Tab", "Up", "Down", "Left", "Right"};
    for (const char* known : named)
        if (name == known) return true;
    return name.size() == 1 && ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= '0' && name[0] <= '9'));
}

// An input field is handled first and goes through the router just as type does. The other
// controls get their value directly, so the checks a player's hand would meet (shown, enabled) are
// made here, before the value is parsed. Nothing is changed when a check or the parsing fails.
ScriptDriver::Answer ScriptDriver::set(const ScriptCommand& command)
{
    kv::Node* target = node(command.path);
    if (!target) return fail("no node '" + command.path + "'");
    const std::string where = "set " + command.path + ": ";
    const std::string& value = command.text;
    if (target->inputField()) {
        if (auto error = m_parts.router.typeInto(*target, value)) return fail(where + *error);
        return {};
    }
    if (!target->slider() && !target->toggle() && !target->dropdown())
        return fail(where + "'" + target->path() + "' is no slider, toggle, dropdown or input field");
    if (!target->shown()) return fail(where + "'" + target->path() + "' is hidden");
    if (!target->controlEnabled()) return fail(where + "'" + target->path() + "' is disabled");
    if (kv::Slider* slider = target->slider()) {
        float number = 0;
        auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
        // The end pointer must reach the end of the value, so "0.5x" is refused although its start
        // parses. from_chars also accepts "inf" and "nan", hence the test for a finite number.
        if (ec != std::errc{} || end != value.data() + value.size() || !std::isfinite(number))
            return fail(where + "'" + value + "' is not a number");
        slider->setValue(number);
        return {};
    }
    if (kv::Toggle* toggle = target->toggle()) {
        // The spelling is strict: "On", "1" and "true" are refused rather than read as off.
        if (value != "on" && value != "off") return fail(where + "a toggle takes on or off, not '" + value + "'");
        toggle->setIsOn(value == "on");
        return {};
    }
    if (kv::Dropdown* dropdown = target->dropdown()) {
        int index = -1;
        auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), index);
        int count = static_cast<int>(dropdown->options().size());
        // The index counts from 0: with three options "2" is the last one taken, while "3", "-1"
        // and "2x" are refused before the dropdown is touched.
        if (ec != std::errc{} || end != value.data() + value.size() || index < 0 || index >= count)
            return fail(where + "'" + value + "' is no option index (0 to " + std::to_string(count - 1) + ")");
        dropdown->setValue(index);
        return {};
    }
    return fail(where + "'" + target->path() + "' is no slider, toggle, dropdown or input field");
}

ScriptDriver::Answer ScriptDriver::key(const ScriptCommand& command)
{
    if (!isKeyName(command.text))
        return fail("key: unknown key '" + command.text +
                    "' (Return, Escape, Backspace, Tab, Up, Down, Left, Right, A-Z, 0-9)");
    kv::InputEvent event;
    event.type = kv::InputEvent::Type::Key;
    event.key = command.text;
    // The event is only handed to the loop here; the frame that execute runs after this handler
    // gives the loop its turn before the answer is written.
    m_parts.loop.inject(event);
    return {};
}

ScriptDriver::Answer ScriptDriver::wait(double seconds)
{
    double end = m_parts.realTime.now() + seconds;
    // The body runs before the test, so even a wait of 0 seconds gives the client one frame. A
    // quit request ends the wait early and the answer is still ok.
    do {
        pacedFrame();
    } while (m_parts.realTime.now() < end && !m_parts.system.quitRequested());
    return {};
}

ScriptDriver::Answer ScriptDriver::waitFor(const ScriptCommand& command)
{
    // The condition is tested before the first frame and again after each one, ahead of the time
    // limit. A condition that already holds therefore passes with a limit of 0 seconds and runs no
    // frame, and one met by the last frame still counts.
    double start = m_parts.realTime.now();
    double end = start + command.seconds;
    // A node that appears later (a row, a dialog) is looked up again every frame.
    while (!conditionHolds(node(command.path), command)) {
        if (m_parts.realTime.now() >= end || m_parts.system.quitRequested())
            return fail("waitfor " + command.path + " " + conditionText(command) + ": gave up after " +
                        secondsText(command.seconds) + " s; " + stateOf(node(command.path), command));
        pacedFrame();
    }
    return {};
}

ScriptDriver::Answer ScriptDriver::dump(const ScriptCommand& command)
{
    // No path means the whole scene from its root.
    const kv::Node* target = command.path.empty() ? &m_parts.scene.root() : node(command.path);
    if (!target) return fail("no node '" + command.path + "'");
    return {true, NodeDump::toText(*target), false};
}

// An absolute path ignores the screenshot folder. Normalising works on the text alone without
// reading the disk: "a/../b.png" under "/tmp/run" becomes "/tmp/run/b.png".
std::string ScriptDriver::resolveScreenshot(const std::string& file) const
{
    std::filesystem::path path(file);
    if (path.is_relative() && !m_parts.screenshotDir.empty())
        path = std::filesystem::path(m_parts.screenshotDir) / path;
    return path.lexically_normal().string();
}

ScriptDriver::Answer ScriptDriver::screenshot(const ScriptCommand& command)
{
    if (!m_parts.renderer) return fail("screenshot: nothing is drawn in this run");
    std::string path = resolveScreenshot(command.text);
    std::error_code ec;
    auto folder = std::filesystem::path(path).parent_path();
    // A folder that exists already is no error, and a bare file name has no folder to create,
    // which leaves ec clear for the test below.
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    if (ec) return fail("screenshot: cannot create " + folder.string() + ": " + ec.message());
    // The redraw is forced and a frame run before saving, so the picture shows the present state
    // even if the loop saw nothing to draw.
    m_parts.loop.forceRedraw();
    m_parts.loop.runFrame();
    if (!m_parts.renderer->saveScreenshot(path)) return fail("screenshot: could not write " + path);
    return {true, "ok " + path, false};
}

ScriptDriver::Answer ScriptDriver::execute(const ScriptCommand& command)
{
    using Kind = ScriptCommand::Kind;
    Answer answer;
    bool ranFrames = false;
    switch (command.kind) {
        case Kind::Click:
            answer = click(command);
            break;
        case Kind::Type:
            answer = type(command);
            break;
        case Kind::Set:
            answer = set(command);
            break;
        case Kind::Key:
            answer = key(command);
            break;
        case Kind::Wait:
            answer = wait(command.seconds);
            ranFrames = true;
            break;
        // Moves game time at once, without waiting; wait and waitfor run on the real clock and are
        // not shortened by it. The optional hook moves the demo universe by the same amount, which
        // keeps both sides in step.
        case Kind::Advance:
            m_parts.gameClock.skew(command.seconds);
            if (m_parts.alsoAdvance) m_parts.alsoAdvance(command.seconds);
            break;
        case Kind::WaitFor:
            answer = waitFor(command);
            ranFrames = true;
            break;
        // The text is taken before the frame below runs, so it shows the scene as the previous
        // command's frame left it.
        case Kind::Dump:
            answer = dump(command);
            break;
        case Kind::Screenshot:
            answer = screenshot(command);
            break;
        case Kind::Focus:
            // As the window's own focus events would: the player looks elsewhere, or back.
            m_parts.scene.platform().window.setFocused(command.text == "on");
            break;
        case Kind::Quit:
            // Leaves at once: no further frame runs after an explicit quit.
            return {true, "ok", true};
    }
    // What the command started (a click's request, an advanced timer) gets its frame now.
    if (!ranFrames) m_parts.loop.runFrame();
    // A dump or a screenshot has set its own line already and keeps it.
    if (answer.ok && answer.line.empty()) answer.line = "ok";
    return answer;
}

ScriptDriver::Answer ScriptDriver::executeLine(const std::string& line)
{
    // Answered before parsing, since the parser would have no command to find here.
    if (isScriptComment(line)) return {true, "", false};
    std::string error;
    auto command = parseScriptCommand(line, &error);
    if (!command) return fail(error);
    // The path only: a typed text may be a password.
    spdlog::debug("script: {} {}", line.substr(0, line.find_first_of(" \t")), command->path);
    Answer answer = execute(*command);
    answer.line = oneLine(std::move(answer.line));
    // The client itself may have asked to quit during the command's frames. The command's own
    // result is kept, so a failure remains a failure.
    if (m_parts.system.quitRequested()) answer.quit = true;
    return answer;
}

int ScriptDriver::runFile(std::istream& in, const std::string& name, std::ostream& out, std::ostream& err)
{
    std::string line;
    // Comment and blank lines advance the counter too, so the number in an error is the line's
    // place in the file.
    for (int number = 1; std::getline(in, line); number++) {
        if (isScriptComment(line)) continue;
        Answer answer = executeLine(line);
        if (!answer.ok) {
            err << "error: " << name << ":" << number << ": " << answer.line << std::endl;
            spdlog::debug("script {}:{}: {}", name, number, answer.line);
            return 1;
        }
        // Only dumps begin with a brace; a plain "ok" is not written. Reading the first character
        // needs a line that is not empty, which holds because comments were skipped above and
        // execute fills in "ok".
        if (answer.line.front() == '{') out << answer.line << std::endl;
        if (answer.quit) break;
    }
    return 0;
}

int ScriptDriver::runInteractive(ScriptLines& in, std::ostream& out)
{
    // Tested on every pass because a quit can also come from an idle frame, when no command is
    // there to carry it in its answer.
    while (!m_parts.system.quitRequested()) {
        auto line = in.next();
        if (!line) {
            // Asked only once no line came, so lines still waiting are run before the end of the
            // input stops the loop.
            if (in.ended()) break;
            // Nothing to do yet: the client goes on as for a player (replies, timers, polls).
            pacedFrame();
            continue;
        }
        if (isScriptComment(*line)) continue;
        Answer answer = executeLine(*line);
        out << (answer.ok ? "" : "error: ") << answer.line << std::endl;
        if (answer.quit) break;
    }
    return 0;
}

int ScriptDriver::runInteractive(std::istream& in, std::ostream& out)
{
    StreamLines lines(in);
    return runInteractive(lines, out);
}

}  // namespace kvapp
