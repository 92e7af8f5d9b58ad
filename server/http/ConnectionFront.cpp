/*
 * Gathers requests from many client sockets on one thread and passes each connection on once its
 * request is whole. Other threads only put a connection in incoming_ under the mutex and wake the
 * front's thread, which registers it with epoll and, while it runs, is the only one to touch
 * waiting_, so that map needs no lock. Bytes collect in `received` until the request is complete;
 * then the connection leaves epoll and the map and goes to serve_. giveBack() starts the cycle
 * again.
 */
#include "server/http/ConnectionFront.h"

#include <fcntl.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include <spdlog/spdlog.h>

#include "server/http/RequestHead.h"

namespace kvs {

namespace {

// How often deadlines are looked at: a bound is kept to within this.
constexpr std::chrono::milliseconds sweepEvery{100};

// shutdown() ends the connection itself, even where a duplicate of the descriptor is still open.
void closeSocket(int socket) {
    shutdown(socket, SHUT_RDWR);
    ::close(socket);
}

// One attempt that neither blocks the front's thread nor raises SIGPIPE; its result does not
// matter, as the caller closes the connection next.
void sendHeadTooLarge(int socket) {
    static constexpr char tooLarge[] =
        "HTTP/1.1 431 Request Header Fields Too Large\r\nConnection: close\r\nContent-Length: 0\r\n\r\n";
    [[maybe_unused]] auto sent = send(socket, tooLarge, sizeof tooLarge - 1, MSG_NOSIGNAL | MSG_DONTWAIT);
}

}  // namespace

ConnectionFront::ConnectionFront(const Bounds& bounds, Serve serve)
    : bounds_(bounds), serve_(std::move(serve)) {
    epoll_ = epoll_create1(EPOLL_CLOEXEC);
    wakeFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    epoll_event event{};
    event.events = EPOLLIN;
    // run() tells a wake-up from client traffic by this descriptor.
    event.data.fd = wakeFd_;
    if (epoll_ < 0 || wakeFd_ < 0 || epoll_ctl(epoll_, EPOLL_CTL_ADD, wakeFd_, &event) != 0)
        spdlog::error("demo universe: the connection front cannot wait on sockets: {}", std::strerror(errno));
    // Started last, since run() uses both descriptors from its first pass.
    thread_ = std::thread([this] { run(); });
}

ConnectionFront::~ConnectionFront() {
    stop();
    // Only after stop() has joined the thread that waits on them. A plain close would be the
    // member function, which works on waiting_.
    if (wakeFd_ >= 0) ::close(wakeFd_);
    if (epoll_ >= 0) ::close(epoll_);
}

void ConnectionFront::add(int socket) {
    auto connection = std::make_unique<Connection>();
    connection->socket = socket;
    giveBack(std::move(connection));
}

// The check and the push share one lock, so no connection slips into incoming_ after stop() has
// emptied it.
void ConnectionFront::giveBack(std::unique_ptr<Connection> connection) {
    {
        std::lock_guard lock(mutex_);
        if (!stopping_) {
            incoming_.push_back(std::move(connection));
            wake();
            return;
        }
    }
    closeSocket(connection->socket);
}

// The lock is released before join(), because run() needs the same mutex to see stopping_.
// Connections already handed to serve_ are not closed here.
void ConnectionFront::stop() {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        stopping_ = true;
    }
    wake();
    if (thread_.joinable()) thread_.join();
    for (auto& [socket, connection] : waiting_) closeSocket(socket);
    waiting_.clear();
    std::lock_guard lock(mutex_);
    for (auto& connection : incoming_) closeSocket(connection->socket);
    incoming_.clear();
    waitingCount_ = 0;
}

std::size_t ConnectionFront::waiting() const {
    std::lock_guard lock(mutex_);
    return waitingCount_;
}

// Without this a new connection could sit until epoll_wait times out. The eventfd adds up its
// writes, so one read clears several wake-ups.
void ConnectionFront::wake() const {
    std::uint64_t one = 1;
    [[maybe_unused]] auto written = ::write(wakeFd_, &one, sizeof one);
}

void ConnectionFront::run() {
    std::vector<epoll_event> events(256);
    auto nextSweep = Clock::now() + sweepEvery;
    for (;;) {
        // The time-out lets sweep() run when all sockets are silent. An interrupted wait gives -1,
        // and the event loop below then does nothing.
        int ready = epoll_wait(epoll_, events.data(), static_cast<int>(events.size()),
                               static_cast<int>(sweepEvery.count()));
        std::vector<std::unique_ptr<Connection>> arrived;
        {
            std::lock_guard lock(mutex_);
            // Returns before the swap, leaving incoming_ for stop() to close.
            if (stopping_) return;
            arrived.swap(incoming_);
        }
        for (int k = 0; k < ready; ++k) {
            int socket = events[static_cast<std::size_t>(k)].data.fd;
            if (socket == wakeFd_) {
                std::uint64_t count = 0;
                [[maybe_unused]] auto drained = ::read(wakeFd_, &count, sizeof count);
                continue;
            }
            readFrom(socket);
        }
        for (auto& connection : arrived) take(std::move(connection));
        auto now = Clock::now();
        if (now >= nextSweep) {
            sweep(now);
            nextSweep = now + sweepEvery;
        }
        // waiting() reads this copy, as other threads may not look at waiting_.
        std::lock_guard lock(mutex_);
        waitingCount_ = waiting_.size();
    }
}

