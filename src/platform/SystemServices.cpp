#include "platform/SystemServices.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <random>
#include <string_view>
#include <thread>
#include <utility>

#include <spdlog/spdlog.h>

extern char** environ;

namespace kv {

namespace {

bool startsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return a == std::tolower(static_cast<unsigned char>(b));
           });
}

bool isWebAddress(const std::string& url)
{
    return startsWithNoCase(url, "http://") || startsWithNoCase(url, "https://");
}

// The part before the first ':' (at most a few characters), enough to say why an address was refused.
std::string schemeOf(const std::string& url)
{
    std::string scheme = url.substr(0, std::min(url.find(':'), std::size_t{16}));
    std::replace_if(
        scheme.begin(), scheme.end(), [](unsigned char c) { return !std::isalnum(c); }, '?');
    return scheme;
}

// Sets up the child: no inherited descriptors beyond the standard three, nothing on our standard
// output (the automation driver answers there), default signals, its own session.
class SpawnSetup {
public:
    SpawnSetup()
    {
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, STDERR_FILENO, STDOUT_FILENO);
        posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);

        posix_spawnattr_init(&attributes);
        sigset_t none;
        sigemptyset(&none);
        sigset_t defaults;
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGPIPE);
        sigaddset(&defaults, SIGINT);
        sigaddset(&defaults, SIGTERM);
        posix_spawnattr_setsigmask(&attributes, &none);
        posix_spawnattr_setsigdefault(&attributes, &defaults);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSID);
    }
    ~SpawnSetup()
    {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
};

std::mt19937& generator()
{
    thread_local std::mt19937 engine{std::random_device{}()};
    return engine;
}

}  // namespace

// The address goes to xdg-open as one argument, never through a shell. A detached thread waits for
// the child so that it does not stay a zombie, without touching the program's SIGCHLD handling.
void DesktopSystemServices::openUrl(const std::string& url, std::function<void()> failed)
{
    if (!isWebAddress(url)) {
        spdlog::warn("system: refused to open an address that is not http or https (scheme \"{}\")", schemeOf(url));
        return;
    }
    SpawnSetup setup;
    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, program.c_str(), &setup.actions, &setup.attributes, argv, environ);
    if (rc != 0) {
        spdlog::error("system: cannot start xdg-open: {}", std::strerror(rc));
        if (failed) m_pending->push(std::move(failed));
        return;
    }
    spdlog::info("system: opening an address in the browser");
    std::thread([pid, pending = m_pending, failed = std::move(failed)]() mutable {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            spdlog::warn("system: xdg-open ended with status {}", WIFEXITED(status) ? WEXITSTATUS(status) : -1);
            if (failed) pending->push(std::move(failed));
        }
    }).detach();
}

void DesktopSystemServices::runPending()
{
    for (auto& fn : m_pending->takeAll()) fn();
}

int DesktopSystemServices::randomInt(int low, int high)
{
    if (low > high) std::swap(low, high);
    return std::uniform_int_distribution<int>(low, high)(generator());
}

}  // namespace kv
