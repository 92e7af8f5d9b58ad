/*
 * Keeps the table of game methods by name and runs a handler so that no exception it throws gets
 * past the call.
 */
#include "server/methods/MethodDispatcher.h"

#include <exception>
#include <stdexcept>

#include <spdlog/spdlog.h>

namespace kvs {

void MethodDispatcher::add(std::string name, MethodRules rules, MethodHandler handler) {
    if (rules.session && rules.access == Access::OwnTransactions)
        throw std::logic_error("method " + name +
                               ": a method with a session is settled in the runner's transaction");
    methods_.insert_or_assign(std::move(name), Method{rules, std::move(handler)});
}

const MethodDispatcher::Method* MethodDispatcher::find(std::string_view name) const {
    auto found = methods_.find(name);
    // Points into the map, whose nodes stay put when other names are added. An unknown name gives
    // null, which the caller must test.
    return found == methods_.end() ? nullptr : &found->second;
}

Reply MethodDispatcher::call(std::string_view name, const Method& method, MethodContext& context) {
    try {
        return method.handler(context);
    } catch (const std::exception& error) {
        spdlog::error("demo universe: method {} failed: {}", name, error.what());
    } catch (...) {
        // Reached by thrown values not derived from std::exception, which carry no text to log.
        spdlog::error("demo universe: method {} failed", name);
    }
    return Reply::systemError();
}

}  // namespace kvs
