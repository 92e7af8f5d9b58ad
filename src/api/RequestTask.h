#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "api/NetworkManager.h"
#include "platform/Task.h"

// One server call from start to callback, in one of the three request forms. It owns its lists;
// they are built fresh for each call and dropped when the task ends.
class RequestTask : public std::enable_shared_from_this<RequestTask> {
public:
    enum class Form { PlainUrl, AuthorisedUrl, Form };

    Form form = Form::PlainUrl;
    std::string action;  // "?method=X"
    CallbackEventHandler callback;
    std::vector<std::string> parameters;
    std::vector<std::string> headers;
    std::optional<kv::HeaderList> setHeaders;
    kv::FormFields ads;
    bool debug = false;
    // The login reply carries the session token: it is never logged.
    bool secretReply = false;
    // Runs once the call is over, whether its callback ran or not (after it when it did).
    std::function<void()> ended;

    // The request this task sends.
    kv::HttpRequest request(const NetworkManager& network) const;
    // Sends the request through the platform's HTTP client; the reply is handled on the frame
    // loop. Returns the transfer, for the runner that owns the call.
    std::shared_ptr<kv::Task> run(NetworkManager& network);
    // What happens when the transfer has completed: the failure rules of the form, the
    // reply-text tests, parsing and the callback.
    void onReply(NetworkManager& network, const kv::HttpResponse& response);

private:
    void onPlainReply(NetworkManager& network, const kv::HttpResponse& response);
    void onAuthorisedReply(NetworkManager& network, const kv::HttpResponse& response);
    void onFormReply(NetworkManager& network, const kv::HttpResponse& response);
    void logReply(const std::string& body) const;
    // False when the reply is no JSON the client reads (no callback then).
    bool deliver(const std::string& body) const;
};
