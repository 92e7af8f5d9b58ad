/*
 * Builds request tasks, starts them on this object's runner and turns known error texts in replies
 * into sounds and dialogs. A catalogue method gets an unsent task from sendRequest or
 * sendPostRequest and passes it to start(), which gives the task this object so it can reach the
 * addresses and the reply tests. Control begins in onStart with the connectivity probe; its
 * success may load a language and then asks for the server list, while its failure ends in a
 * dialog. What the player sees or hears goes through the GameLink, so no view is named here.
 * baseUrl and gameId are shared state that must change together.
 */
#include "api/NetworkManager.h"

#include <spdlog/spdlog.h>

#include "api/ReplyTextTests.h"
#include "api/RequestEncoding.h"
#include "api/RequestTask.h"
#include "platform/CallbackGuard.h"
#include "platform/Node.h"
#include "platform/Platform.h"
#include "platform/Scene.h"
#include "platform/TextId.h"

namespace {

// The universe the calls go to until the player chooses one: the default entry of the choice.
constexpr std::size_t kFallbackUniverse = 1;
constexpr long kProbeRedirects = 5;

}  // namespace

NetworkManager::NetworkManager(const ClientConfig& config, GameLink& game) : m_config(config), m_game(game)
{
    // Index 1 is the second entry, so a table with fewer than two universes leaves baseUrl and
    // gameId empty instead of reading past its end.
    if (config.universes.size() > kFallbackUniverse) {
        baseUrl = config.universes[kFallbackUniverse].endpoint;
        gameId = config.universes[kFallbackUniverse].key;
    }
}

void NetworkManager::onCreate()
{
    // Only the object that claims the instance goes on. The flag is set as well as the node
    // destroyed, so that onStart, if it still runs on the duplicate, sends no second probe.
    if (!claimFirstInstance(this)) {
        spdlog::warn("A second NetworkManager on '{}' removes itself", node().path());
        m_duplicate = true;
        scene().destroy(&node());
    }
}

void NetworkManager::onStart()
{
    if (!m_duplicate) CheckInternetConnection();
}

void NetworkManager::onDestroy() { releaseInstance(); }

// Request forms.

std::shared_ptr<RequestTask> NetworkManager::sendRequest(const std::string& action, CallbackEventHandler callback,
                                                         bool isPost, std::vector<std::string> parameters,
                                                         std::vector<std::string> headers,
                                                         std::optional<kv::HeaderList> setHeaders)
{
    // This only fills the task in; nothing goes out until it is passed to start().
    auto task = std::make_shared<RequestTask>();
    task->form = isPost ? RequestTask::Form::AuthorisedUrl : RequestTask::Form::PlainUrl;
    task->action = action;
    task->callback = std::move(callback);
    task->parameters = std::move(parameters);
    task->headers = std::move(headers);
    // Kept as an optional because an empty header list that was given differs from none given:
    // only the latter falls back to `headers`.
    task->setHeaders = std::move(setHeaders);
    return task;
}

std::shared_ptr<RequestTask> NetworkManager::sendPostRequest(const std::string& action, CallbackEventHandler callback,
                                                             std::vector<std::string> headers, kv::FormFields ads,
                                                             bool debug)
{
    auto task = std::make_shared<RequestTask>();
    task->form = RequestTask::Form::Form;
    task->action = action;
    task->callback = std::move(callback);
    task->headers = std::move(headers);
    task->ads = std::move(ads);
    task->debug = debug;
    return task;
}

void NetworkManager::start(const std::shared_ptr<RequestTask>& task) { tasks().add(task->run(*this)); }

// The leading :: picks the free function; without it the name would find this member and call
// itself without end.
std::string NetworkManager::getErrorMessage(const std::string& m) { return ::getErrorMessage(m); }

std::vector<std::string> NetworkManager::authHeader(const std::string& token) { return authorisationHeader(token); }

std::string NetworkManager::buildUrl(const std::string& action, const std::vector<std::string>& parameters) const
{
    // baseUrl is read at each call, so a URL built after the universe choice goes to the new
    // endpoint.
    return buildRequestUrl(baseUrl, action, parameters);
}

// Reply-text tests.

