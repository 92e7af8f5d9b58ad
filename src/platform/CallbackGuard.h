#pragma once

#include <functional>
#include <string_view>

namespace kv {

// Runs one reply callback. A JsonReadError (or any other exception) stops that callback; the
// failure is logged once, with `what` naming the call, and the frame loop goes on.
// Returns false when the callback stopped early.
bool runGuarded(std::string_view what, const std::function<void()>& callback);

}  // namespace kv
