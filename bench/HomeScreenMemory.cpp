// The client's resident memory on the home screen over a stretch of its own time: the whole client
// headless on a manual clock, drawn offscreen at 1080 x 1920 at 60 frames a second, the countdown
// of an attack ticking every second and a poll reply of 50 planets with moving figures every poll
// period, as a player leaving the game open would see it. The clock is simulated, so 15 minutes of
// the client take seconds. Prints the resident memory and the text cache each minute, the growth
// from the first minute to the last and its slope, min / median / max over the runs (each run in
// a fresh process).
// `bench_HomeScreenMemory [MINUTES] [RUNS]` (15 and 3 by default).
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

#include <spdlog/spdlog.h>

#include "bench/support/HomeScreenClient.h"
#include "bench/support/MedianReporter.h"
#include "ui/GameViewController.h"

namespace {

// The process's resident memory in MB, as the system counts it.
double residentMb()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

struct Run {
    double growthMb = 0;     // from the end of the first minute to the end of the last
    double slopeKbPerS = 0;  // least squares over the minutes after the first
    double textCacheMb = 0;  // at the end
};

Run runOnce(int minutes)
{
    kvbench::HomeScreenClient client;
    // The closest attack two hours away: the countdown shows a new text every second throughout.
    client.attacks = kvbench::attacksText(2);
    const double poll = GameViewController::kPollSeconds;
    int generation = 0;
    client.reply(kvbench::planetsText(50, generation));
    client.frame();
    std::vector<double> mb;
    const int framesPerSecond = 60;
    double sincePoll = 0;
    for (int second = 1; second <= minutes * 60; ++second) {
        for (int f = 0; f < framesPerSecond; ++f) {
            client.frame(1.0 / framesPerSecond);
            sincePoll += 1.0 / framesPerSecond;
            if (sincePoll + 1e-9 >= poll) {
                sincePoll = 0;
                client.reply(kvbench::planetsText(50, ++generation));
            }
        }
        if (second % 60 == 0) {
            mb.push_back(residentMb());
            std::printf("  minute %2d: resident %.1f MB, text cache %.2f MB\n", second / 60, mb.back(),
                        static_cast<double>(client.target->renderer().texts().cachedBytes()) / (1 << 20));
            std::fflush(stdout);
        }
    }
    Run run;
    run.textCacheMb = static_cast<double>(client.target->renderer().texts().cachedBytes()) / (1 << 20);
    if (mb.size() < 2) return run;
    run.growthMb = mb.back() - mb.front();
    // Slope of MB over seconds from minute 1 on.
    double sx = 0, sy = 0, sxx = 0, sxy = 0, k = 0;
    for (std::size_t i = 0; i < mb.size(); ++i) {
        double x = 60.0 * static_cast<double>(i + 1), y = mb[i];
        sx += x;
        sy += y;
        sxx += x * x;
        sxy += x * y;
        ++k;
    }
    run.slopeKbPerS = (k * sxy - sx * sy) / (k * sxx - sx * sx) * 1024;
    return run;
}

}  // namespace

int main(int argc, char** argv)
{
    spdlog::set_level(spdlog::level::warn);
    int minutes = argc > 1 ? std::atoi(argv[1]) : 15;
    int runs = argc > 2 ? std::atoi(argv[2]) : 3;
    if (minutes < 2 || runs < 1) {
        std::printf("usage: bench_HomeScreenMemory [MINUTES >= 2] [RUNS >= 1]\n");
        return 2;
    }
    std::vector<double> growth, slope, cache;
    for (int r = 1; r <= runs; ++r) {
        std::printf("run %d, %d minutes of the client's clock on the home screen:\n", r, minutes);
        std::fflush(stdout);
        // Each run in a process of its own: in one process a later run reuses the heap the earlier
        // ones left and would show no growth.
        int pipeFds[2];
        if (pipe(pipeFds) != 0) return 1;
        pid_t child = fork();
        if (child < 0) return 1;
        if (child == 0) {
            close(pipeFds[0]);
            Run run = runOnce(minutes);
            bool written = write(pipeFds[1], &run, sizeof run) == static_cast<ssize_t>(sizeof run);
            std::fflush(stdout);
            _exit(written ? 0 : 1);
        }
        close(pipeFds[1]);
        Run run;
        bool readOk = read(pipeFds[0], &run, sizeof run) == static_cast<ssize_t>(sizeof run);
        close(pipeFds[0]);
        int status = 0;
        waitpid(child, &status, 0);
        if (!readOk || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::printf("run %d failed\n", r);
            return 1;
        }
        growth.push_back(run.growthMb);
        slope.push_back(run.slopeKbPerS);
        cache.push_back(run.textCacheMb);
    }
    auto g = kvbench::spreadOf(growth), s = kvbench::spreadOf(slope), c = kvbench::spreadOf(cache);
    std::printf(
        "home screen, resident memory growth per second after the first minute: min %.3g / median %.3g / "
        "max %.3g KB/s\n",
        s.min, s.median, s.max);
    std::printf("home screen, text cache at the end: min %.3g / median %.3g / max %.3g MB\n", c.min, c.median, c.max);
    std::string what = "home screen, resident memory after " + std::to_string(minutes) + " minutes against after 1";
    kvbench::printAgainstGoal(g, what.c_str(), 10, "MB");
    return 0;
}
