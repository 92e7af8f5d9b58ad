#include "api/RequestTask.h"

#include <spdlog/spdlog.h>

#include "api/RequestEncoding.h"
#include "platform/CallbackGuard.h"
#include "platform/Platform.h"

namespace {

// Long replies are cut in the log; the whole text helps nobody reading it.
constexpr std::size_t kLoggedReplyLength = 300;

std::string shortened(const std::string& text)
{
    if (text.size() <= kLoggedReplyLength) return text;
    return text.substr(0, kLoggedReplyLength) + "... (" + std::to_string(text.size()) + " bytes)";
}

}  // namespace

kv::HttpRequest RequestTask::request(const NetworkManager& network) const
{
    kv::HttpRequest request;
    if (form == Form::Form) {
        request.method = "POST";
        request.url = network.baseUrl + action;
        request.headers = headerMapFrom(headers);
        request.body = kv::formEncode(ads);
        return request;
    }
    request.url = network.buildUrl(action, parameters);
    if (form == Form::AuthorisedUrl) request.headers = setHeaders ? *setHeaders : headerMapFrom(headers);
    return request;
}

std::shared_ptr<kv::Task> RequestTask::run(NetworkManager& network)
{
    kv::HttpRequest outgoing = request(network);
    // Only the address without parameters: URL calls carry passwords in their query.
    if (form == Form::Form && debug)
        spdlog::info("{}: POST {}", action, outgoing.url);
    else
        spdlog::debug("{}: {}", action, outgoing.method);
    // The network manager's runner cancels the transfer when it goes, so the reference holds.
    auto self = shared_from_this();
    return network.platform().http.send(
        std::move(outgoing), [self, &network](const kv::HttpResponse& response) { self->onReply(network, response); });
}

void RequestTask::onReply(NetworkManager& network, const kv::HttpResponse& response)
{
    switch (form) {
        case Form::PlainUrl:
            onPlainReply(network, response);
            break;
        case Form::AuthorisedUrl:
            onAuthorisedReply(network, response);
            break;
        case Form::Form:
            onFormReply(network, response);
            break;
    }
    if (ended) kv::runGuarded(action, ended);
}

void RequestTask::onPlainReply(NetworkManager& network, const kv::HttpResponse& response)
{
    // Any HTTP status is a reply here: an error status's body goes to the callback.
    // Without a callback nobody else hides the indicator its caller showed (the login's).
    if (!response.transportOk) {
        spdlog::warn("{}: {}", action, response.failureText());
        network.game().hideLoadingIndicator();
        network.showMessage(response.failureText(), "noConnection");
        return;
    }
    logReply(response.body);
    if (!deliver(response.body)) network.game().hideLoadingIndicator();
}

void RequestTask::onAuthorisedReply(NetworkManager& network, const kv::HttpResponse& response)
{
    if (!response.httpOk()) {
        spdlog::warn("{}: {}", action, response.failureText());
        // A server answers 500 or 401 when the session has gone; the failed call itself is lost.
        if (response.transportOk && response.status == 500) network.sessionLost(true);
        if (response.transportOk && response.status == 401) network.sessionLost(false);
        return;
    }
    network.sessionAnswered();
    logReply(response.body);
    network.runReplyTests(response.body);
    deliver(response.body);
}

void RequestTask::onFormReply(NetworkManager& network, const kv::HttpResponse& response)
{
    if (!response.httpOk()) {
        if (debug)
            spdlog::warn("{}: {}", action, response.failureText());
        else
            spdlog::debug("{}: {}", action, response.failureText());
        return;
    }
    if (debug) logReply(response.body);
    network.runFormReplyTests(response.body);
    deliver(response.body);
}

void RequestTask::logReply(const std::string& body) const
{
    if (secretReply || !spdlog::should_log(spdlog::level::debug)) return;
    spdlog::debug("{}: reply {}", action, shortened(body));
}

bool RequestTask::deliver(const std::string& body) const
{
    // The literal null parses to the empty value, which the callback gets like any other.
    auto parsed = kv::JsonValue::parse(body);
    if (!parsed) {
        spdlog::warn("{}: the reply is not JSON or nested too deeply ({} bytes); no callback", action, body.size());
        return false;
    }
    if (callback) kv::runGuarded(action, [&] { callback(*parsed); });
    return true;
}
