#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>

namespace kvstest {

// A plain TCP connection to a loopback port, from a chosen loopback address, for tests that send
// what no well-behaved HTTP client sends.
class RawConnection {
public:
    RawConnection(int port, const std::string& from = "127.0.0.1")
    {
        socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        inet_pton(AF_INET, from.c_str(), &local.sin_addr);
        sockaddr_in remote{};
        remote.sin_family = AF_INET;
        remote.sin_port = htons(static_cast<std::uint16_t>(port));
        inet_pton(AF_INET, "127.0.0.1", &remote.sin_addr);
        connected_ = bind(socket_, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0 &&
                     connect(socket_, reinterpret_cast<sockaddr*>(&remote), sizeof remote) == 0;
    }
    ~RawConnection()
    {
        if (socket_ >= 0) close(socket_);
    }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool connected() const { return connected_; }
    bool send(const std::string& bytes)
    {
        return ::send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    }
    // What arrives within `wait`, until `enough` is in it or the server closes the connection.
    std::string receive(std::chrono::milliseconds wait, const std::string& enough = "")
    {
        auto deadline = std::chrono::steady_clock::now() + wait;
        while (!closed_ && (enough.empty() || received_.find(enough) == std::string::npos)) {
            auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) break;
            pollfd entry{socket_, POLLIN, 0};
            if (poll(&entry, 1, static_cast<int>(left.count())) <= 0) break;
            char buffer[4096];
            ssize_t got = recv(socket_, buffer, sizeof buffer, 0);
            if (got <= 0) {
                closed_ = true;
                break;
            }
            received_.append(buffer, static_cast<std::size_t>(got));
        }
        return received_;
    }
    // Whether the server closed the connection (seen by receive()).
    bool closedByServer() const { return closed_; }
    // Whether the server has closed it by now, without waiting; what arrived is kept.
    bool closedNow()
    {
        char buffer[4096];
        for (;;) {
            ssize_t got = recv(socket_, buffer, sizeof buffer, MSG_DONTWAIT);
            if (got > 0) {
                received_.append(buffer, static_cast<std::size_t>(got));
                continue;
            }
            if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) closed_ = true;
            return closed_;
        }
    }

private:
    int socket_ = -1;
    bool connected_ = false;
    bool closed_ = false;
    std::string received_;
};

}  // namespace kvstest
