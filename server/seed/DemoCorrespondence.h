#pragma once

#include <cstdint>
#include <string_view>

namespace kvs {

class Database;

// The demo player's mail at its first start, so that the messages window shows something in most
// folders: personal notes from rival commanders, the administration's welcome, fleet news, a
// payment, an achievement, and two battles (a raid of its own and a defence of the homeworld) with
// their reports. Everything is unread. Runs inside the caller's transaction.
class DemoCorrespondence {
  public:
    // False (logged) on a database failure.
    static bool write(Database& db, std::int64_t accountId, std::string_view universeKey, int world,
                      std::int64_t now);

    static constexpr int battles = 2;
};

}  // namespace kvs
