#pragma once

#include <functional>
#include <iosfwd>
#include <string>

#include "app/ScriptCommand.h"

namespace kv {
class Clock;
class FrameLoop;
class InputRouter;
class Node;
class Renderer;
class Scene;
class SkewedClock;
class SystemServices;
}  // namespace kv

namespace kvapp {

// Runs automation commands against the live client: it feeds taps and typing through the input
// router, runs the frame loop itself (one frame after each command, frames at up to 60 a second
// while a command waits) and answers each command with one line. It does not read the command
// line or choose a renderer; the app hands it what it needs.
//
// A PATH is a slash path from the screen root, a unique node name, or a unique name followed by a
// child path below it ("UniverseSelector/List/Item 4").
class ScriptDriver {
public:
    struct Parts {
        kv::Scene& scene;
        kv::InputRouter& router;
        kv::FrameLoop& loop;
        kv::SkewedClock& gameClock;         // `advance` moves it
        kv::SystemServices& system;         // a quit asked by the client ends the script
        kv::Renderer* renderer;             // none: screenshots fail
        const kv::Clock& realTime;          // `wait` and `waitfor` time-outs are measured on it
        std::function<void(double)> sleep;  // waits real time between frames
        std::string screenshotDir;          // relative screenshot paths are taken from here
    };

    struct Answer {
        bool ok = true;
        std::string line;  // "ok", "ok <detail>", the dump JSON, or the error message (no "error: ")
        bool quit = false;
    };

    static constexpr double kFramePeriod = 1.0 / 60;

    explicit ScriptDriver(Parts parts);

    Answer execute(const ScriptCommand& command);
    // Parses and runs one line; a blank or comment line answers ok with an empty line.
    Answer executeLine(const std::string& line);

    // A script file: dumps go to `out`; the first failing command writes "error: NAME:LINE: ..."
    // to `err` and ends the run with status 1. End of input or `quit`: status 0.
    int runFile(std::istream& in, const std::string& name, std::ostream& out, std::ostream& err);
    // Commands from a pipe: every command gets exactly one line on `out`, flushed before the next
    // line is read; errors do not stop it. Blank and comment lines get no answer.
    int runInteractive(std::istream& in, std::ostream& out);

private:
    Answer fail(std::string message) const { return {false, std::move(message), false}; }
    kv::Node* node(const std::string& path) const;
    Answer click(const ScriptCommand& command);
    Answer type(const ScriptCommand& command);
    Answer wait(double seconds);
    Answer waitFor(const ScriptCommand& command);
    Answer dump(const ScriptCommand& command);
    Answer screenshot(const ScriptCommand& command);
    // One frame, then a sleep for what is left of the frame period.
    void pacedFrame();
    std::string resolveScreenshot(const std::string& file) const;

    Parts m_parts;
};

}  // namespace kvapp
