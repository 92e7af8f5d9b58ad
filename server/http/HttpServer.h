#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include <httplib.h>

#include "server/ServerOptions.h"
#include "server/http/ConnectionFront.h"
#include "server/http/WorkerPool.h"

namespace kvs {

// The HTTP side of the demo universe: the library's server, whose routes install their handlers on
// it as usual, with the bounds of ServerLimits against clients that hold connections or send too
// much:
// - a connection holds no worker while it waits: ConnectionFront reads every request whole
//   (however slowly it arrives, within requestTimeout of its first byte) and keeps connections
//   between requests (keepAliveIdle, up to keepAliveRequests requests), at most waitingConnections
//   of them, closing the one waiting longest under pressure; whole requests go to the workers,
//   which run the library's request processing on them; a reply must be taken within writeTimeout;
// - a request head must be whole and plain: one Authorization header at most, a Content-Length of
//   decimal digits and the same in every copy (else 400);
// - a request body must state its length (else 411), be at most payloadBytes long (else 413,
//   before any of it is read) and not be compressed (else 415): nothing decodes into more memory
//   than was sent.
// A refused request closes its connection.
class HttpServer : public httplib::Server {
  public:
    explicit HttpServer(const ServerLimits& limits);
    // A socket bound but never served is closed too (the library closes only one it served).
    ~HttpServer() override;

    // Binds the address and port (0: any free port) and listens; the port, or 0 (errno set) when it
    // cannot.
    int bindAndListen(const std::string& address, int port);
    // Stops accepting and ends every connection, idle ones included, so the workers finish at once.
    void stopServing();

    // The Authorization header of the request the calling worker serves, as the client sent it
    // (the library decodes and trims header values); none without one, or outside a request.
    static std::optional<std::string> rawAuthorization();
    // Connections that wait for their next request or for the rest of one (tests).
    std::size_t waitingConnections() const { return front_.waiting(); }

    // Connections that may wait to be accepted. The library's own queue of 5 overflows when a few
    // dozen clients connect at once, and a refused attempt costs the client a second.
    static constexpr int acceptQueue = 1024;

  private:
    // Runs on the library's accept thread's queue: hands the connection to the front.
    bool process_and_close_socket(socket_t socket) override;
    // On a worker: one whole request of `connection`, then the connection back to the front.
    void serve(std::unique_ptr<ConnectionFront::Connection> connection);
    void track(int socket, bool busy);
    HandlerResponse checkBody(const httplib::Request& request, httplib::Response& response) const;

    ServerLimits limits_;
    std::mutex mutex_;
    // Sockets the workers serve now, shut down when the server stops.
    std::set<int> busy_;
    bool stopping_ = false;
    // The front before the workers, and both after what the workers use: a worker gives its
    // connection back to the front until the workers are joined.
    ConnectionFront front_;
    WorkerPool workers_;
};

}  // namespace kvs
