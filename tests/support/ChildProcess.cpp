/*
 * Runs a program over three pipes and collects its output without letting either side block the
 * other for good. Reading goes through pump, which fills one buffer for output and one for errors;
 * readLine, waitForErrors and wait call it in a loop until they have what they need or their time
 * is up. A descriptor of -1 marks a pipe that has ended, and a process id of -1 a child already
 * reaped. The destructor closes the input, kills a child whose exit status was not collected and
 * closes what is left.
 */
#include "support/ChildProcess.h"

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace kvtest {

namespace {

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::vector<std::string> childEnvironment(const ChildProcess::Options& options)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        std::string name = entry.substr(0, entry.find('='));
        bool drop = false;
        for (const auto& unset : options.unsetEnv) drop = drop || name == unset;
        // Names about to be set are dropped too, so the child sees one entry for each and not the
        // inherited value beside the new one.
        for (const auto& [key, value] : options.setEnv) drop = drop || name == key;
        if (!drop) env.push_back(entry);
    }
    for (const auto& [key, value] : options.setEnv) env.push_back(key + "=" + value);
    return env;
}

}  // namespace

std::unique_ptr<ChildProcess> ChildProcess::start(const std::string& program, const std::vector<std::string>& args,
                                                  const Options& options)
{
    int in[2], out[2], err[2];
    // Close-on-exec keeps the parent's pipe ends out of the new program. If the child held the
    // write end of its own input, it would never see that input end.
    if (pipe2(in, O_CLOEXEC) != 0) return nullptr;
    if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) return nullptr;

    // Everything the child needs is built before fork: only async-signal-safe calls after it.
    std::vector<std::string> env = childEnvironment(options);
    // These pointers refer to the strings in program, args and env, which must stay alive and
    // unchanged until execve.
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    pid_t pid = fork();
    if (pid < 0) return nullptr;
    if (pid == 0) {
        // The copies made by dup2 do not carry the close-on-exec flag, so descriptors 0, 1 and 2
        // survive execve.
        dup2(in[0], 0);
        dup2(out[1], 1);
        dup2(err[1], 2);
        execve(program.c_str(), argv.data(), envp.data());
        // Reached only when execve fails, so that failure shows up as exit status 127 from wait.
        // _exit skips the exit handlers and stream flushing inherited from the test process.
        _exit(127);
    }
    // The parent must let go of the child's ends: while it held a write end of the output pipes,
    // reading them would never report the end.
    close(in[0]);
    close(out[1]);
    close(err[1]);
    std::unique_ptr<ChildProcess> child(new ChildProcess);
    child->m_pid = pid;
    child->m_in = in[1];
    child->m_outFd = out[0];
    child->m_errFd = err[0];
    fcntl(child->m_outFd, F_SETFL, O_NONBLOCK);
    fcntl(child->m_errFd, F_SETFL, O_NONBLOCK);
    return child;
}

ChildProcess::~ChildProcess()
{
    closeInput();
    if (!m_status) kill();
    if (m_outFd >= 0) close(m_outFd);
    if (m_errFd >= 0) close(m_errFd);
}

void ChildProcess::kill()
{
    if (m_pid <= 0) return;
    ::kill(m_pid, SIGKILL);
    int status = 0;
    waitpid(m_pid, &status, 0);
    // Once reaped, the id may be given to another process; -1 keeps a second call from signalling
    // that one.
    m_pid = -1;
}

