#include "platform/TextBound.h"

#include <algorithm>

namespace kv {

namespace {

bool isContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

std::size_t linesFor(std::size_t characters, std::size_t perLine)
{
    return std::max<std::size_t>(1, (characters + perLine - 1) / perLine);
}

}  // namespace

TextBound::Limits TextBound::limits(int pixelSize, int lineWidth, int height)
{
    // The narrowest glyphs of ordinary fonts (i, l, the space, the full stop) are about a quarter
    // of the pixel size wide, and no line is closer to the next than the pixel size.
    std::size_t size = static_cast<std::size_t>(std::max(pixelSize, 1));
    std::size_t narrowest = std::max<std::size_t>(1, size / 4);
    return {static_cast<std::size_t>(std::max(lineWidth, 0)) / narrowest + 1,
            static_cast<std::size_t>(std::max(height, 0)) / size + 1};
}

std::optional<std::string> TextBound::cut(std::string_view text, const Limits& limits, bool wrapped)
{
    // Every character takes a byte at least: a short text needs no counting.
    if (text.size() <= std::min(limits.perLine, limits.lines)) return std::nullopt;
    std::string out;
    bool cutAny = false;
    bool keeping = true;  // false past the width on a line that does not wrap
    std::size_t linesBefore = 0, onLine = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (isContinuation(c)) {
            if (keeping) out += c;
            continue;
        }
        if (c == '\n') {
            linesBefore += wrapped ? linesFor(onLine, limits.perLine) : 1;
            if (linesBefore >= limits.lines) {
                cutAny = true;
                break;
            }
            onLine = 0;
            keeping = true;
            out += c;
            continue;
        }
        ++onLine;
        if (wrapped && linesBefore + linesFor(onLine, limits.perLine) > limits.lines) {
            cutAny = true;
            break;
        }
        if (!wrapped && onLine > limits.perLine) {
            if (keeping) out += kEllipsis;
            keeping = false;
            cutAny = true;
            continue;
        }
        if (keeping) out += c;
    }
    if (!cutAny) return std::nullopt;
    if (keeping) out += kEllipsis;
    return out;
}

std::optional<std::string> TextBound::head(std::string_view text, std::size_t mostBytes)
{
    if (text.size() <= mostBytes) return std::nullopt;
    std::size_t end = mostBytes;
    while (end > 0 && isContinuation(text[end])) --end;
    std::string out(text.substr(0, end));
    out += kEllipsis;
    return out;
}

}  // namespace kv
