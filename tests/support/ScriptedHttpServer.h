#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/HttpClient.h"

namespace httplib {
class Server;
}

namespace kvtest {

// One request as the server got it. Query and form names and values are decoded and keep the order
// they came in. Headers are as the HTTP library hands them over: sorted by name, values
// percent-decoded, and a header with an empty value is not seen at all.
struct RecordedRequest {
    std::string method;
    std::string path;    // without the query
    std::string target;  // path and query, as sent
    kv::FormFields query;
    kv::HeaderList headers;
    std::string body;
    kv::FormFields form;  // the body's fields when it is application/x-www-form-urlencoded

    // First value of a name; none when it is missing. Header names ignore case.
    std::optional<std::string> queryValue(const std::string& name) const;
    std::optional<std::string> formValue(const std::string& name) const;
    std::optional<std::string> header(const std::string& name) const;
};

struct ScriptedReply {
    int status = 200;
    std::string body = "{}";
    std::string contentType = "application/json";
    kv::HeaderList headers = {};  // besides Content-Type
};

// An HTTP server on 127.0.0.1 (a free port, or the one given) for tests: records every request and
// answers what the handler returns for it (200 "{}" without one). Runs on its own threads from
// construction to destruction; the handler runs on those threads, after the request is recorded,
// and may block (several requests are served at once). It shares its port with no other server:
// one that would takes another port or fails.
class ScriptedHttpServer {
public:
    using Handler = std::function<ScriptedReply(const RecordedRequest&)>;

    explicit ScriptedHttpServer(Handler handler = {}, int port = 0);
    ~ScriptedHttpServer();
    ScriptedHttpServer(const ScriptedHttpServer&) = delete;
    ScriptedHttpServer& operator=(const ScriptedHttpServer&) = delete;

    // "http://127.0.0.1:PORT"
    std::string url() const;
    int port() const { return m_port; }

    void setHandler(Handler handler);
    std::vector<RecordedRequest> requests() const;
    void clearRequests();
    // Waits until at least `count` requests have come in; false when the time ran out first.
    bool waitForRequests(std::size_t count, std::chrono::milliseconds timeout) const;
    // Waits until at least `count` replies have been written to their sockets.
    bool waitForReplies(std::size_t count, std::chrono::milliseconds timeout) const;

private:
    ScriptedReply answer(RecordedRequest request);

    std::unique_ptr<httplib::Server> m_server;
    int m_port = -1;
    std::thread m_thread;
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_arrived;
    std::vector<RecordedRequest> m_requests;
    std::size_t m_replies = 0;
    Handler m_handler;
};

}  // namespace kvtest
