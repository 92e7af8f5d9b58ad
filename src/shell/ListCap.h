#pragma once

#include <cstddef>
#include <string>

#include "platform/Geometry.h"
#include "shell/LanguageManager.h"

namespace kv {
class Node;
}

// How many rows a list that the server fills may hold. A reply may list thousands of records; a
// player scrolls through a few hundred at most, and every row costs nodes, layout and textures, so
// a list makes rows for the first kMostRows records and ends with a note line saying how many it
// left out. The records themselves stay as the reply gave them.
class ListCap {
public:
    static constexpr std::size_t kMostRows = 500;
    static constexpr const char* kLeftOutText = textId("{|p|} more not listed.");
    static constexpr const char* kNoteName = "LeftOutNote";

    // Rows to make for `records` records.
    static std::size_t rows(std::size_t records) { return records < kMostRows ? records : kMostRows; }
    static std::size_t leftOut(std::size_t records) { return records - rows(records); }
    // "9500 more not listed."
    static std::string leftOutText(std::size_t leftOut);
    // The note line of `list`: its child kNoteName, made on first need, `size` large at `position`,
    // last among the children, showing leftOutText; hidden when nothing was left out.
    static void showNote(kv::Node& list, std::size_t leftOut, kv::Vec2 position, kv::Vec2 size);
};
