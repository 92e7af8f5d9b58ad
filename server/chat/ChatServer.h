#pragma once

#include <string>

#include "server/chat/ChatServerOptions.h"

namespace kvs {

// The chat server of the demo universe: Prosody, started as our own child process from the
// repository's configuration template, on a loopback port, with its data in a folder of its own.
// start() returns once the server answers: its PID file names our child and a client stream gets
// an answer. stop() ends that child by its id and waits for it. Without Prosody on the machine,
// start() fails and says so; nothing else depends on it.
class ChatServer {
  public:
    explicit ChatServer(ChatServerOptions options) : options_(std::move(options)) {}
    ChatServer(const ChatServer&) = delete;
    ChatServer& operator=(const ChatServer&) = delete;
    ~ChatServer();

    bool start();
    void stop();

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
    bool writeConfig(int port, std::string& configFile);
    bool spawn(const std::string& program, const std::string& configFile);
    bool waitUntilAnswering();
    bool childAlive();
    int pidFileValue() const;

    ChatServerOptions options_;
    int pid_ = 0;
    int port_ = 0;
};

}  // namespace kvs
