/*
 * Turns exceptions from callbacks into log lines: runGuarded makes the call itself, while
 * reportListenerFailure describes an exception that its caller has already caught.
 */
#include "platform/CallbackGuard.h"

#include <exception>

#include <spdlog/spdlog.h>

#include "platform/JsonValue.h"
#include "platform/Listeners.h"
#include "platform/Node.h"

namespace kv {

bool runGuarded(std::string_view what, const std::function<void()>& callback)
{
    try {
        callback();
        return true;
    } catch (const JsonReadError& error) {
        spdlog::warn("{}: reply handler stopped: {}", what, error.what());
    } catch (const std::exception& error) {
        spdlog::error("{}: reply handler stopped: {}", what, error.what());
    } catch (...) {
        spdlog::error("{}: reply handler stopped: unknown exception", what);
    }
    return false;
}

void reportListenerFailure(const Node* node, const char* event)
{
    std::string where = node ? node->path() : "";
    try {
        // Rethrows the exception being handled so that its type can be told apart here. Call this
        // only from inside a catch block: with no current exception, a bare throw ends in
        // std::terminate.
        throw;
    } catch (const std::exception& error) {
        spdlog::error("{} on '{}' failed: {}", event, where, error.what());
    } catch (...) {
        spdlog::error("{} on '{}' failed: unknown exception", event, where);
    }
}

}  // namespace kv
