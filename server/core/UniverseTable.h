#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/core/Universe.h"

namespace kvs {

// The universes the demo serves, in the order the portal lists them. Keys are unique without regard
// to case, because the client lower-cases them and the universe's endpoint path is the lower-case key.
class UniverseTable {
  public:
    // The seven universes of the demo.
    static UniverseTable defaults();
    // A JSON array of {"key", "name", "worlds": [numbers]} (other members are ignored), or an object
    // holding that array as "universes". Nullopt, with the reason in `error`, when it is not valid.
    static std::optional<UniverseTable> fromJson(const std::string& text, std::string& error);
    // fromJson of a file's contents.
    static std::optional<UniverseTable> load(const std::string& path, std::string& error);

    const std::vector<Universe>& all() const { return universes_; }
    // The universe whose key equals `key` without regard to case, or null.
    const Universe* find(std::string_view key) const;

    static std::string lowerCase(std::string_view text);

  private:
    explicit UniverseTable(std::vector<Universe> universes) : universes_(std::move(universes)) {}
    static std::optional<std::string> problem(const std::vector<Universe>& universes);

    std::vector<Universe> universes_;
};

}  // namespace kvs
