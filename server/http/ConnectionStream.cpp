/*
 * Serves the HTTP library's reads from bytes already received, then from a buffer refilled from
 * the socket, and sends its writes, all against deadlines. beginRequest() must come before the
 * first read, since it sets the read deadline and clears the byte count. A broken bound or failed
 * transfer sets closeAfterReply_, which the owner reads through closing(). After a request that
 * keeps the connection, takeUnread() yields the bytes that belong to the next one.
 */
#include "server/http/ConnectionStream.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstring>

namespace kvs {

namespace {

// True also when the socket reports an error or hang-up; the recv or send that follows then shows
// it.
bool poll(int socket, short events, int milliseconds) {
    pollfd entry{socket, events, 0};
    int ready = 0;
    do {
        ready = ::poll(&entry, 1, milliseconds);
    } while (ready < 0 && errno == EINTR);
    return ready > 0;
}

// For another address family `ip` becomes empty and `port` keeps the caller's value.
void addressOf(const sockaddr_storage& address, std::string& ip, int& port) {
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
        inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
        port = ntohs(v4.sin_port);
    } else if (address.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
        inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
        port = ntohs(v6.sin6_port);
    }
    ip = text;
}

}  // namespace

// Never negative, because poll() takes a negative time-out as waiting for ever.
int ConnectionStream::remaining(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::max<decltype(left)>(0, left));
}

void ConnectionStream::beginRequest() {
    requestBytes_ = 0;
    readDeadline_ = Clock::now() + bounds_.requestTimeout;
    // Makes the next write() start a fresh write deadline for this reply.
    writing_ = false;
}

// The rest of received_ comes first, since read() turns to buffer_ only once received_ is used up.
// If 250 of 300 received bytes were taken and buffer_ is empty, the last 50 are returned.
std::string ConnectionStream::takeUnread() {
    std::string unread = received_.substr(receivedAt_);
    unread.append(buffer_.data() + begin_, end_ - begin_);
    received_.clear();
    receivedAt_ = begin_ = end_ = 0;
    return unread;
}

bool ConnectionStream::is_readable() const {
    return receivedAt_ < received_.size() || begin_ < end_ || poll(socket_, POLLIN, remaining(readDeadline_));
}

// Before the first write the full writeTimeout is allowed; asking does not start the deadline.
bool ConnectionStream::is_writable() const {
    return poll(socket_, POLLOUT,
                writing_ ? remaining(writeDeadline_) : static_cast<int>(bounds_.writeTimeout.count()));
}

// Overwrites buffer_, so it may be called only when begin_ equals end_.
bool ConnectionStream::fill() {
    if (!poll(socket_, POLLIN, remaining(readDeadline_))) {
        closeAfterReply_ = true;
        return false;
    }
    ssize_t got = recv(socket_, buffer_.data(), buffer_.size(), MSG_DONTWAIT);
    // The retry computes the remaining time anew, so it does not extend the deadline.
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return fill();
    if (got <= 0) {
        closeAfterReply_ = true;
        return false;
    }
    begin_ = 0;
    end_ = static_cast<std::size_t>(got);
    return true;
}

ssize_t ConnectionStream::read(char* ptr, size_t size) {
    if (requestBytes_ >= bounds_.mostRequestBytes) {
        closeAfterReply_ = true;
        return -1;
    }
    if (receivedAt_ < received_.size()) {
        // A read may return less than asked. With a limit of 1000 and 990 bytes taken, it gives at
        // most 10, and the read after that fails.
        std::size_t count =
            std::min({size, received_.size() - receivedAt_, bounds_.mostRequestBytes - requestBytes_});
        std::memcpy(ptr, received_.data() + receivedAt_, count);
        receivedAt_ += count;
        requestBytes_ += count;
        return static_cast<ssize_t>(count);
    }
    // A peer that has closed gives -1 here too, not 0.
    if (begin_ == end_ && !fill()) return -1;
    std::size_t count = std::min({size, end_ - begin_, bounds_.mostRequestBytes - requestBytes_});
    std::memcpy(ptr, buffer_.data() + begin_, count);
    begin_ += count;
    requestBytes_ += count;
    return static_cast<ssize_t>(count);
}

ssize_t ConnectionStream::write(const char* ptr, size_t size) {
    // One deadline covers all writes of a reply, so a client taking it in small pieces gains no
    // time.
    if (!writing_) {
        writing_ = true;
        writeDeadline_ = Clock::now() + bounds_.writeTimeout;
    }
    if (!poll(socket_, POLLOUT, remaining(writeDeadline_))) {
        closeAfterReply_ = true;
        return -1;
    }
    // Never blocks: what the socket cannot take now waits for the next poll.
    ssize_t sent = send(socket_, ptr, size, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return 0;
    if (sent < 0) closeAfterReply_ = true;
    return sent;
}

void ConnectionStream::get_remote_ip_and_port(std::string& ip, int& port) const {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    // Cleared first, so a failed lookup leaves an empty address and port 0.
    ip.clear();
    port = 0;
    if (getpeername(socket_, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        addressOf(address, ip, port);
}

void ConnectionStream::get_local_ip_and_port(std::string& ip, int& port) const {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    ip.clear();
    port = 0;
    if (getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        addressOf(address, ip, port);
}

std::string ConnectionStream::peerAddress(int socket) {
    // The empty bounds do not matter, as nothing is read or written. The stream does not close the
    // socket when it goes, so the caller keeps it.
    ConnectionStream stream(socket, {});
    std::string ip;
    int port = 0;
    stream.get_remote_ip_and_port(ip, port);
    return ip;
}

}  // namespace kvs
