#include "platform/TextBound.h"

#include <algorithm>

namespace kv {

namespace {

// The narrowest glyphs of ordinary fonts (i, l, the space, the full stop) are about a quarter of
// the pixel size wide, and no line is closer to the next than the pixel size.
constexpr int kNarrowestGlyphQuarters = 1;

bool isContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The byte offset after the first `limit` characters, or npos when the text has no more.
std::size_t endOfCharacters(std::string_view text, std::size_t limit)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (isContinuation(text[i])) continue;
        if (count == limit) return i;
        ++count;
    }
    return std::string_view::npos;
}

}  // namespace

std::size_t TextBound::maxCharacters(int pixelSize, int lineWidth, int height)
{
    std::size_t size = static_cast<std::size_t>(std::max(pixelSize, 1));
    std::size_t narrowest = std::max<std::size_t>(1, size * kNarrowestGlyphQuarters / 4);
    std::size_t perLine = static_cast<std::size_t>(std::max(lineWidth, 0)) / narrowest + 1;
    std::size_t lines = static_cast<std::size_t>(std::max(height, 0)) / size + 1;
    return perLine * lines;
}

bool TextBound::exceeds(std::string_view text, std::size_t limit)
{
    // Every character takes a byte at least: a short text needs no counting.
    return text.size() > limit && endOfCharacters(text, limit) != std::string_view::npos;
}

std::string TextBound::cut(std::string_view text, std::size_t limit)
{
    if (text.size() <= limit) return std::string(text);
    std::size_t end = endOfCharacters(text, limit);
    if (end == std::string_view::npos) return std::string(text);
    std::string out(text.substr(0, end));
    out += kEllipsis;
    return out;
}

}  // namespace kv
