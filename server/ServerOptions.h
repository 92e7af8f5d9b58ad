#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "server/core/Clock.h"
#include "server/core/SystemClock.h"
#include "server/core/UniverseTable.h"

namespace kvs {

// How much the server takes on at once.
struct ServerLimits {
    // Threads that serve connections (each serves one kept-alive connection at a time); they start
    // as connections come.
    std::size_t workers = 192;
    // Requests one kept-alive connection may carry before the server closes it.
    std::size_t keepAliveRequests = 1000;
};

// Everything a DemoServer needs to run; karvost-server fills it from its command line.
struct ServerOptions {
    static constexpr const char* defaultDemoUser = "commander";
    static constexpr const char* defaultDemoPassword = "demo-pass-2026";
    // Loopback only: the demo universe is never reachable from another machine.
    static constexpr const char* bindAddress = "127.0.0.1";

    std::string dbPath;
    // 0 picks any free port; DemoServer::port() tells which.
    int port = 0;
    // The player that exists in every world of every universe; an empty name seeds none.
    std::string demoUser = defaultDemoUser;
    std::string demoPassword = defaultDemoPassword;
    UniverseTable universes = UniverseTable::defaults();
    // The folder with the commander ship pictures "<n>.png"; empty serves none.
    std::string imageDir;
    ServerLimits limits;
    // Where the game's time comes from; tests give a ManualClock.
    std::shared_ptr<const Clock> clock = std::make_shared<SystemClock>();
};

}  // namespace kvs
