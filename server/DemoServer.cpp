#include "server/DemoServer.h"

#include <cerrno>
#include <chrono>
#include <cstring>

#include <sys/socket.h>

#include <httplib.h>
#include <spdlog/spdlog.h>

#include "server/db/Database.h"
#include "server/methods/AccountMethods.h"
#include "server/methods/FleetMethods.h"
#include "server/methods/NewsMethods.h"
#include "server/methods/PlanetMethods.h"
#include "server/methods/RankingMethods.h"
#include "server/routes/ApiRoutes.h"
#include "server/routes/PortalRoutes.h"
#include "server/routes/WebRoutes.h"
#include "server/seed/DemoSeed.h"

namespace kvs {

namespace {

constexpr std::size_t kWorkers = 64;

// An idle kept-alive connection holds a worker until this runs out, and stop() waits for the
// workers: short, so stopping takes about a second even while a client stays connected.
constexpr time_t keepAliveSeconds = 1;

// Address reuse lets a restart bind while old connections linger, but not port sharing (the
// library's default): a second server on a taken port must fail, not split the requests.
void listenOptions(int socket) {
    int yes = 1;
    setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
}

}  // namespace

DemoServer::DemoServer(ServerOptions options) : options_(std::move(options)) {
    if (!options_.clock) options_.clock = std::make_shared<SystemClock>();
    AccountMethods::install(methods_);
    RankingMethods::install(methods_);
    PlanetMethods::install(methods_);
    FleetMethods::install(methods_);
    NewsMethods::install(methods_);
}

DemoServer::~DemoServer() { stop(); }

bool DemoServer::start() {
    if (running()) return true;
    if (options_.dbPath.empty()) {
        spdlog::error("demo universe: no database file given");
        return false;
    }
    if (options_.port < 0 || options_.port > 65535) {
        spdlog::error("demo universe: port {} is out of range", options_.port);
        return false;
    }
    db_ = Database::open(options_.dbPath);
    if (!db_ || !DemoSeed::apply(*db_, options_.universes, options_.demoUser, options_.demoPassword,
                                 options_.clock->now())) {
        spdlog::error("demo universe: cannot prepare the database {}", options_.dbPath);
        release();
        return false;
    }
    auto http = std::make_unique<httplib::Server>();
    api_ = std::make_unique<ApiRoutes>(options_.universes, *db_, methods_, *options_.clock);
    portal_ = std::make_unique<PortalRoutes>(options_.universes);
    web_ = std::make_unique<WebRoutes>(options_.universes, options_.imageDir);
    web_->load();
    api_->install(*http);
    portal_->install(*http);
    web_->install(*http);
    http->set_keep_alive_timeout(keepAliveSeconds);
    // Each kept-alive connection holds a worker until it times out; the library's default pool (the
    // core count, 8 at least) is soon taken by a few clients and new connections then wait seconds.
    http->new_task_queue = [] { return new httplib::ThreadPool(kWorkers); };
    // Without it a small reply waits for the peer's delayed acknowledgement, about 40 ms each.
    http->set_tcp_nodelay(true);
    http->set_socket_options(listenOptions);

    int port = options_.port;
    bool bound = port == 0 ? (port = http->bind_to_any_port(ServerOptions::bindAddress)) > 0
                           : http->bind_to_port(ServerOptions::bindAddress, port);
    if (!bound) {
        spdlog::error("demo universe: cannot listen on {}:{}: {}", ServerOptions::bindAddress, options_.port,
                      std::strerror(errno));
        release();
        return false;
    }
    return serve(std::move(http), port);
}

bool DemoServer::serve(std::unique_ptr<httplib::Server> http, int port) {
    http_ = std::move(http);
    listenEnded_ = false;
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
    port_ = port;
    spdlog::info("demo universe listening on {}", baseUrl());
    return true;
}

void DemoServer::stop() {
    if (http_) http_->stop();
    if (thread_.joinable()) thread_.join();
    if (port_ != 0) spdlog::info("demo universe on port {} stopped", port_);
    release();
}

void DemoServer::release() {
    http_.reset();
    api_.reset();
    portal_.reset();
    web_.reset();
    db_.reset();
    port_ = 0;
}

std::string DemoServer::baseUrl() const {
    return std::string("http://") + ServerOptions::bindAddress + ":" + std::to_string(port_);
}

std::string DemoServer::endpoint(std::string_view universeKey) const {
    return baseUrl() + "/api/" + UniverseTable::lowerCase(universeKey) + "/";
}

}  // namespace kvs
