#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kvtest {

// A program run by a test, with pipes on its standard input, output and error. Every wait is
// bounded by real time; a child still running when the object goes away is killed and reaped.
class ChildProcess {
public:
    struct Options {
        std::vector<std::string> unsetEnv;
        std::vector<std::pair<std::string, std::string>> setEnv;
    };
    // The client with no display, no desktop bus (nor the per-user one) and no asset override:
    // SDL's dummy drivers.
    static Options headless()
    {
        return {{"DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR", "KARVOST_ASSETS"},
                {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}, {"SDL_RENDER_DRIVER", "software"}}};
    }

    // Null when the program cannot be started.
    static std::unique_ptr<ChildProcess> start(const std::string& program, const std::vector<std::string>& args,
                                               const Options& options);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool writeLine(const std::string& line);
    void closeInput();
    // The next line of standard output (without its newline); null at the end of the output or
    // when none comes in time.
    std::optional<std::string> readLine(double timeoutSeconds);
    // Reads until standard error holds `text`; false when the error output ends or the time runs
    // out first.
    bool waitForErrors(const std::string& text, double timeoutSeconds);
    // Waits for the end, reading both outputs; the exit status, or null (and killed) on time-out
    // or a signal.
    std::optional<int> wait(double timeoutSeconds);

    // What was read so far and not taken by readLine.
    const std::string& output() const { return m_out; }
    const std::string& errors() const { return m_err; }
    // The process id, to signal it as a service manager would.
    int pid() const { return m_pid; }

    // The ids of the live processes (zombies aside) with `argument` as one of their command-line
    // arguments: what a program left running.
    static std::vector<int> runningWith(const std::string& argument);

private:
    ChildProcess() = default;
    // Reads whatever is available within `timeoutSeconds`; false when both outputs have ended.
    bool pump(double timeoutSeconds);
    void kill();

    int m_pid = -1;
    int m_in = -1, m_outFd = -1, m_errFd = -1;
    std::string m_out, m_err;
    std::optional<int> m_status;
};

}  // namespace kvtest
