#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "server/MethodContext.h"
#include "server/Reply.h"

namespace kvs {

class Database;
class MethodDispatcher;

// The news of the demo ("News_Fetch", public) and the writing of news items.
class NewsMethods {
  public:
    static void install(MethodDispatcher& methods);

    // game_id (a universe key or "mobile"), limit 1..20: the latest items, newest first.
    static Reply latest(MethodContext& ctx);
    // Stores an item for one universe, or for every universe when `universeKey` is empty. `content`
    // is HTML. False (logged) on a database failure.
    static bool publish(Database& db, std::string_view universeKey, std::string_view title,
                        std::string_view content, std::int64_t now);

    static constexpr std::int64_t mostItems = 20;
};

}  // namespace kvs
