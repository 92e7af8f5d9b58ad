#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kv {

// How much of a text could possibly be seen: no more lines than fit the height it may take (its
// box or the screen, whichever is taller), no more characters a line than fit its width at the
// narrowest glyph. A text past that is cut at a character boundary, with an ellipsis where it was
// cut, so no text, however long and however broken into lines, makes the renderer wrap or render
// more than it can draw. Texts that fit are left alone.
class TextBound {
public:
    static constexpr std::string_view kEllipsis = "\xE2\x80\xA6";  // U+2026

    struct Limits {
        std::size_t perLine = 1;  // characters
        std::size_t lines = 1;
    };
    // What lines `lineWidth` pixels wide in a height of `height` pixels could show at `pixelSize`;
    // at least one line of one character.
    static Limits limits(int pixelSize, int lineWidth, int height);
    // The part of `text` that could be seen, or nothing when all of it could. A `wrapped` text
    // breaks at its own line breaks and wherever a line is full; another only at its line breaks,
    // so the end of a line too long for the width is cut instead.
    static std::optional<std::string> cut(std::string_view text, const Limits& limits, bool wrapped);
    // At most the first `mostBytes` bytes of `text`, cut at a character boundary and ended with
    // the ellipsis; nothing when the text is no longer than that.
    static std::optional<std::string> head(std::string_view text, std::size_t mostBytes);
};

}  // namespace kv
