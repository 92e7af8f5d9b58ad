/*
 * Runs Prosody as a child process and reports whether it answers. begin() checks the program,
 * folder and port in the caller's thread and leaves a Pending, which launch() moves into the
 * keeper thread. That thread writes the configuration, forks, polls until the server answers,
 * fulfils the promise behind ready_ and sleeps until a stop. It alone forks, signals and reaps the
 * child; callers only set stopping_ and wake it. pid_ and port_ are atomic because both sides use
 * them.
 */
#include "server/chat/ChatServer.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <thread>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <spdlog/spdlog.h>

#include "server/chat/ProsodyConfig.h"
#include "server/core/InstallLayout.h"

namespace kvs {

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// Only a start whose port may move gets past the first attempt.
constexpr int startAttempts = 3;

// The steady clock keeps a change of the system time from shortening or stretching a wait.
double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The caller closes the descriptor; -1 when nothing accepts. SOCK_CLOEXEC keeps it out of the
// program spawn() executes.
int connectLoopback(int port) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

bool accepts(int port) {
    int fd = connectLoopback(port);
    if (fd < 0) return false;
    close(fd);
    return true;
}

std::optional<std::string> readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

// The inodes of the sockets listening on a loopback or any-address TCP port.
std::set<std::string> listeningInodes(int port) {
    std::set<std::string> inodes;
    // A listening IPv6 socket can take IPv4 connections too and is listed only in the second
    // table.
    for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        std::ifstream in(table);
        std::string line;
        // Skips the table's heading.
        std::getline(in, line);
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout, inode;
            fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >> timeout >>
                inode;
            // The local field is hexadecimal ADDRESS:PORT, so "0100007F:1466" gives port 5222;
            // state 0A means listening.
            auto colon = local.rfind(':');
            if (colon == std::string::npos || state != "0A") continue;
            if (std::stoi(local.substr(colon + 1), nullptr, 16) == port) inodes.insert(inode);
        }
    }
    return inodes;
}

}  // namespace

// Matches two views of /proc: the inodes listening on the port, and the socket links among the
// process's open descriptors.
bool ChatServer::listensOn(int pid, int port) {
    auto inodes = listeningInodes(port);
    // With ec, a descriptor folder that cannot be opened gives an empty loop, so a process already
    // gone yields false instead of an exception.
    std::error_code ec;
    for (const auto& fd : fs::directory_iterator(fs::path("/proc") / std::to_string(pid) / "fd", ec)) {
        std::string target = fs::read_symlink(fd.path(), ec).string();
        // "socket:[12345]" has 14 characters, so substr(8, 5) leaves "12345".
        if (target.rfind("socket:[", 0) == 0 && inodes.count(target.substr(8, target.size() - 9)))
            return true;
    }
    return false;
}

std::string ChatServerOptions::defaultFilesDir() {
    const char* files = std::getenv("KARVOST_CHAT_FILES");
    if (files && *files) return files;
    return InstallLayout::chatFilesDir();
}

// Destroying a std::thread that is still joinable would terminate the process, so stop() has to
// join it first.
ChatServer::~ChatServer() { stop(); }

// The order matters: when begin() fails, ready_ may be invalid and get() must not be called.
bool ChatServer::start() { return begin(false, true) && ready_.get(); }

bool ChatServer::startInBackground() { return begin(true, true); }

bool ChatServer::reserve() { return begin(true, false); }

void ChatServer::launch() {
    if (!pending_) return;
    // The promise moves into the thread, which then has to fulfil it; mutable is what lets the
    // lambda move it on to keep().
    keeper_ = std::thread([this, pending = std::move(*pending_)]() mutable {
        keep(pending.program, pending.mayMove, std::move(pending.up));
    });
    pending_.reset();
}

