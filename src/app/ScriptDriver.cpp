#include "app/ScriptDriver.h"

#include <cmath>
#include <filesystem>
#include <istream>
#include <ostream>
#include <sstream>

#include <spdlog/spdlog.h>

#include "app/NodeDump.h"
#include "platform/Clock.h"
#include "platform/FrameLoop.h"
#include "platform/InputRouter.h"
#include "platform/Node.h"
#include "platform/Renderer.h"
#include "platform/Scene.h"
#include "platform/SystemServices.h"

namespace kvapp {

namespace {

const std::string* currentText(const kv::Node& node)
{
    if (node.inputField()) return &node.inputField()->text();
    if (node.text()) return &node.text()->text();
    return nullptr;
}

bool conditionHolds(const kv::Node* node, const ScriptCommand& command)
{
    if (!node) return false;
    switch (command.condition) {
        case ScriptCommand::Condition::Visible:
            return node->shown();
        case ScriptCommand::Condition::Hidden:
            return !node->shown();
        case ScriptCommand::Condition::Text: {
            const std::string* text = currentText(*node);
            return text && *text == command.text;
        }
    }
    return false;
}

// What the node looked like when a waitfor gave up.
std::string stateOf(const kv::Node* node, const ScriptCommand& command)
{
    if (!node) return "there is no node '" + command.path + "'";
    if (command.condition != ScriptCommand::Condition::Text) return node->shown() ? "it is visible" : "it is hidden";
    const std::string* text = currentText(*node);
    return text ? "its text is \"" + *text + "\"" : "it has no text";
}

std::string conditionText(const ScriptCommand& command)
{
    switch (command.condition) {
        case ScriptCommand::Condition::Visible:
            return "visible";
        case ScriptCommand::Condition::Hidden:
            return "hidden";
        case ScriptCommand::Condition::Text:
            return "text=\"" + command.text + "\"";
    }
    return "";
}

// Answers are one line each, whatever texts they quote.
std::string oneLine(std::string text)
{
    for (std::size_t at = text.find_first_of("\r\n"); at != std::string::npos; at = text.find_first_of("\r\n", at))
        text.replace(at, 1, text[at] == '\n' ? "\\n" : "\\r");
    return text;
}

std::string secondsText(double seconds)
{
    std::ostringstream out;
    out << seconds;
    return out.str();
}

}  // namespace

ScriptDriver::ScriptDriver(Parts parts) : m_parts(std::move(parts)) {}

kv::Node* ScriptDriver::node(const std::string& path) const
{
    if (kv::Node* found = m_parts.scene.find(path)) return found;
    // "UniverseSelector/List/Item 4": a unique name, then a child path below it.
    auto slash = path.find('/');
    if (slash == std::string::npos || slash == 0) return nullptr;
    kv::Node* start = m_parts.scene.find(path.substr(0, slash));
    return start ? start->find(path.substr(slash + 1)) : nullptr;
}

void ScriptDriver::pacedFrame()
{
    double start = m_parts.realTime.now();
    m_parts.loop.runFrame();
    double left = kFramePeriod - (m_parts.realTime.now() - start);
    if (left > 0) m_parts.sleep(left);
}

ScriptDriver::Answer ScriptDriver::click(const ScriptCommand& command)
{
    kv::Node* target = node(command.path);
    if (!target) return fail("no node '" + command.path + "'");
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

ScriptDriver::Answer ScriptDriver::wait(double seconds)
{
    double end = m_parts.realTime.now() + seconds;
    do {
        pacedFrame();
    } while (m_parts.realTime.now() < end && !m_parts.system.quitRequested());
    return {};
}

ScriptDriver::Answer ScriptDriver::waitFor(const ScriptCommand& command)
{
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
    const kv::Node* target = command.path.empty() ? &m_parts.scene.root() : node(command.path);
    if (!target) return fail("no node '" + command.path + "'");
    return {true, NodeDump::toText(*target), false};
}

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
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    if (ec) return fail("screenshot: cannot create " + folder.string() + ": " + ec.message());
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
        case Kind::Wait:
            answer = wait(command.seconds);
            ranFrames = true;
            break;
        case Kind::Advance:
            m_parts.gameClock.skew(command.seconds);
            break;
        case Kind::WaitFor:
            answer = waitFor(command);
            ranFrames = true;
            break;
        case Kind::Dump:
            answer = dump(command);
            break;
        case Kind::Screenshot:
            answer = screenshot(command);
            break;
        case Kind::Quit:
            return {true, "ok", true};
    }
    // What the command started (a click's request, an advanced timer) gets its frame now.
    if (!ranFrames) m_parts.loop.runFrame();
    if (answer.ok && answer.line.empty()) answer.line = "ok";
    return answer;
}

ScriptDriver::Answer ScriptDriver::executeLine(const std::string& line)
{
    if (isScriptComment(line)) return {true, "", false};
    std::string error;
    auto command = parseScriptCommand(line, &error);
    if (!command) return fail(error);
    // The path only: a typed text may be a password.
    spdlog::debug("script: {} {}", line.substr(0, line.find_first_of(" \t")), command->path);
    Answer answer = execute(*command);
    answer.line = oneLine(std::move(answer.line));
    if (m_parts.system.quitRequested()) answer.quit = true;
    return answer;
}

int ScriptDriver::runFile(std::istream& in, const std::string& name, std::ostream& out, std::ostream& err)
{
    std::string line;
    for (int number = 1; std::getline(in, line); number++) {
        if (isScriptComment(line)) continue;
        Answer answer = executeLine(line);
        if (!answer.ok) {
            err << "error: " << name << ":" << number << ": " << answer.line << std::endl;
            spdlog::debug("script {}:{}: {}", name, number, answer.line);
            return 1;
        }
        if (answer.line.front() == '{') out << answer.line << std::endl;
        if (answer.quit) break;
    }
    return 0;
}

int ScriptDriver::runInteractive(std::istream& in, std::ostream& out)
{
    std::string line;
    while (std::getline(in, line)) {
        if (isScriptComment(line)) continue;
        Answer answer = executeLine(line);
        out << (answer.ok ? "" : "error: ") << answer.line << std::endl;
        if (answer.quit) break;
    }
    return 0;
}

}  // namespace kvapp
