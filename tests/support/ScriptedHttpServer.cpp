#include "support/ScriptedHttpServer.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <string_view>
#include <utility>

#include <sys/socket.h>

#include <httplib.h>

namespace kvtest {

namespace {

// "a=1&b=two%20words" -> {{"a", "1"}, {"b", "two words"}}, in order.
kv::FormFields decodePairs(std::string_view text)
{
    kv::FormFields pairs;
    while (!text.empty()) {
        auto end = text.find('&');
        std::string_view pair = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (pair.empty()) continue;
        auto equals = pair.find('=');
        std::string name(pair.substr(0, equals));
        std::string value(equals == std::string_view::npos ? std::string_view{} : pair.substr(equals + 1));
        pairs.emplace_back(httplib::detail::decode_url(name, true), httplib::detail::decode_url(value, true));
    }
    return pairs;
}

std::optional<std::string> firstValue(const kv::FormFields& pairs, const std::string& name, bool ignoreCase)
{
    auto same = [&](const std::string& other) {
        if (!ignoreCase) return other == name;
        return std::equal(other.begin(), other.end(), name.begin(), name.end(),
                          [](unsigned char a, unsigned char b) { return std::tolower(a) == std::tolower(b); });
    };
    for (const auto& [key, value] : pairs) {
        if (same(key)) return value;
    }
    return std::nullopt;
}

// The server library adds the peer's address as headers; they were never sent.
bool isAddedByServer(const std::string& name)
{
    return name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" || name == "LOCAL_PORT";
}

RecordedRequest record(const httplib::Request& request)
{
    RecordedRequest recorded;
    recorded.method = request.method;
    recorded.path = request.path;
    recorded.target = request.target;
    auto question = request.target.find('?');
    if (question != std::string::npos)
        recorded.query = decodePairs(std::string_view(request.target).substr(question + 1));
    for (const auto& [name, value] : request.headers) {
        if (!isAddedByServer(name)) recorded.headers.emplace_back(name, value);
    }
    recorded.body = request.body;
    auto contentType = recorded.header("Content-Type");
    if (contentType && contentType->starts_with("application/x-www-form-urlencoded")) {
        recorded.form = decodePairs(recorded.body);
    }
    return recorded;
}

}  // namespace

std::optional<std::string> RecordedRequest::queryValue(const std::string& name) const
{
    return firstValue(query, name, false);
}

std::optional<std::string> RecordedRequest::formValue(const std::string& name) const
{
    return firstValue(form, name, false);
}

std::optional<std::string> RecordedRequest::header(const std::string& name) const
{
    return firstValue(headers, name, true);
}

ScriptedHttpServer::ScriptedHttpServer(Handler handler, int port)
    : m_server(std::make_unique<httplib::Server>()), m_handler(std::move(handler))
{
    auto serve = [this](const httplib::Request& request, httplib::Response& response) {
        ScriptedReply reply = answer(record(request));
        response.status = reply.status;
        for (const auto& [name, value] : reply.headers) response.set_header(name, value);
        response.set_content(reply.body, reply.contentType.c_str());
    };
    const std::string any = ".*";
    m_server->Get(any, serve).Post(any, serve).Put(any, serve).Patch(any, serve).Delete(any, serve);
    m_server->Options(any, serve);
    // Bounds how long the destructor waits for a client that keeps its connection open.
    m_server->set_keep_alive_timeout(1);
    // Kept-alive connections each hold a worker; the default pool is small on a small machine.
    m_server->new_task_queue = [] { return new httplib::ThreadPool(32); };
    m_server->set_tcp_nodelay(true);
    // The library logs a request once its reply is written.
    m_server->set_logger([this](const httplib::Request&, const httplib::Response&) {
        {
            std::lock_guard lock(m_mutex);
            ++m_replies;
        }
        m_arrived.notify_all();
    });
    // The library's default lets a second server bind a port that one listens on already, and the
    // kernel then splits the connections between them: tests running at the same time would get
    // each other's requests.
    m_server->set_socket_options([](int socket) {
        int yes = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });

    if (port == 0) {
        m_port = m_server->bind_to_any_port("127.0.0.1");
        if (m_port <= 0) throw std::runtime_error("ScriptedHttpServer: no free port on 127.0.0.1");
    } else {
        if (!m_server->bind_to_port("127.0.0.1", port))
            throw std::runtime_error("ScriptedHttpServer: port " + std::to_string(port) + " is taken");
        m_port = port;
    }
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    // stop() does nothing until the accept loop runs; the socket already queues connections.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!m_server->is_running() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

ScriptedHttpServer::~ScriptedHttpServer()
{
    m_server->stop();
    if (m_thread.joinable()) m_thread.join();
}

std::string ScriptedHttpServer::url() const { return "http://127.0.0.1:" + std::to_string(m_port); }

void ScriptedHttpServer::setHandler(Handler handler)
{
    std::lock_guard lock(m_mutex);
    m_handler = std::move(handler);
}

std::vector<RecordedRequest> ScriptedHttpServer::requests() const
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

void ScriptedHttpServer::clearRequests()
{
    std::lock_guard lock(m_mutex);
    m_requests.clear();
}

bool ScriptedHttpServer::waitForRequests(std::size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(m_mutex);
    return m_arrived.wait_for(lock, timeout, [&] { return m_requests.size() >= count; });
}

bool ScriptedHttpServer::waitForReplies(std::size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(m_mutex);
    return m_arrived.wait_for(lock, timeout, [&] { return m_replies >= count; });
}

ScriptedReply ScriptedHttpServer::answer(RecordedRequest request)
{
    Handler handler;
    {
        std::lock_guard lock(m_mutex);
        m_requests.push_back(request);
        handler = m_handler;
    }
    m_arrived.notify_all();
    // Outside the lock: a handler may block until the test lets it go.
    return handler ? handler(request) : ScriptedReply{};
}

}  // namespace kvtest
