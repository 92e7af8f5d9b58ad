// The client's start with the demo universe, timed from outside as a player would see it, each
// figure as min / median / max over the runs beside its goal:
// - process start to the login view drawn: the real `karvost --headless --demo --script FILE` runs
//   `waitfor loginView visible`, `dump login` and `quit`; the dump's line comes once a frame with
//   the login view has been drawn (goal <= 80 ms), on a data folder of an earlier start and on a
//   new one (the first start, which creates the demo universe's database);
// - the same run to its end (the whole process);
// - the figures the client logs itself: from the process's start (at the kernel's clock tick) and
//   from main() to the first frame drawn with the login view.
// Usage: bench_Startup [RUNS] [--window] [--client PROGRAM]   (default 15 runs; --window draws in
// a window on $DISPLAY, e.g. under Xvfb, instead of offscreen; --client times another build of
// karvost, to compare). Release build. Not part of the test run.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "support/ChildProcess.h"
#include "support/MedianReporter.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kGoalMs = 80;
constexpr double kLimitSeconds = 60;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Run {
    double loginViewMs = 0;  // from outside: start to the answer of the waitfor
    double wholeMs = 0;      // from outside: start to the end after quit
    std::optional<double> loggedProcessMs, loggedMainMs;
};

// The client's own line: "loginView drawn 64.0 ms after the process started, 46.2 ms after main began".
void readLoggedFigures(const fs::path& dataDir, Run& run)
{
    std::ifstream log(dataDir / "karvost.log");
    static const std::regex line(R"(loginView drawn ([0-9.]+) ms after the process started, ([0-9.]+) ms after main)");
    std::string text;
    std::smatch match;
    while (std::getline(log, text)) {
        if (!std::regex_search(text, match, line)) continue;
        run.loggedProcessMs = std::stod(match[1]);
        run.loggedMainMs = std::stod(match[2]);
    }
}

std::string client = KARVOST_CLIENT_PROGRAM;

std::optional<Run> startOnce(const fs::path& script, const fs::path& dataDir, bool window)
{
    kvtest::ChildProcess::Options env = kvtest::ChildProcess::headless();
    std::vector<std::string> args = {"--demo", "--data-dir", dataDir.string(), "--script", script.string()};
    if (window)
        env = {{"WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "KARVOST_ASSETS"}, {{"SDL_AUDIODRIVER", "dummy"}}};
    else
        args.insert(args.begin(), "--headless");
    Run run;
    auto start = Clock::now();
    auto child = kvtest::ChildProcess::start(client, args, env);
    if (!child) return std::nullopt;
    auto dump = child->readLine(kLimitSeconds);
    run.loginViewMs = millisecondsSince(start);
    if (!dump || dump->find("\"name\":\"login\"") == std::string::npos) {
        std::fprintf(stderr, "the client did not show the login view: %s\n%s\n", dump.value_or("no line").c_str(),
                     child->errors().c_str());
        return std::nullopt;
    }
    auto status = child->wait(kLimitSeconds);
    run.wholeMs = millisecondsSince(start);
    if (status != 0) {
        std::fprintf(stderr, "the client ended with status %d:\n%s\n", status.value_or(-1), child->errors().c_str());
        return std::nullopt;
    }
    readLoggedFigures(dataDir, run);
    return run;
}

struct Series {
    std::vector<double> loginView, whole, loggedProcess, loggedMain;
};

// `fresh`: every run on a new data folder (a first start); otherwise on the folder of a warm-up run.
std::optional<Series> measure(const fs::path& dir, int runs, bool window, bool fresh)
{
    Series series;
    fs::path script = dir / "login.txt";
    fs::create_directories(dir);
    std::ofstream(script) << "waitfor loginView visible 30\ndump login\nquit\n";
    fs::path kept = dir / "kept";
    if (!fresh && !startOnce(script, kept, window)) return std::nullopt;
    for (int i = 0; i < runs; ++i) {
        fs::path dataDir = fresh ? dir / ("fresh-" + std::to_string(i)) : kept;
        auto run = startOnce(script, dataDir, window);
        if (!run) return std::nullopt;
        series.loginView.push_back(run->loginViewMs);
        series.whole.push_back(run->wholeMs);
        if (run->loggedProcessMs) series.loggedProcess.push_back(*run->loggedProcessMs);
        if (run->loggedMainMs) series.loggedMain.push_back(*run->loggedMainMs);
        if (fresh) fs::remove_all(dataDir);
    }
    return series;
}

void print(const Series& s, const char* when)
{
    std::string what = std::string(when) + ", start to the login view drawn";
    kvbench::printAgainstGoal(kvbench::spreadOf(s.loginView), what.c_str(), kGoalMs, "ms");
    what = std::string(when) + ", start to the end of the process";
    kvbench::Spread whole = kvbench::spreadOf(s.whole);
    std::printf("%s: min %.3g / median %.3g / max %.3g ms\n", what.c_str(), whole.min, whole.median, whole.max);
    if (s.loggedProcess.empty()) return;
    kvbench::Spread process = kvbench::spreadOf(s.loggedProcess), main = kvbench::spreadOf(s.loggedMain);
    std::printf(
        "%s, as the client logs it: from the process's start (at the kernel's tick) min %.3g / median %.3g / "
        "max %.3g ms, from main() min %.3g / median %.3g / max %.3g ms\n",
        when, process.min, process.median, process.max, main.min, main.median, main.max);
}

}  // namespace

int main(int argc, char** argv)
{
    int runs = 15;
    bool window = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--window")
            window = true;
        else if (arg == "--client" && i + 1 < argc)
            client = argv[++i];
        else
            runs = std::max(1, std::atoi(argv[i]));
    }
    if (window && !std::getenv("DISPLAY")) {
        std::fprintf(stderr, "--window needs a display (e.g. Xvfb :99 & DISPLAY=:99)\n");
        return 1;
    }
    fs::path dir = fs::temp_directory_path() / ("karvost-startup-" + std::to_string(getpid()));
    int status = 0;
    for (bool fresh : {false, true}) {
        auto series = measure(dir, runs, window, fresh);
        if (!series) {
            status = 1;
            break;
        }
        print(*series, fresh ? "First start (new data folder)" : "Start on an existing data folder");
    }
    fs::remove_all(dir);
    return status;
}
