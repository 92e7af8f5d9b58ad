/*
 * Walks text one UTF-8 sequence at a time and copies only what XML may carry. The length from
 * decode() says both how much to copy and how far to step, and 0 marks bad input.
 */
#include "platform/XmlText.h"

#include <cstdint>

namespace kv {

namespace {

constexpr std::string_view replacement = "\xEF\xBF\xBD";

bool xmlCharacter(std::uint32_t c)
{
    if (c < 0x20) return c == '\t' || c == '\n' || c == '\r';
    return c != 0xFFFE && c != 0xFFFF;
}

// Length of the well-formed UTF-8 sequence at `at` and its code point; 0 when it is not one.
std::size_t decode(std::string_view text, std::size_t at, std::uint32_t& code)
{
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(at);
    // A continuation byte (0x80 to 0xBF) cannot lead, and neither can 0xC0, 0xC1 or anything above
    // 0xF4.
    std::size_t length = lead < 0x80                    ? 1
                         : lead >= 0xC2 && lead <= 0xDF ? 2
                         : lead >= 0xE0 && lead <= 0xEF ? 3
                         : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                        : 0;
    if (length == 0 || at + length > text.size()) return 0;
    // The mask strips the length marker from the lead: for length 3, 0x7F >> 3 is 0x0F, so 0xE2
    // gives 2.
    code = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; i++) {
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(at + i) & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    static constexpr std::uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < smallest[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return 0;
    return length;
}

}  // namespace

std::string xmlSafeText(std::string_view text)
{
    std::string safe;
    safe.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        std::uint32_t code = 0;
        std::size_t length = decode(text, at, code);
        if (length == 0) {
            safe += replacement;
            // Only one byte is skipped, so a valid character right after a broken lead survives:
            // 0xE2 followed by "A" gives U+FFFD, then "A".
            at++;
            continue;
        }
        if (xmlCharacter(code)) safe.append(text.substr(at, length));
        at += length;
    }
    return safe;
}

}  // namespace kv