void ConnectionFront::take(std::unique_ptr<Connection> connection) {
    int socket = connection->socket;
    int flags = fcntl(socket, F_GETFL, 0);
    fcntl(socket, F_SETFL, flags | O_NONBLOCK);
    connection->waitingSince = Clock::now();
    connection->firstByte.reset();
    // dispatchIfWhole() sets this only when the header is present, so an old value would pass to a
    // request that has none.
    connection->authorization.reset();
    connection->refusal = 0;
    // Leftover bytes mean the next request has begun: requestTimeout applies, not keepAliveIdle.
    if (!connection->received.empty()) connection->firstByte = connection->waitingSince;
    epoll_event event{};
    event.events = EPOLLIN | EPOLLRDHUP;
    event.data.fd = socket;
    if (epoll_ctl(epoll_, EPOLL_CTL_ADD, socket, &event) != 0) {
        closeSocket(socket);
        return;
    }
    waiting_[socket] = std::move(connection);
    // The next request may have come whole with the last one.
    if (dispatchIfWhole(socket)) return;
    // Under pressure the connection that has waited longest goes; the newest stays.
    while (waiting_.size() > bounds_.mostWaiting) {
        auto oldest = std::min_element(waiting_.begin(), waiting_.end(), [](const auto& a, const auto& b) {
            return a.second->waitingSince < b.second->waitingSince;
        });
        close(oldest->first);
    }
}

void ConnectionFront::readFrom(int socket) {
    auto found = waiting_.find(socket);
    if (found == waiting_.end()) return;
    Connection& connection = *found->second;
    char buffer[16 * 1024];
    for (;;) {
        ssize_t got = recv(socket, buffer, sizeof buffer, MSG_DONTWAIT);
        if (got > 0) {
            if (!connection.firstByte) connection.firstByte = Clock::now();
            connection.received.append(buffer, static_cast<std::size_t>(got));
            // Keeps one fast sender from holding the thread and growing the buffer: by default the
            // loop ends above 32768 + 8192 = 40960 bytes.
            if (connection.received.size() > bounds_.mostHeadBytes + bounds_.mostBodyBytes) break;
            continue;
        }
        if (got < 0 && errno == EINTR) continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        // The peer closed or failed: a request it completed before is still answered.
        if (!dispatchIfWhole(socket)) close(socket);
        return;
    }
    dispatchIfWhole(socket);
}

// After true the Connection belongs to serve_, and references to it from waiting_ must not be
// used.
bool ConnectionFront::dispatchIfWhole(int socket) {
    auto found = waiting_.find(socket);
    if (found == waiting_.end()) return false;
    Connection& connection = *found->second;
    if (connection.received.empty()) return false;
    auto head = RequestHead::parse(connection.received);
    if (!head) {
        if (connection.received.size() > bounds_.mostHeadBytes) {
            sendHeadTooLarge(socket);
            close(socket);
        }
        return false;
    }
    RequestHead::Framing framing = head->framing(bounds_.mostBodyBytes);
    // With a 200-byte head that states a 50-byte body, this waits until 250 bytes are there. A
    // refused request does not wait for its body.
    if (framing.refusal == 0 && !framing.handOverNow &&
        connection.received.size() < head->size() + framing.bodyBytes)
        return false;
    auto authorizations = head->values("Authorization");
    if (!authorizations.empty()) connection.authorization = authorizations.front();
    connection.refusal = framing.refusal;
    connection.refusalMessage = framing.message;
    // Out of epoll and the map before serve_ runs, since a worker may use the socket at once.
    epoll_ctl(epoll_, EPOLL_CTL_DEL, socket, nullptr);
    std::unique_ptr<Connection> whole = std::move(found->second);
    waiting_.erase(found);
    serve_(std::move(whole));
    return true;
}

// The map entry goes before the descriptor is closed, because a freed number can be reused for the
// next accepted connection.
void ConnectionFront::close(int socket) {
    epoll_ctl(epoll_, EPOLL_CTL_DEL, socket, nullptr);
    waiting_.erase(socket);
    closeSocket(socket);
}

void ConnectionFront::sweep(Clock::time_point now) {
    // Collected first, because close() erases from the map being walked.
    std::vector<int> expired;
    for (const auto& [socket, connection] : waiting_) {
        bool late = connection->firstByte ? now - *connection->firstByte > bounds_.requestTimeout
                                          : now - connection->waitingSince > bounds_.keepAliveIdle;
        if (late) expired.push_back(socket);
    }
    for (int socket : expired) close(socket);
}

}  // namespace kvs