bool ChildProcess::writeLine(const std::string& line)
{
    if (m_in < 0) return false;
    std::string data = line + "\n";
    std::size_t done = 0;
    // A dead child must fail the write, not kill the test with SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);
    while (done < data.size()) {
        // A pipe may accept only part of the data, so the loop goes on from the first byte not yet
        // written.
        ssize_t n = write(m_in, data.data() + done, data.size() - done);
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

void ChildProcess::closeInput()
{
    if (m_in >= 0) close(m_in);
    m_in = -1;
}

bool ChildProcess::pump(double timeoutSeconds)
{
    pollfd fds[2];
    int count = 0;
    if (m_outFd >= 0) fds[count++] = {m_outFd, POLLIN, 0};
    if (m_errFd >= 0) fds[count++] = {m_errFd, POLLIN, 0};
    if (count == 0) return false;
    // Whole milliseconds: 0.0004 s becomes 0, a poll that returns at once, and the caller's loop
    // then checks its clock again.
    int ready = poll(fds, static_cast<nfds_t>(count), static_cast<int>(timeoutSeconds * 1000));
    // A time-out or an interrupted poll is not the end of the output, so callers go on and check
    // their own limit.
    if (ready <= 0) return true;
    for (int i = 0; i < count; i++) {
        // A hang-up is handled by reading as well, since the pipe may still hold data; the end is
        // only taken from a read of 0.
        if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        char buffer[4096];
        ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
        // Settled before the descriptor is set to -1 below, when the comparison would no longer
        // tell the two pipes apart.
        bool isOut = fds[i].fd == m_outFd;
        if (n > 0) {
            (isOut ? m_out : m_err).append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
            close(fds[i].fd);
            (isOut ? m_outFd : m_errFd) = -1;
        }
    }
    return true;
}

std::optional<std::string> ChildProcess::readLine(double timeoutSeconds)
{
    auto start = std::chrono::steady_clock::now();
    while (true) {
        // Looks in the buffer before the clock, so lines already read are still returned after the
        // time is up or the output has ended. With "a\nb" buffered it returns "a" and keeps "b",
        // which is not returned until its newline arrives.
        auto newline = m_out.find('\n');
        if (newline != std::string::npos) {
            std::string line = m_out.substr(0, newline);
            m_out.erase(0, newline + 1);
            return line;
        }
        double left = timeoutSeconds - secondsSince(start);
        if (left <= 0 || m_outFd < 0) return std::nullopt;
        pump(left);
    }
}

bool ChildProcess::waitForErrors(const std::string& text, double timeoutSeconds)
{
    auto start = std::chrono::steady_clock::now();
    // Searches everything read so far and removes nothing, so text from before the call matches at
    // once.
    while (m_err.find(text) == std::string::npos) {
        double left = timeoutSeconds - secondsSince(start);
        if (left <= 0 || m_errFd < 0) return false;
        pump(left);
    }
    return true;
}

std::optional<int> ChildProcess::wait(double timeoutSeconds)
{
    if (m_status) return m_status;
    auto start = std::chrono::steady_clock::now();
    // Drains both pipes before reaping, because a child blocked on a full pipe would never exit.
    while (m_outFd >= 0 || m_errFd >= 0) {
        double left = timeoutSeconds - secondsSince(start);
        if (left <= 0) {
            kill();
            return std::nullopt;
        }
        pump(left);
    }
    // Both outputs ended: the child is exiting; reap it, still within the limit.
    while (true) {
        int status = 0;
        // Does not block, since a child can close its outputs and keep running; the time limit
        // still holds in this loop.
        pid_t done = waitpid(m_pid, &status, WNOHANG);
        if (done == m_pid) {
            m_pid = -1;
            if (!WIFEXITED(status)) return std::nullopt;
            m_status = WEXITSTATUS(status);
            return m_status;
        }
        if (secondsSince(start) > timeoutSeconds) {
            kill();
            return std::nullopt;
        }
        usleep(10000);
    }
}

std::vector<int> ChildProcess::runningWith(const std::string& argument)
{
    std::vector<int> pids;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream stat(entry.path() / "stat");
        std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        // The process name stands in parentheses and may itself contain one, so the last ")" is
        // the one that ends it. In "42 (sh) Z 1" the state letter Z after it marks a zombie. A
        // process that vanished since the listing gives empty text and is skipped.
        auto nameEnd = text.rfind(')');
        if (nameEnd == std::string::npos || text.compare(nameEnd, 3, ") Z") == 0) continue;
        std::ifstream cmdline(entry.path() / "cmdline");
        std::string word;
        // The arguments are separated by null bytes, and one must match in full, not just in part.
        while (std::getline(cmdline, word, '\0')) {
            if (word != argument) continue;
            pids.push_back(std::stoi(name));
            break;
        }
    }
    return pids;
}

}  // namespace kvtest
