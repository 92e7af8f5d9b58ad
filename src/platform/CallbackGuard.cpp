#include "platform/CallbackGuard.h"

#include <exception>

#include <spdlog/spdlog.h>

#include "platform/JsonValue.h"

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

}  // namespace kv
