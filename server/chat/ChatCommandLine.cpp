/*
 * Binds the chat options of the command line to a ChatServerOptions and runs one ChatServer beside
 * the demo universe. The calls build on each other: parsing fills the options, prepare() derives
 * the data folder, start() adds the universe's address and secret and builds the ChatServer, and
 * stop() destroys it. A failed start leaves no ChatServer behind.
 */
#include "server/chat/ChatCommandLine.h"

#include <CLI/CLI.hpp>

#include "server/DemoServer.h"

namespace kvs {

void ChatCommandLine::addOptions(CLI::App& app) {
    app.add_flag("--no-chat", disabled_, "Do not start the chat server (Prosody)");
    app.add_option("--chat-port", options_.port, "TCP port of the chat server (0 = any free port)")
        ->capture_default_str()
        ->check(CLI::Range(0, 65535));
    app.add_option("--chat-domain", options_.domain, "Domain of the chat accounts")->capture_default_str();
    app.add_option("--chat-rooms-domain", options_.roomsDomain, "Domain of the chat rooms")
        ->capture_default_str();
    // No default is captured: the folder stays empty until prepare() knows the database path.
    app.add_option("--chat-dir", options_.dataDir,
                   "Folder of the chat server's configuration, log and data (default: <db>.chat)");
    app.add_option("--chat-session-check-seconds", options_.sessionCheckSeconds,
                   "How often the chat server asks whether each open stream's game session goes on")
        ->capture_default_str()
        ->check(CLI::Range(1, 3600));
    app.add_option("--chat-quick-settle-seconds", options_.quickSettleSeconds,
                   "How long a quick room takes more players after its second came")
        ->capture_default_str()
        ->check(CLI::Range(0.0, 600.0));
    app.add_option("--chat-files", options_.filesDir, "Folder of the chat server's template and plugins")
        ->capture_default_str();
}

void ChatCommandLine::prepare(DemoServer& server) {
    // A given --chat-dir wins; otherwise a dbPath of "game.db" gives "game.db.chat".
    if (options_.dataDir.empty()) options_.dataDir = server.options().dbPath + ".chat";
}

void ChatCommandLine::start(const DemoServer& server, std::ostream& out) {
    if (disabled_) return;
    // ChatServer takes its options by value, so both must be set before it is built.
    options_.verifyUrl = server.baseUrl() + "/api/";
    options_.verifySecret = server.chatSecret();
    chat_ = std::make_unique<ChatServer>(options_);
    if (!chat_->start()) {
        chat_.reset();
        out << "karvost-server chat unavailable" << std::endl;
        return;
    }
    out << "karvost-server chat on 127.0.0.1:" << chat_->port() << " domain " << options_.domain << " rooms "
        << options_.roomsDomain << std::endl;
}

void ChatCommandLine::stop() { chat_.reset(); }

}  // namespace kvs
