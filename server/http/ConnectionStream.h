#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <string>

#include <httplib.h>

namespace kvs {

// One client connection as the HTTP library reads and writes it, with the server's bounds:
// - a request (its head and body) must arrive within `requestTimeout` of its first byte, however
//   slowly it trickles in, and may not be longer than `mostRequestBytes`;
// - a reply must be taken by the client within `writeTimeout`.
// Breaking a bound fails the read or write, and the connection is closed after the request.
class ConnectionStream : public httplib::Stream {
  public:
    struct Bounds {
        std::chrono::milliseconds requestTimeout;
        std::chrono::milliseconds writeTimeout;
        std::size_t mostRequestBytes;
    };

    // `received`: bytes of the connection read before, served first.
    ConnectionStream(int socket, const Bounds& bounds, std::string received = {})
        : socket_(socket), bounds_(bounds), received_(std::move(received)) {}

    // Starts the bounds of a new request.
    void beginRequest();
    // What was read from the connection and not taken by the request: the start of the next one.
    std::string takeUnread();
    // Asks that the connection be closed once the current reply is written.
    void closeAfterReply() { closeAfterReply_ = true; }
    bool closing() const { return closeAfterReply_; }

    bool is_readable() const override;
    bool is_writable() const override;
    ssize_t read(char* ptr, size_t size) override;
    ssize_t write(const char* ptr, size_t size) override;
    void get_remote_ip_and_port(std::string& ip, int& port) const override;
    void get_local_ip_and_port(std::string& ip, int& port) const override;
    socket_t socket() const override { return socket_; }

    // The peer's address as text ("127.0.0.1"), empty when it cannot be read.
    static std::string peerAddress(int socket);

  private:
    using Clock = std::chrono::steady_clock;

    // Milliseconds left until `deadline`, at least 0.
    static int remaining(Clock::time_point deadline);
    bool fill();

    int socket_;
    Bounds bounds_;
    std::string received_;
    std::size_t receivedAt_ = 0;
    std::array<char, 16 * 1024> buffer_{};
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    std::size_t requestBytes_ = 0;
    Clock::time_point readDeadline_{};
    Clock::time_point writeDeadline_{};
    bool writing_ = false;
    bool closeAfterReply_ = false;
};

}  // namespace kvs
