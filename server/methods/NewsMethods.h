#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "server/core/Reply.h"
#include "server/methods/MethodContext.h"

namespace kvs {

class MethodDispatcher;

// The news of the demo ("News_Fetch", public).
class NewsMethods {
  public:
    static void install(MethodDispatcher& methods);

    // game_id (a universe key or "mobile"), limit 1..20: the latest items, newest first.
    static Reply latest(MethodContext& ctx);

    static constexpr std::int64_t mostItems = 20;
};

}  // namespace kvs
