#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kv {

// How much of a text could possibly be seen: no more lines than fit the height it may take (its
// box or the screen, whichever is taller), no more characters a line than fit its width at the
// narrowest glyph. A text past that is cut at a character boundary and ends with an ellipsis, so
// no text, however long, makes the renderer wrap or render more than it can draw. Texts that fit
// are left alone.
class TextBound {
public:
    static constexpr std::string_view kEllipsis = "\xE2\x80\xA6";  // U+2026

    // Characters (UTF-8 sequences) that lines `lineWidth` pixels wide in a height of `height`
    // pixels could show at `pixelSize`; at least one line of one character.
    static std::size_t maxCharacters(int pixelSize, int lineWidth, int height);
    // Whether `text` has more than `limit` characters.
    static bool exceeds(std::string_view text, std::size_t limit);
    // `text` itself when it has at most `limit` characters, else its first `limit` and the ellipsis.
    static std::string cut(std::string_view text, std::size_t limit);
};

}  // namespace kv
