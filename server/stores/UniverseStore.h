#pragma once

#include <optional>
#include <string_view>

namespace kvs {

class Database;

// The configured universes and their worlds as the database records them.
class UniverseStore {
  public:
    explicit UniverseStore(Database& db) : db_(db) {}

    // Whether no universe was ever stored: the database's first start.
    std::optional<bool> empty();
    // Adds the universe or renames and reorders it; false (logged) on a database failure.
    bool save(std::string_view key, std::string_view name, int position);
    // True when the world is new, false when it was there already; nullopt on a database failure.
    std::optional<bool> addWorld(std::string_view universeKey, int world);

  private:
    Database& db_;
};

}  // namespace kvs
