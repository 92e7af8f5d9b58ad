#pragma once

#include <string>

#include <httplib.h>

#include "server/ServerOptions.h"

namespace kvs {

// The HTTP side of the demo universe: the library's server with the limits of ServerLimits, on the
// loopback address. The routes install their handlers on it as on any httplib::Server.
class HttpServer : public httplib::Server {
  public:
    explicit HttpServer(const ServerLimits& limits);

    // Binds the address and port (0: any free port) and listens; the port, or 0 (errno set) when it
    // cannot.
    int bindAndListen(const std::string& address, int port);

    // Connections that may wait to be accepted. The library's own queue of 5 overflows when a few
    // dozen clients connect at once, and a refused attempt costs the client a second.
    static constexpr int acceptQueue = 1024;

  private:
    ServerLimits limits_;
};

}  // namespace kvs
