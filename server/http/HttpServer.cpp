#include "server/http/HttpServer.h"

#include <sys/socket.h>
#include <unistd.h>

#include <spdlog/spdlog.h>

#include "server/core/Reply.h"
#include "server/http/ConnectionStream.h"
#include "server/http/WorkerPool.h"

namespace kvs {

namespace {

// The connection whose request the calling worker serves, for the checks that close it.
thread_local ConnectionStream* currentConnection = nullptr;

// Address reuse lets a restart bind while old connections linger, but not port sharing (the
// library's default): a second server on a taken port must fail, not split the requests.
void listenOptions(int socket) {
    int yes = 1;
    setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
}

constexpr std::size_t mostHeadBytes = 32 * 1024;

bool expectsBody(const std::string& method) {
    return method == "POST" || method == "PUT" || method == "PATCH" || method == "DELETE";
}

void refuse(httplib::Response& response, int status, std::string_view message) {
    Reply::failure(message, status).writeTo(response);
    if (currentConnection) currentConnection->closeAfterReply();
}

void sendBusy(int socket) {
    static constexpr char busy[] =
        "HTTP/1.1 503 Service Unavailable\r\nRetry-After: 1\r\nConnection: close\r\nContent-Length: "
        "0\r\n\r\n";
    [[maybe_unused]] auto sent = send(socket, busy, sizeof busy - 1, MSG_NOSIGNAL | MSG_DONTWAIT);
}

}  // namespace

HttpServer::HttpServer(const ServerLimits& limits) : limits_(limits) {
    new_task_queue = [workers = limits_.workers] { return new WorkerPool(workers); };
    // Without it a small reply waits for the peer's delayed acknowledgement, about 40 ms each.
    set_tcp_nodelay(true);
    set_socket_options(listenOptions);
    set_payload_max_length(limits_.payloadBytes);
    // Only for the Keep-Alive header: the connection loop below applies them.
    set_keep_alive_max_count(limits_.keepAliveRequests);
    set_keep_alive_timeout(std::chrono::duration_cast<std::chrono::seconds>(limits_.keepAliveIdle).count());
    set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
        return checkBody(request, response);
    });
    // A client that asks before sending a body too large is refused before it sends it.
    set_expect_100_continue_handler([this](const httplib::Request& request, httplib::Response& response) {
        if (checkBody(request, response) == HandlerResponse::Handled) return response.status;
        return 100;
    });
}

HttpServer::~HttpServer() {
    socket_t socket = svr_sock_.exchange(INVALID_SOCKET);
    if (socket != INVALID_SOCKET) ::close(socket);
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

void HttpServer::stopServing() {
    stop();
    std::lock_guard lock(mutex_);
    stopping_ = true;
    for (int socket : sockets_) shutdown(socket, SHUT_RDWR);
}

httplib::Server::HandlerResponse HttpServer::checkBody(const httplib::Request& request,
                                                       httplib::Response& response) const {
    bool chunked = request.get_header_value("Transfer-Encoding").find("chunked") != std::string::npos;
    bool hasLength = request.has_header("Content-Length");
    if (!expectsBody(request.method)) {
        // The library reads no body here: what was sent would be taken for the next request.
        if (chunked || (hasLength && request.get_header_value<std::uint64_t>("Content-Length") > 0))
            if (currentConnection) currentConnection->closeAfterReply();
        return HandlerResponse::Unhandled;
    }
    if (chunked || !hasLength) {
        refuse(response, 411, "A request body must state its length.");
        return HandlerResponse::Handled;
    }
    if (request.get_header_value<std::uint64_t>("Content-Length") > limits_.payloadBytes) {
        refuse(response, 413, "The request body is too large.");
        return HandlerResponse::Handled;
    }
    std::string encoding = request.get_header_value("Content-Encoding");
    if (!encoding.empty() && encoding != "identity") {
        refuse(response, 415, "Compressed request bodies are not accepted.");
        return HandlerResponse::Handled;
    }
    return HandlerResponse::Unhandled;
}

bool HttpServer::admit(const std::string& address, int socket) {
    std::lock_guard lock(mutex_);
    if (stopping_) return false;
    std::size_t& held = connectionsByAddress_[address];
    if (held >= limits_.connectionsPerAddress) return false;
    ++held;
    sockets_.insert(socket);
    return true;
}

void HttpServer::leave(const std::string& address, int socket) {
    std::lock_guard lock(mutex_);
    sockets_.erase(socket);
    auto found = connectionsByAddress_.find(address);
    if (found != connectionsByAddress_.end() && --found->second == 0) connectionsByAddress_.erase(found);
}

bool HttpServer::process_and_close_socket(socket_t socket) {
    std::string address = ConnectionStream::peerAddress(socket);
    if (!admit(address, socket)) {
        spdlog::warn("demo universe: {} holds {} connections already; one more refused", address,
                     limits_.connectionsPerAddress);
        sendBusy(socket);
        shutdown(socket, SHUT_RDWR);
        close(socket);
        return false;
    }
    ConnectionStream stream(
        socket, {limits_.requestTimeout, limits_.writeTimeout, mostHeadBytes + limits_.payloadBytes});
    for (std::size_t served = 0; served < limits_.keepAliveRequests; ++served) {
        if (svr_sock_ == INVALID_SOCKET || !stream.awaitRequest(limits_.keepAliveIdle)) break;
        stream.beginRequest();
        bool last = served + 1 == limits_.keepAliveRequests;
        bool closedByClient = false;
        currentConnection = &stream;
        bool answered = process_request(stream, last, closedByClient, nullptr);
        currentConnection = nullptr;
        if (!answered || closedByClient || stream.closing()) break;
    }
    leave(address, socket);
    shutdown(socket, SHUT_RDWR);
    close(socket);
    return true;
}

}  // namespace kvs