// portPromised pins the port because clients will be told of it; launchNow starts the thread here
// instead of leaving that to launch(). A start already prepared, under way or running counts as
// success and is not repeated.
bool ChatServer::begin(bool portPromised, bool launchNow) {
    if (pending_) {
        if (launchNow) launch();
        return true;
    }
    if (keeper_.joinable()) {
        // A start that failed is over, its thread ended: this one begins anew.
        bool failed = ready_.wait_for(std::chrono::seconds(0)) == std::future_status::ready && !ready_.get();
        // A start still under way is not ready and so counts as not failed.
        if (!failed) return true;
        // Needed before launch() assigns a new thread: assigning over a joinable one terminates
        // the process.
        keeper_.join();
    }
    std::string program = findProgram(options_.program);
    if (program.empty()) {
        spdlog::warn("chat server: {} is not installed; the chat is unavailable", options_.program);
        return false;
    }
    std::error_code ec;
    // Prosody takes relative paths in its configuration from its data folder, not from ours.
    options_.dataDir = fs::absolute(options_.dataDir, ec).lexically_normal().string();
    if (!ec) fs::create_directories(fs::path(options_.dataDir) / "data", ec);
    // Covers both steps above, as a failed absolute() skips the creation and leaves its error in
    // ec.
    if (ec) {
        spdlog::error("chat server: cannot make the folder {}: {}", options_.dataDir, ec.message());
        return false;
    }
    if (options_.port != 0 && !portFree(options_.port)) {
        spdlog::error("chat server: port {} is taken", options_.port);
        return false;
    }
    int port = options_.port != 0 ? options_.port : freePort();
    if (port == 0) {
        spdlog::error("chat server: no free port");
        return false;
    }
    port_ = port;
    // An earlier stop() leaves this true, and the new thread would give up before its first
    // attempt.
    stopping_ = false;
    std::promise<bool> up;
    // Shared, so that start(), a later begin() and holders of ready() can each read the one
    // result.
    ready_ = up.get_future().share();
    // A port nobody has been told of yet may move when someone else takes it first.
    bool mayMove = options_.port == 0 && !portPromised;
    pending_ = Pending{program, mayMove, std::move(up)};
    if (launchNow) launch();
    return true;
}

void ChatServer::keep(const std::string& program, bool mayMove, std::promise<bool> up) {
    bool ok = bringUp(program, mayMove);
    // Fulfilled before the long wait, so start() returns while this thread stays with the child.
    up.set_value(ok);
    if (!ok) return;
    {
        std::unique_lock lock(mutex_);
        // The predicate also catches a stop that came before the wait began.
        wake_.wait(lock, [this] { return stopping_; });
    }
    endChild(SIGTERM);
}

// Ends either with the child answering on port_, or with no child and port_ at 0.
bool ChatServer::bringUp(const std::string& program, bool mayMove) {
    for (int attempt = 0; attempt < startAttempts && !stopAsked(); attempt++) {
        // The first attempt uses the port begin() chose; a promised one is never replaced, as the
        // loop ends after one round without mayMove.
        if (attempt > 0) port_ = freePort();
        std::string configFile;
        // Another port would not cure a missing template, an unwritable file or a failed fork, so
        // these end the loop at once.
        if (port_ == 0 || !writeConfig(port_, configFile) || !spawn(program, configFile)) break;
        if (waitUntilAnswering()) {
            spdlog::info("chat server (pid {}) on 127.0.0.1:{} for {}", pid_.load(), port_.load(),
                         options_.domain);
            return true;
        }
        // One that is still starting keeps nothing yet: it need not be asked nicely.
        endChild(stopAsked() ? SIGKILL : SIGTERM);
        if (!mayMove) break;
    }
    port_ = 0;
    if (stopAsked())
        spdlog::info("chat server: stopped before it answered");
    else
        spdlog::error("chat server: did not start; see {}",
                      (fs::path(options_.dataDir) / "prosody.log").string());
    return false;
}

bool ChatServer::stopAsked() {
    std::lock_guard lock(mutex_);
    return stopping_;
}

