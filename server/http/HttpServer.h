#pragma once

#include <map>
#include <mutex>
#include <set>
#include <string>

#include <httplib.h>

#include "server/ServerOptions.h"

namespace kvs {

// The HTTP side of the demo universe: the library's server, whose routes install their handlers on
// it as usual, with the bounds of ServerLimits against clients that hold connections or send too
// much:
// - each connection is served by its own loop (ConnectionStream): a kept-alive connection carries
//   up to keepAliveRequests requests and may sit idle for keepAliveIdle; a request must arrive
//   whole within requestTimeout, a reply be taken within writeTimeout;
// - a client address holds at most connectionsPerAddress connections; one more is answered 503
//   with a Retry-After and closed;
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

    // Connections that may wait to be accepted. The library's own queue of 5 overflows when a few
    // dozen clients connect at once, and a refused attempt costs the client a second.
    static constexpr int acceptQueue = 1024;

  private:
    bool process_and_close_socket(socket_t socket) override;
    // Takes a place for a connection of the address; false when it has all its places.
    bool admit(const std::string& address, int socket);
    void leave(const std::string& address, int socket);
    HandlerResponse checkBody(const httplib::Request& request, httplib::Response& response) const;

    ServerLimits limits_;
    std::mutex mutex_;
    std::map<std::string, std::size_t> connectionsByAddress_;
    std::set<int> sockets_;
    bool stopping_ = false;
};

}  // namespace kvs
