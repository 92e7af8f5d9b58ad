#pragma once

#include <atomic>
#include <condition_variable>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "server/chat/ChatServerOptions.h"

namespace kvs {

// The chat server of the demo universe: Prosody, started as our own child process from the
// repository's configuration template, on a loopback port, with its data in a folder of its own.
// The server is up once it answers: its PID file names our child and a client stream gets an
// answer. A thread of ours starts the child, waits for that and keeps the child until stop(), which
// ends it by its id and waits for it (a child hears of its parent's end from the thread that
// started it). Without Prosody on the machine, starting fails and says so; nothing else depends on
// it.
class ChatServer {
  public:
    explicit ChatServer(ChatServerOptions options) : options_(std::move(options)) {}
    ChatServer(const ChatServer&) = delete;
    ChatServer& operator=(const ChatServer&) = delete;
    ~ChatServer();

    // Returns once the server answers (true) or cannot be started (false). With port 0 a port
    // taken meanwhile by someone else makes it try another.
    bool start();
    // Chooses the port at once and returns: port() is what clients are told. The server comes up
    // meanwhile, on that port only; ready() tells whether it did. False when it cannot even begin
    // (no program, no folder, the port taken).
    bool startInBackground();
    // As startInBackground(), but the server only starts at launch(): the port and ready() are
    // there at once for whoever must be told, and the work of starting waits until the caller has
    // time for it. A stop() before launch() ends it with ready() false.
    bool reserve();
    // Starts what reserve() prepared; nothing otherwise (also when called again).
    void launch();
    // Set once the start has ended: whether the server answers. Invalid before a start.
    std::shared_future<bool> ready() const { return ready_; }
    // Ends the child, also while it is still starting. Nothing when not started.
    void stop();
    // Asks the child to end and returns at once: it ends meanwhile, and stop() waits for the rest.
    void requestStop();

    bool running() const { return pid_ > 0; }
    int port() const { return port_; }
    int pid() const { return pid_; }
    const ChatServerOptions& options() const { return options_; }

    // The full path of `program` (a name is looked up on PATH); empty when there is none.
    static std::string findProgram(const std::string& program);
    // A port on 127.0.0.1 that was free a moment ago; 0 when none could be had.
    static int freePort();
    // Whether 127.0.0.1:port can be bound now.
    static bool portFree(int port);
    // Whether a client stream to 127.0.0.1:port for `domain` gets a stream answer within `seconds`.
    static bool streamAnswers(int port, const std::string& domain, double seconds);
    // Whether process `pid` holds a socket listening on TCP `port`.
    static bool listensOn(int pid, int port);

  private:
    bool begin(bool portPromised, bool launchNow);
    void keep(const std::string& program, bool mayMove, std::promise<bool> up);
    bool bringUp(const std::string& program, bool mayMove);
    bool writeConfig(int port, std::string& configFile);
    bool spawn(const std::string& program, const std::string& configFile);
    bool waitUntilAnswering();
    bool childAlive();
    void endChild(int signal);
    int pidFileValue() const;
    bool stopAsked();

    ChatServerOptions options_;
    std::atomic<int> pid_{0};
    std::atomic<int> port_{0};
    std::shared_future<bool> ready_;
    // What reserve() prepared for launch().
    struct Pending {
        std::string program;
        bool mayMove = false;
        std::promise<bool> up;
    };
    std::optional<Pending> pending_;
    std::thread keeper_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;  // under mutex_
};

}  // namespace kvs