bool ChatServer::writeConfig(int port, std::string& configFile) {
    auto text = readFile(fs::path(options_.filesDir) / ProsodyConfig::templateFile);
    if (!text) {
        spdlog::error("chat server: no {} in {}", ProsodyConfig::templateFile, options_.filesDir);
        return false;
    }
    std::string error;
    // The port is part of the rendered text, so each attempt writes the file anew.
    auto config = ProsodyConfig::render(*text, ProsodyConfig::values(options_, port), error);
    if (!config) {
        spdlog::error("chat server: {}: {}", ProsodyConfig::templateFile, error);
        return false;
    }
    fs::path file = fs::path(options_.dataDir) / "prosody.cfg.lua";
    // It holds the secret that Chat_Verify asks for: made ours alone before anything is in it.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    std::error_code denied;
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace, denied);
    // With failbit set the write below does nothing, so the secret stays out of a file whose
    // rights could not be narrowed, and the check after close() reports it.
    if (denied) out.setstate(std::ios::failbit);
    out << *config;
    // Closing flushes the buffer, so a full disk shows in the check that follows.
    out.close();
    if (!out) {
        spdlog::error("chat server: cannot write {}", file.string());
        return false;
    }
    // An old PID file must not pass for the new child's.
    std::error_code ec;
    fs::remove(fs::path(options_.dataDir) / "prosody.pid", ec);
    configFile = file.string();
    return true;
}

// True means only that the fork worked; a failed exec shows later in childAlive() as exit status
// 127. -F keeps Prosody in the foreground, so the forked pid stays the server's own.
bool ChatServer::spawn(const std::string& program, const std::string& configFile) {
    std::string output = (fs::path(options_.dataDir) / "prosody.out").string();
    std::vector<std::string> args{program, "-F", "--config", configFile};
    // Built before the fork, since allocating in the child could hang on a lock another thread
    // held. The pointers lead into args, which must stay unchanged from here on.
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t parent = getpid();
    pid_t pid = fork();
    if (pid < 0) {
        spdlog::error("chat server: cannot start {}", program);
        return false;
    }
    if (pid == 0) {
        // Only async-signal-safe calls here. The server goes with us if we die without stopping it.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // A parent that died before prctl() took effect sends no signal any more; the changed
        // parent id reveals it.
        if (getppid() != parent) _exit(127);
        // karvost-server blocks the stop signals in all its threads to wait for them itself; the
        // mask would pass to the child and keep it from ever hearing our stop.
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        int null = open("/dev/null", O_RDONLY);
        int log = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, 0600);
        if (null >= 0) dup2(null, 0);
        if (log >= 0) {
            dup2(log, 1);
            dup2(log, 2);
        }
        execv(argv[0], argv.data());
        // Reached only when execv fails; _exit skips the exit handlers and stream buffers copied
        // from the parent.
        _exit(127);
    }
    pid_ = pid;
    return true;
}

bool ChatServer::waitUntilAnswering() {
    auto start = Clock::now();
    while (secondsSince(start) < options_.startSeconds) {
        if (!childAlive()) return false;
        // Another server on the port would answer too: the listening socket must be our child's.
        // That look reads every socket of the machine, so it waits until something accepts at
        // all. Short tries, so that a stop meanwhile is not kept waiting.
        if (pidFileValue() == pid_ && accepts(port_) && listensOn(pid_, port_) &&
            streamAnswers(port_, options_.domain, 0.25))
            return true;
        // Waiting on wake_ instead of sleeping lets requestStop() cut the pause short.
        std::unique_lock lock(mutex_);
        if (wake_.wait_for(lock, std::chrono::milliseconds(10), [this] { return stopping_; })) return false;
    }
    spdlog::warn("chat server: no answer on port {} after {} s", port_.load(), options_.startSeconds);
    return false;
}

