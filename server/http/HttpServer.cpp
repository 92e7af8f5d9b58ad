#include "server/http/HttpServer.h"

#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

#include <spdlog/spdlog.h>

#include "server/core/Reply.h"
#include "server/http/ConnectionStream.h"
#include "server/http/WorkerPool.h"

namespace kvs {

namespace {

// The connection whose request the calling worker serves, for the checks that close it, and what
// the front read of its head.
thread_local ConnectionStream* currentConnection = nullptr;
thread_local const ConnectionFront::Connection* currentRequest = nullptr;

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

// Descriptors kept for everything but waiting connections: the busy ones, the database files, the
// chat server's pipes.
constexpr rlim_t reservedFiles = 256;

// The waiting connections must fit the process's open files with room to spare: a server out of
// descriptors accepts nothing, and the oldest-first closing only works on connections accepted.
ConnectionFront::Bounds frontBounds(const ServerLimits& limits) {
    std::size_t waiting = limits.waitingConnections;
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur != RLIM_INFINITY) {
        std::size_t fitting = files.rlim_cur > reservedFiles + 16 ? files.rlim_cur - reservedFiles : 16;
        waiting = std::min(waiting, fitting);
    }
    return {limits.requestTimeout, limits.keepAliveIdle, waiting, mostHeadBytes, limits.payloadBytes};
}

}  // namespace

HttpServer::HttpServer(const ServerLimits& limits)
    : limits_(limits),
      front_(frontBounds(limits),
             [this](std::unique_ptr<ConnectionFront::Connection> connection) {
                 std::shared_ptr<ConnectionFront::Connection> whole(std::move(connection));
                 track(whole->socket, true);
                 workers_.enqueue([this, whole] {
                     std::unique_ptr<ConnectionFront::Connection> served(
                         new ConnectionFront::Connection(*whole));
                     serve(std::move(served));
                 });
             }),
      workers_(limits.workers) {
    // The accept loop only hands each new connection to the front.
    new_task_queue = [] { return new WorkerPool(1); };
    // Without it a small reply waits for the peer's delayed acknowledgement, about 40 ms each.
    set_tcp_nodelay(true);
    set_socket_options(listenOptions);
    set_payload_max_length(limits_.payloadBytes);
    // Only for the Keep-Alive header: the front and serve() apply them.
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
    // The workers' requests end before anything they use goes.
    stopServing();
    workers_.shutdown();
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
    front_.stop();
    std::lock_guard lock(mutex_);
    stopping_ = true;
    for (int socket : busy_) shutdown(socket, SHUT_RDWR);
}

std::optional<std::string> HttpServer::rawAuthorization() {
    if (!currentRequest) return std::nullopt;
    return currentRequest->authorization;
}

httplib::Server::HandlerResponse HttpServer::checkBody(const httplib::Request& request,
                                                       httplib::Response& response) const {
    if (currentRequest && currentRequest->refusal != 0) {
        refuse(response, currentRequest->refusal, currentRequest->refusalMessage);
        return HandlerResponse::Handled;
    }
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

void HttpServer::track(int socket, bool busy) {
    std::lock_guard lock(mutex_);
    if (busy)
        busy_.insert(socket);
    else
        busy_.erase(socket);
}

bool HttpServer::process_and_close_socket(socket_t socket) {
    front_.add(socket);
    return true;
}

void HttpServer::serve(std::unique_ptr<ConnectionFront::Connection> connection) {
    int socket = connection->socket;
    ConnectionStream stream(
        socket, {limits_.requestTimeout, limits_.writeTimeout, mostHeadBytes + limits_.payloadBytes},
        std::move(connection->received));
    stream.beginRequest();
    bool last = connection->served + 1 >= limits_.keepAliveRequests;
    bool closedByClient = false;
    currentConnection = &stream;
    currentRequest = connection.get();
    bool answered = process_request(stream, last, closedByClient, nullptr);
    currentConnection = nullptr;
    currentRequest = nullptr;
    track(socket, false);
    bool keep = answered && !last && !closedByClient && !stream.closing() && svr_sock_ != INVALID_SOCKET;
    {
        std::lock_guard lock(mutex_);
        keep = keep && !stopping_;
    }
    if (!keep) {
        shutdown(socket, SHUT_RDWR);
        close(socket);
        return;
    }
    connection->received = stream.takeUnread();
    ++connection->served;
    front_.giveBack(std::move(connection));
}

}  // namespace kvs
