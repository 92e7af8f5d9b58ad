#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

#include "server/core/Clock.h"
#include "server/core/SystemClock.h"
#include "server/core/UniverseTable.h"

namespace kvs {

// How much the server takes on at once, and from one client (server/README.md explains each).
struct ServerLimits {
    // Threads that serve whole requests, one at a time each; they start as requests come. A
    // connection holds one only while its request is processed and its reply written.
    std::size_t workers = 64;
    // Connections held while they hold no worker: idle between requests or still sending one.
    // Beyond it the one that has waited longest is closed. Every local client comes from 127.0.0.1,
    // so there is no bound per address: one client holding many connections only pushes out its own
    // oldest ones and those of others that wait idle.
    std::size_t waitingConnections = 1000;
    // Requests one kept-alive connection may carry before the server closes it, and how long it may
    // wait idle for the next one.
    std::size_t keepAliveRequests = 1000;
    std::chrono::milliseconds keepAliveIdle{5000};
    // A request's head and body must arrive within this of its first byte; a reply must be taken
    // within writeTimeout.
    std::chrono::milliseconds requestTimeout{5000};
    std::chrono::milliseconds writeTimeout{5000};
    // The largest request body. API calls send a few hundred bytes; the HTTP library refuses a form
    // body above 8 KiB anyway (413), so one figure holds for every body.
    std::size_t payloadBytes = 8 * 1024;
    // Password hashes (Argon2id, 64 MiB each) computed at once; a login or registration waits up to
    // hashWait for its turn, then is answered 503 with a Retry-After.
    std::size_t concurrentHashes = 2;
    std::chrono::milliseconds hashWait{10000};
    // A session unused this long ends (the client logs in again after 30 minutes anyway).
    std::chrono::seconds sessionIdle{2 * 3600};
};

// Everything a DemoServer needs to run; karvost-server fills it from its command line.
struct ServerOptions {
    static constexpr const char* defaultDemoUser = "commander";
    static constexpr const char* defaultDemoPassword = "demo-pass-2026";
    // What the shipped client configuration sends with a credit purchase.
    static constexpr const char* defaultPurchaseToken = "Quibsar";
    // Loopback only: the demo universe is never reachable from another machine.
    static constexpr const char* bindAddress = "127.0.0.1";

    std::string dbPath;
    // 0 picks any free port; DemoServer::port() tells which.
    int port = 0;
    // The player that exists in every world of every universe; an empty name seeds none.
    std::string demoUser = defaultDemoUser;
    std::string demoPassword = defaultDemoPassword;
    // A credit purchase counts only with this word (the client's configured "purchaseToken").
    std::string purchaseToken = defaultPurchaseToken;
    UniverseTable universes = UniverseTable::defaults();
    // The folder with the commander ship pictures "<n>.png"; empty serves none.
    std::string imageDir;
    ServerLimits limits;
    // Where the game's time comes from; tests give a ManualClock.
    std::shared_ptr<const Clock> clock = std::make_shared<SystemClock>();
};

}  // namespace kvs