bool ChatServer::childAlive() {
    if (pid_ <= 0) return false;
    int status = 0;
    pid_t done = waitpid(pid_.load(), &status, WNOHANG);
    // 0 means still running. Otherwise the child is reaped and its number may be reused, so pid_
    // is cleared below to keep endChild() from signalling a stranger.
    if (done == 0) return true;
    spdlog::warn("chat server: {} ended at start (status {})", options_.program,
                 WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    pid_ = 0;
    return false;
}

int ChatServer::pidFileValue() const {
    auto text = readFile(fs::path(options_.dataDir) / "prosody.pid");
    // A missing or still empty file gives 0, which matches no child, so the server counts as not
    // ready yet.
    return text ? std::atoi(text->c_str()) : 0;
}

void ChatServer::requestStop() {
    // No thread exists yet to fulfil the promise, so it is done here and holders of ready() get
    // false.
    if (pending_) {
        pending_->up.set_value(false);
        pending_.reset();
        port_ = 0;
        spdlog::info("chat server: stopped before it was launched");
    }
    if (!keeper_.joinable()) return;
    {
        // Under the mutex, the change cannot fall between the waiter's check and its sleep, where
        // the wake-up would be lost.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
}

void ChatServer::stop() {
    requestStop();
    // A second stop() ends here, because the join below leaves keeper_ no longer joinable.
    if (!keeper_.joinable()) return;
    keeper_.join();
    port_ = 0;
}

void ChatServer::endChild(int signal) {
    int pid = pid_;
    // Without this, kill() with pid 0 would signal our whole process group.
    if (pid <= 0) return;
    ::kill(pid, signal);
    auto start = Clock::now();
    int status = 0;
    // Polls rather than blocks, so that the time limit and the waking connections get their turn.
    // A round takes about 1 ms, so looks 0, 50 and 100 connect roughly every 50 ms.
    for (int look = 0; waitpid(pid, &status, WNOHANG) == 0; ++look) {
        if (secondsSince(start) > options_.stopSeconds) {
            spdlog::warn("chat server (pid {}) did not stop within {} s; killing it", pid,
                         options_.stopSeconds);
            ::kill(pid, SIGKILL);
            // Blocking is fine here: SIGKILL cannot be ignored, and the wait removes the zombie.
            waitpid(pid, &status, 0);
            break;
        }
        // Prosody reads a signal when its event loop wakes, which an idle one does once a second:
        // a connection wakes it now, and again while it has not ended.
        if (look % 50 == 0 && port_ > 0)
            if (int fd = connectLoopback(port_); fd >= 0) close(fd);
        // Whoever quits waits for this: look often.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    spdlog::info("chat server (pid {}) stopped", pid);
    pid_ = 0;
}

std::string ChatServer::findProgram(const std::string& program) {
    // A name with a slash is taken as a path and not looked up on PATH.
    if (program.find('/') != std::string::npos) return access(program.c_str(), X_OK) == 0 ? program : "";
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        // An empty entry means the current folder, as in a shell: "/opt/bin::/bin" also tries
        // "./prosody".
        fs::path candidate = fs::path(folder.empty() ? "." : folder) / program;
        if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
    }
    return "";
}

bool ChatServer::portFree(int port) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    int yes = 1;
    // Connections left in TIME_WAIT by an earlier server then do not block the bind, while a live
    // listener still does.
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bool free = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return free;
}

int ChatServer::freePort() {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // sin_port stays 0, which lets the kernel choose a port; getsockname() below reads its choice.
    // After close() another process may take it before Prosody does.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    close(fd);
    return port;
}

bool ChatServer::streamAnswers(int port, const std::string& domain, double seconds) {
    int fd = connectLoopback(port);
    if (fd < 0) return false;
    std::string header =
        "<?xml version='1.0'?><stream:stream to='" + domain +
        "' xmlns='jabber:client' xmlns:stream='http://etherx.jabber.org/streams' version='1.0'>";
    bool answered = false;
    // MSG_NOSIGNAL makes a closed peer a failed send instead of a SIGPIPE that could end our
    // process.
    if (send(fd, header.data(), header.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(header.size())) {
        std::string reply;
        auto start = Clock::now();
        while (!answered && secondsSince(start) < seconds) {
            pollfd readable{fd, POLLIN, 0};
            // Waits at most 50 ms at a time so that the limit is checked again: with 0.25 s the
            // loop ends after about 0.3 s at the latest.
            if (poll(&readable, 1, 50) <= 0) continue;
            char buffer[512];
            ssize_t got = recv(fd, buffer, sizeof buffer, 0);
            if (got <= 0) break;
            reply.append(buffer, static_cast<std::size_t>(got));
            // Searches all that has come so far, as the tag may be split over two reads,
            // "<stream:" and then "stream".
            answered = reply.find("<stream:stream") != std::string::npos;
        }
    }
    close(fd);
    return answered;
}

}  // namespace kvs
