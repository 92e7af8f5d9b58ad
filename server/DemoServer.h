#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "server/ServerOptions.h"
#include "server/core/FailureThrottle.h"
#include "server/methods/MethodDispatcher.h"

namespace kvs {

class ApiRoutes;
class Connections;
class Database;
class HttpServer;
class PasswordGate;
class SessionUses;
class SweepSchedule;
struct Services;
class PortalRoutes;
class WebRoutes;

// The demo universe on 127.0.0.1: the portal status, the connectivity probe and one game endpoint per
// universe, over one SQLite file. It keeps no global state, so the client can run one in-process and
// tests can run several at once. start() and stop() may alternate any number of times.
class DemoServer {
  public:
    explicit DemoServer(ServerOptions options);
    DemoServer(const DemoServer&) = delete;
    DemoServer& operator=(const DemoServer&) = delete;
    ~DemoServer();

    // Opens and seeds the database, binds the port and serves on background threads. Returns once
    // the port accepts connections; false, with the reason logged, when it cannot. True when running.
    // The demo player's stored password hash is made to match the setting (a hash's worth of time)
    // before the first API request is answered, which waits for it: a start costs no hash, nor
    // does a stop before anyone called.
    bool start();
    // Binds the port now (0: a free one) and returns it, so that port() and baseUrl() are known
    // before start(), which may then run on another thread: what connects meanwhile waits in the
    // socket's queue until the server serves. 0, with the reason logged, when it cannot.
    int reserve();
    // Stops serving, waits for requests in progress and closes the database. Nothing when stopped.
    void stop();

    bool running() const { return http_ != nullptr; }
    // The port served on; 0 while stopped.
    int port() const { return port_; }
    // Connections the HTTP server holds that wait for a request or for the rest of one (tests).
    std::size_t waitingConnections() const;
    // "http://127.0.0.1:PORT".
    std::string baseUrl() const;
    // The game endpoint of a universe: baseUrl() + "/api/" + the lower-case key + "/".
    std::string endpoint(std::string_view universeKey) const;
    const ServerOptions& options() const { return options_; }
    // What the chat server must send to be answered by Chat_Verify (ChatServerOptions::verifySecret).
    const std::string& chatSecret() const { return chatSecret_; }
    // The game methods (the game's own are added at construction); add to them while the server is
    // stopped.
    MethodDispatcher& methods() { return methods_; }

  private:
    int bind(HttpServer& http);
    bool serve(std::unique_ptr<HttpServer> http, int port);
    void followDemoPassword();
    void release();

    ServerOptions options_;
    MethodDispatcher methods_;
    std::string chatSecret_;
    std::unique_ptr<FailureThrottle> chatFailures_ = std::make_unique<FailureThrottle>();
    // The seeding connection, kept open while serving: closing the file's last connection would
    // checkpoint it and remove its log, on the caller's thread, at every start.
    std::unique_ptr<Database> seeding_;
    std::unique_ptr<Connections> connections_;
    std::unique_ptr<PasswordGate> passwords_;
    std::unique_ptr<SweepSchedule> sweeps_;
    std::unique_ptr<SessionUses> sessionUses_;
    std::unique_ptr<Services> services_;
    std::unique_ptr<ApiRoutes> api_;
    std::unique_ptr<PortalRoutes> portal_;
    std::unique_ptr<WebRoutes> web_;
    std::unique_ptr<HttpServer> http_;
    std::unique_ptr<HttpServer> reserved_;  // bound by reserve(), served by start()
    std::thread thread_;
    std::atomic<bool> listenEnded_{false};
    std::atomic<int> port_{0};
};

}  // namespace kvs