void NetworkManager::runReplyTests(const std::string& reply)
{
    // At most one case applies to a reply. The caller gets no result back, so whether the reply is
    // still parsed and handed on is not decided here.
    switch (matchAuthorisedReply(reply)) {
        case AuthorisedReplyText::None:
            return;
        case AuthorisedReplyText::NoResults:
            m_game.playErrorSound();
            m_game.hideLoadingIndicator();
            showMessage(textId("There are no results within the given criteria."), "oneButtonError");
            return;
        case AuthorisedReplyText::ShipyardRequired:
            m_game.playErrorSound();
            m_game.hideLoadingIndicator();
            // One server text stands for two situations: in the action view a shipyard is missing,
            // anywhere else there are no ships to send.
            showMessage(m_game.actionViewIsCurrent() ? textId("Unable to comply. Shipyard is required.")
                                                     : textId("Unable to comply. No ships available."),
                        "oneButtonError");
            m_game.shipyardRequired();
            return;
        case AuthorisedReplyText::ErrorOccured:
            m_game.playErrorSound();
            m_game.hideLoadingIndicator();
            // The server's general error is read as a missing building when the upgrade list is
            // showing, so that view goes back and the message names what is needed. The mission
            // options are closed in both cases.
            if (m_game.inUpgradeScreen()) {
                m_game.leaveUpgradeScreen();
                showMessage(textId("You need a starport/space channel/stargate."), "oneButtonError");
            } else {
                showMessage(textId("An error has occured."), "oneButtonError");
            }
            m_game.closeMissionOptions();
            return;
    }
}

void NetworkManager::runFormReplyTests(const std::string& reply)
{
    // A reply that matches nothing passes silently. Unlike the authorised tests, this path leaves
    // the loading indicator alone, and the matched message itself decides whether the error sound
    // plays.
    auto message = matchFormReply(reply);
    if (!message) return;
    if (message->errorSound) m_game.playErrorSound();
    showMessage(message->text, "oneButtonError");
}

void NetworkManager::showMessage(const std::string& text, const std::string& type) { m_game.showMessage(text, type); }

// Connectivity probe.

void NetworkManager::CheckInternetConnection()
{
    kv::HttpRequest request;
    request.url = m_config.probeUrl;
    // A probe address that moved (from http to https, say) is still reachable.
    request.maxRedirects = kProbeRedirects;
    // The callback captures `this`, which is why the request goes on this object's own runner and
    // not on one that could outlive it.
    tasks().add(platform().http.send(std::move(request),
                                     [this](const kv::HttpResponse& response) { probeAnswered(response); }));
}

void NetworkManager::Connect() { CheckInternetConnection(); }

void NetworkManager::probeAnswered(const kv::HttpResponse& response)
{
    // A failed probe stops the chain here: no language is loaded and no server list requested
    // until another probe succeeds. There is no automatic repeat.
    if (!response.httpOk()) {
        spdlog::warn("Connectivity probe failed: {}", response.failureText());
        showMessage(textId("No Internet Connection"), "noConnection");
        return;
    }
    // A language chosen at the start is kept; the universe list is wanted either way.
    if (m_game.needsLanguage()) m_game.loadLanguage("en");
    GetServers([this](const kv::JsonValue& reply) { SetServers(reply); }, true);
}

// Images.

void NetworkManager::loadImage(const std::string& url, CallbackTextureHandler callback, kv::TaskRunner& runner)
{
    kv::HttpRequest request;
    request.url = url;
    // Only the callback is captured: the caller's runner may outlive this object's interest.
    runner.add(
        platform().http.send(std::move(request), [callback = std::move(callback), url](const kv::HttpResponse& r) {
            // The texture is made before the result is known, so the callback gets a non-null
            // pointer even after a failure; `encoded` is then still empty, and that is what a
            // caller must test. The bytes are stored as received, without decoding.
            auto texture = std::make_shared<kv::Texture>();
            if (r.httpOk())
                texture->encoded = r.body;
            else
                spdlog::warn("Image {}: {}", url, r.failureText());
            // The guard keeps an exception from the caller's callback inside this request, with
            // the URL in its label to tell which image it was.
            if (callback) kv::runGuarded("image " + url, [&] { callback(texture); });
        }));
}

// Quitting.

void NetworkManager::onApplicationQuit() { m_game.applicationQuit(); }

CallbackEventHandler NetworkManager::observed(StateReply kind, std::string detail, CallbackEventHandler callback)
{
    // The wrapper owns its copies of the detail and the callback, since the reply comes long after
    // observed() has returned. It also holds `this`, so it must not be called once this object is
    // gone. An empty callback is allowed: the observers still get the reply.
    return [this, kind, detail = std::move(detail), callback = std::move(callback)](const kv::JsonValue& reply) {
        onStateReply.fire(kind, detail, reply);
        if (callback) callback(reply);
    };
}
