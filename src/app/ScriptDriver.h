#pragma once

#include <functional>
#include <iosfwd>
#include <string>

#include "app/ScriptCommand.h"
#include "app/ScriptLines.h"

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

// Runs automation commands against the live client: it feeds taps, typing, values and keys through
// the input router and the frame loop, runs the frame loop itself (one frame after each command,
// frames at up to 60 a second while a command waits, and, reading commands as they come, while
// none is there) and answers each command with one line. It does not read the command line or
// choose a renderer; the app hands it what it needs.
//
// A PATH is a slash path from the screen root, a unique node name, or a unique name followed by a
// child path below it ("UniverseSelector/List/Item 4"). A segment may pick one of several by its
// place from 1: "PlanetList/Content/Planet[2]" (rows named after their item, "Planet_12", count
// as Planet), as the dump writes paths.
class ScriptDriver {
public:
    struct Parts {
        kv::Scene& scene;
        kv::InputRouter& router;
        kv::FrameLoop& loop;
        kv::SkewedClock& gameClock;                    // `advance` moves it
        kv::SystemServices& system;                    // a quit asked by the client ends the script
        kv::Renderer* renderer;                        // none: screenshots fail
        const kv::Clock& realTime;                     // `wait` and `waitfor` time-outs are measured on it
        std::function<void(double)> sleep;             // waits real time between frames
        std::string screenshotDir;                     // relative screenshot paths are taken from here
        std::function<void(double)> alsoAdvance = {};  // `advance` moves the in-process demo universe too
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
    // Commands as they come (standard input): every command gets exactly one line on `out`,
    // flushed before the next command runs; errors do not stop it. Blank and comment lines get no
    // answer. While no line is there the client's frames go on in real time; the end of the input
    // or a quit ends it.
    int runInteractive(ScriptLines& in, std::ostream& out);
    int runInteractive(std::istream& in, std::ostream& out);

    // The key names `key` takes.
    static bool isKeyName(const std::string& name);

private:
    Answer fail(std::string message) const { return {false, std::move(message), false}; }
    kv::Node* node(const std::string& path) const;
    Answer click(const ScriptCommand& command);
    Answer type(const ScriptCommand& command);
    Answer set(const ScriptCommand& command);
    Answer key(const ScriptCommand& command);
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
