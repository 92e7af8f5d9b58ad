#include "server/http/HttpServer.h"

#include <sys/socket.h>

#include "server/http/WorkerPool.h"

namespace kvs {

namespace {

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

HttpServer::HttpServer(const ServerLimits& limits) : limits_(limits) {
    set_keep_alive_timeout(keepAliveSeconds);
    set_keep_alive_max_count(limits_.keepAliveRequests);
    // Each kept-alive connection holds a worker until it times out; the library's default pool (the
    // core count, 8 at least) is soon taken by a few clients and new connections then wait seconds.
    new_task_queue = [workers = limits_.workers] { return new WorkerPool(workers); };
    // Without it a small reply waits for the peer's delayed acknowledgement, about 40 ms each.
    set_tcp_nodelay(true);
    set_socket_options(listenOptions);
}

int HttpServer::bindAndListen(const std::string& address, int port) {
    if (port == 0) {
        port = bind_to_any_port(address);
        if (port <= 0) return 0;
    } else if (!bind_to_port(address, port)) {
        return 0;
    }
    // Listening again on a listening socket only changes its queue.
    if (::listen(svr_sock_, acceptQueue) != 0) return 0;
    return port;
}

}  // namespace kvs
