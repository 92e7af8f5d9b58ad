/*
 * Builds, runs and takes down an HTTP server over one SQLite file, with the game methods
 * registered once at construction. start() seeds the database, builds the shared services and the
 * routes that use them, installs the routes and hands the server to serve(), which runs it on a
 * thread. reserve() may come first and bind the port early; start() then takes over that bound
 * server. Failures after seeding begins and normal stops both end in release(), which returns the
 * object to its stopped state, ready for another start.
 */
#include "server/DemoServer.h"

#include <cerrno>
#include <chrono>
#include <cstring>

#include <httplib.h>
#include <spdlog/spdlog.h>

#include "server/core/FailureThrottle.h"
#include "server/core/PasswordGate.h"
#include "server/core/RandomHex.h"
#include "server/db/Connections.h"
#include "server/db/Database.h"
#include "server/http/HttpServer.h"
#include "server/methods/AccountMethods.h"
#include "server/methods/ChatMethods.h"
#include "server/methods/EconomyMethods.h"
#include "server/methods/FleetMethods.h"
#include "server/methods/GalaxyMethods.h"
#include "server/methods/MessageMethods.h"
#include "server/methods/NewsMethods.h"
#include "server/methods/PlanetMethods.h"
#include "server/methods/RankingMethods.h"
#include "server/methods/RecyclingMethods.h"
#include "server/methods/Services.h"
#include "server/methods/StoreMethods.h"
#include "server/routes/ApiRoutes.h"
#include "server/routes/PortalRoutes.h"
#include "server/routes/WebRoutes.h"
#include "server/rules/SessionUses.h"
#include "server/rules/SweepSchedule.h"
#include "server/seed/DemoSeed.h"

