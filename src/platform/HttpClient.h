#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/Task.h"

namespace kv {

using HeaderList = std::vector<std::pair<std::string, std::string>>;
using FormFields = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
    std::string method = "GET";  // "GET" or "POST"
    std::string url;
    HeaderList headers;  // sent in this order
    std::string body;    // POST only
    std::string contentType = "application/x-www-form-urlencoded";
    double timeoutSeconds = 30;
    double connectTimeoutSeconds = 10;
    std::size_t maxBodyBytes = 8 * 1024 * 1024;
    // How many redirects (to http or https only) the transfer follows; with none a 3xx reply
    // comes back as it is.
    long maxRedirects = 0;
};

struct HttpResponse {
    // False when no HTTP reply came back at all (refused, unresolved, timed out, body too large);
    // `error` then says why.
    bool transportOk = false;
    std::string error;
    long status = 0;
    std::string reason;  // the status line's reason phrase, "Internal Server Error"
    std::string body;

    bool httpOk() const { return transportOk && status >= 200 && status < 300; }
    // The transport error, or for an HTTP error status "<status> <reason>" ("500 Internal Server
    // Error"); empty for a success.
    std::string failureText() const;
};

using HttpCallback = std::function<void(const HttpResponse&)>;

// Asynchronous HTTP. `send` returns at once; callbacks run from `poll`, which the frame loop calls
// once a frame, in the order the transfers completed. Never blocks the main thread.
class HttpClient {
public:
    virtual ~HttpClient() = default;
    virtual std::shared_ptr<Task> send(HttpRequest request, HttpCallback callback) = 0;
    virtual void poll() = 0;
    // Transfers started and not yet called back or cancelled.
    virtual std::size_t active() const = 0;
};

// Percent-encodes a URL query component: unreserved characters (A-Z a-z 0-9 - . _ ~) pass, every
// other byte becomes %XX; a space is %20.
std::string urlEncode(const std::string& text);
// application/x-www-form-urlencoded body of the fields in order.
std::string formEncode(const FormFields& fields);

}  // namespace kv
