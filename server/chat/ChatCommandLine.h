#pragma once

#include <memory>
#include <ostream>
#include <string>

#include "server/chat/ChatServer.h"

namespace CLI {
class App;
}

namespace kvs {

class DemoServer;

// The chat part of karvost-server: its command-line options, the sign-in method it adds to the
// demo universe, and the chat server it starts next to it (unless --no-chat).
class ChatCommandLine {
  public:
    void addOptions(CLI::App& app);
    // Settles the chat server's folder next to the database; before the demo universe starts.
    void prepare(DemoServer& server);
    // Starts the chat server for the running demo universe and prints where it is, or that the
    // chat is unavailable. The demo universe goes on either way.
    void start(const DemoServer& server, std::ostream& out);
    void stop();

  private:
    ChatServerOptions options_;
    bool disabled_ = false;
    std::unique_ptr<ChatServer> chat_;
};

}  // namespace kvs
