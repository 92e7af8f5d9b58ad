/*
 * Starts a dbus-daemon in the foreground as a child process and takes its bus address from the
 * first line it prints. start() returns the object only once that line is there, so address() is
 * filled in for every caller. The object owns the child, and both failure paths drop it on return.
 */
#include "support/PrivateSessionBus.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "support/TestPaths.h"

namespace kvtest {

namespace {

// The program's path on PATH (the child is started without a search).
std::string onPath(const std::string& program)
{
    const char* path = std::getenv("PATH");
    // An unset PATH falls back to the two usual folders.
    std::stringstream folders(path ? path : "/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        std::filesystem::path candidate = std::filesystem::path(folder) / program;
        std::error_code ec;
        if (std::filesystem::exists(candidate, ec)) return candidate.string();
    }
    return program;
}

}  // namespace

std::unique_ptr<PrivateSessionBus> PrivateSessionBus::start(std::string* error)
{
    std::string folder = makeTempDir("karvost-bus");
    // The constructor is private, which std::make_unique could not reach.
    std::unique_ptr<PrivateSessionBus> bus(new PrivateSessionBus());
    bus->m_daemon = ChildProcess::start(
        onPath("dbus-daemon"),
        {"--session", "--nofork", "--nopidfile", "--print-address=1", "--address=unix:dir=" + folder},
        ChildProcess::headless());
    if (!bus->m_daemon) {
        if (error) *error = "dbus-daemon could not be started (scripts/setup installs it)";
        return nullptr;
    }
    // The daemon prints its address once it listens.
    auto line = bus->m_daemon->readLine(20);
    // No line and an empty line both count as failure, and the daemon's error output gives the
    // reason.
    if (!line || line->empty()) {
        if (error) *error = "dbus-daemon printed no address: " + bus->m_daemon->errors();
        return nullptr;
    }
    bus->m_address = *line;
    return bus;
}

}  // namespace kvtest
