#pragma once

#include <string>

// The name of a list row made for one item: its kind, '_' and the item's id ("Planet_123"), so
// scripts, tests and bug reports can point at it. The id comes from the server: only letters,
// digits and '-' are kept as they are (anything else becomes '-'), at most 32 of them, so the
// name stays one path segment. An item without an id gives the kind alone, reached by its place
// ("Planet[2]").
class RowName {
public:
    static constexpr std::size_t kMostIdCharacters = 32;
    static std::string of(const std::string& kind, const std::string& id);
};