namespace kvs {

DemoServer::DemoServer(ServerOptions options) : options_(std::move(options)) {
    // start() dereferences the clock without a test, so options given without one get the system
    // clock here.
    if (!options_.clock) options_.clock = std::make_shared<SystemClock>();
    // A new one at every run: the chat server is told it in the configuration written for it.
    chatSecret_ = randomHex(32).value_or("");
    // The registrations live in methods_, which release() leaves alone, so they serve every later
    // start as well.
    AccountMethods::install(methods_);
    RankingMethods::install(methods_);
    PlanetMethods::install(methods_);
    EconomyMethods::install(methods_);
    FleetMethods::install(methods_);
    GalaxyMethods::install(methods_);
    NewsMethods::install(methods_);
    ChatMethods::install(methods_);
    MessageMethods::install(methods_);
    StoreMethods::install(methods_);
    RecyclingMethods::install(methods_);
}

DemoServer::~DemoServer() { stop(); }

bool DemoServer::start() {
    if (running()) return true;
    if (options_.dbPath.empty()) {
        spdlog::error("demo universe: no database file given");
        return false;
    }
    // 0 passes because it asks for a free port; -1 and 65536 are refused.
    if (options_.port < 0 || options_.port > 65535) {
        spdlog::error("demo universe: port {} is out of range", options_.port);
        return false;
    }
    DemoSeed::Result seeded;
    seeding_ = Database::open(options_.dbPath);
    if (seeding_)
        seeded = DemoSeed::apply(*seeding_, options_.universes, options_.demoUser, options_.demoPassword,
                                 options_.clock->now());
    // release() also gives up a port bound by reserve(), so after this failure port() is 0 again
    // and a later start() binds anew.
    if (!seeded) {
        spdlog::error("demo universe: cannot prepare the database {}", options_.dbPath);
        release();
        return false;
    }
    connections_ = std::make_unique<Connections>(options_.dbPath);
    // A reserved server already listens, so its port is kept. Otherwise 0 marks that bind() is
    // still to come, after the routes are installed.
    int port = reserved_ ? port_.load() : 0;
    auto http = reserved_ ? std::move(reserved_) : std::make_unique<HttpServer>(options_.limits);
    const ServerLimits& limits = options_.limits;
    passwords_ = std::make_unique<PasswordGate>(limits.concurrentHashes, limits.hashWait);
    sweeps_ = std::make_unique<SweepSchedule>();
    sessionUses_ = std::make_unique<SessionUses>(limits.sessionIdle.count());
    // The pointers from get() do not own anything: the throttle and the session uses must outlive
    // the services.
    services_ = std::make_unique<Services>(Services{*passwords_, *sweeps_, limits.sessionIdle.count(),
                                                    options_.purchaseToken, chatSecret_, chatFailures_.get(),
                                                    sessionUses_.get()});
    api_ =
        std::make_unique<ApiRoutes>(options_.universes, *connections_, methods_, *services_, *options_.clock);
    portal_ = std::make_unique<PortalRoutes>(options_.universes);
    web_ = std::make_unique<WebRoutes>(options_.universes, options_.imageDir, *connections_);
    web_->load();
    api_->install(*http);
    portal_->install(*http);
    web_->install(*http);
    if (port == 0) port = bind(*http);
    if (port == 0) {
        release();
        return false;
    }
    if (seeded.demoPasswordUnchecked) api_->beforeFirstRequest([this] { followDemoPassword(); });
    return serve(std::move(http), port);
}

int DemoServer::reserve() {
    // A repeated call returns the port already held instead of binding a second one.
    if (running() || reserved_) return port_;
    if (options_.port < 0 || options_.port > 65535) {
        spdlog::error("demo universe: port {} is out of range", options_.port);
        return 0;
    }
    auto http = std::make_unique<HttpServer>(options_.limits);
    int port = bind(*http);
    if (port == 0) return 0;
    reserved_ = std::move(http);
    port_ = port;
    return port;
}

// Returns 0 on failure. The log reads errno, so no call that could change it may come between the
// bind and the message.
int DemoServer::bind(HttpServer& http) {
    int port = http.bindAndListen(ServerOptions::bindAddress, options_.port);
    if (port == 0)
        spdlog::error("demo universe: cannot listen on {}:{}: {}", ServerOptions::bindAddress, options_.port,
                      std::strerror(errno));
    return port;
}

// Uses a connection of its own, not seeding_. A failure is only logged, and the server goes on.
void DemoServer::followDemoPassword() {
    auto db = Database::connect(options_.dbPath);
    if (!db || !DemoSeed::followPassword(*db, options_.universes, options_.demoUser, options_.demoPassword))
        spdlog::error(
            "demo universe: the demo player's password could not be brought in line with the setting");
}

bool DemoServer::serve(std::unique_ptr<HttpServer> http, int port) {
    http_ = std::move(http);
    listenEnded_ = false;
    // The thread holds a plain pointer, so http_ must stay alive until the join in stop().
    // listenEnded_ is set when listening returns, even at once on a failure; without it the wait
    // below could go on forever.
    thread_ = std::thread([this, server = http_.get()] {
        server->listen_after_bind();
        listenEnded_ = true;
    });
    // The socket already listens, but stop() only reaches the accept loop once it runs, which the
    // thread's first step marks.
    while (!http_->is_running() && !listenEnded_) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (!http_->is_running()) {
        spdlog::error("demo universe: the server on port {} did not start", port);
        stop();
        return false;
    }
    // Stored before the log line because baseUrl() reads it. Without a reservation, port() stays 0
    // until this point.
    port_ = port;
    spdlog::info("demo universe listening on {}", baseUrl());
    return true;
}

std::size_t DemoServer::waitingConnections() const { return http_ ? http_->waitingConnections() : 0; }

// The order matters: stopServing() lets the listening thread return, the join waits for it, and
// only then is what it used destroyed. Calling this again finds nothing to stop, and it also drops
// a reservation that was never started.
void DemoServer::stop() {
    if (http_) http_->stopServing();
    if (thread_.joinable()) thread_.join();
    if (port_ != 0) spdlog::info("demo universe on port {} stopped", port_.load());
    release();
}

// Users go before what they use: the server before its routes, the routes before the services, the
// services before the gate, schedule and session uses they were built from. seeding_ goes last so
// that it outlives the other connections.
void DemoServer::release() {
    http_.reset();
    reserved_.reset();
    api_.reset();
    portal_.reset();
    web_.reset();
    services_.reset();
    sweeps_.reset();
    sessionUses_.reset();
    passwords_.reset();
    connections_.reset();
    seeding_.reset();
    port_ = 0;
}

std::string DemoServer::baseUrl() const {
    return std::string("http://") + ServerOptions::bindAddress + ":" + std::to_string(port_.load());
}

// The key "Borealis" gives a path of /api/borealis/. While stopped without a reservation, the port
// in it is 0.
std::string DemoServer::endpoint(std::string_view universeKey) const {
    return baseUrl() + "/api/" + UniverseTable::lowerCase(universeKey) + "/";
}

}  // namespace kvs
