#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace kvs {

// The connections of the HTTP server while they hold no worker: new ones, kept-alive ones between
// requests, and ones whose request is still on its way, however slowly it trickles in. One thread
// waits on all of them at once (epoll) and reads what arrives; a request is handed to `serve` only
// once it is whole (its head and its stated body), so a client that drips or stays silent costs a
// socket and a buffer, never a thread. Bounds:
// - a request must be whole within `requestTimeout` of its first byte, a head be at most
//   `mostHeadBytes`; a connection may wait `keepAliveIdle` for its next request; else it is closed;
// - at most `mostWaiting` connections wait at once: under pressure the one waiting longest is
//   closed, so the newest (a client that sends its request at once) is always taken.
// serve() takes the connection; after the reply the worker gives it back() for its next request.
class ConnectionFront {
  public:
    using Clock = std::chrono::steady_clock;

    struct Bounds {
        std::chrono::milliseconds requestTimeout{5000};
        std::chrono::milliseconds keepAliveIdle{5000};
        std::size_t mostWaiting = 1000;
        std::size_t mostHeadBytes = 32 * 1024;
        // The largest body the front waits for; a request that states more is handed over at once,
        // to be refused unread.
        std::size_t mostBodyBytes = 8 * 1024;
    };

    // One client connection and what arrived of its next request.
    struct Connection {
        int socket = -1;
        std::string received;
        // The raw Authorization value of the request handed over, when it has one.
        std::optional<std::string> authorization;
        // A status and message to refuse the request with (RequestHead::framing), or 0.
        int refusal = 0;
        std::string refusalMessage;
        std::size_t served = 0;  // requests served on it before
        Clock::time_point waitingSince;
        std::optional<Clock::time_point> firstByte;
    };
    using Serve = std::function<void(std::unique_ptr<Connection>)>;

    ConnectionFront(const Bounds& bounds, Serve serve);
    // Stops, closing every connection it holds.
    ~ConnectionFront();
    ConnectionFront(const ConnectionFront&) = delete;
    ConnectionFront& operator=(const ConnectionFront&) = delete;

    // A new connection, from any thread.
    void add(int socket);
    // A connection served, for its next request (what it sent beyond the last one comes along).
    void giveBack(std::unique_ptr<Connection> connection);
    // Closes every connection it holds and ends its thread; connections given back later are closed.
    void stop();
    // Connections waiting now (tests).
    std::size_t waiting() const;

  private:
    void run();
    void take(std::unique_ptr<Connection> connection);
    void readFrom(int socket);
    // Hands the request over once it is whole; false while it is not.
    bool dispatchIfWhole(int socket);
    void close(int socket);
    void sweep(Clock::time_point now);
    void wake() const;

    Bounds bounds_;
    Serve serve_;
    int epoll_ = -1;
    int wakeFd_ = -1;
    std::thread thread_;
    // Handed in from other threads, taken by the front's thread.
    mutable std::mutex mutex_;
    std::vector<std::unique_ptr<Connection>> incoming_;
    bool stopping_ = false;
    std::size_t waitingCount_ = 0;
    // The front thread's own.
    std::map<int, std::unique_ptr<Connection>> waiting_;
};

}  // namespace kvs
