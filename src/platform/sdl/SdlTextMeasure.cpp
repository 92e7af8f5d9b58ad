/*
 * Counts the lines a text takes at a given width and turns the count into a height. height asks
 * lines for the count and multiplies it by the font's line skip. Both get their font through font,
 * which opens a file once per size and keeps the result, failures included, until the destructor.
 * Without a usable font only the text's own line breaks are counted.
 */
#include "platform/sdl/SdlTextMeasure.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

#include "platform/Resources.h"

namespace kv {

namespace {

// A font that cannot be opened still leaves room for its text's own lines.
constexpr float kFallbackLineHeight = 1.25f;

// True for the second and later bytes of a UTF-8 character, which have the form 10xxxxxx; a cut in
// front of one would split the character.
bool continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The byte length of the first `characters` UTF-8 characters of `text`.
std::size_t bytesOf(const std::string& text, std::size_t from, int characters)
{
    std::size_t at = from;
    for (int n = 0; n < characters && at < text.size(); ++n) {
        ++at;
        while (at < text.size() && continuation(text[at])) ++at;
    }
    return at - from;
}

}  // namespace

SdlTextMeasure::SdlTextMeasure(const Resources& resources) : m_resources(resources)
{
    // TTF_Init counts its callers, so the renderer's text cache and this share the library.
    m_ttfReady = TTF_Init() == 0;
    if (!m_ttfReady) spdlog::error("SDL_ttf could not start, texts are not measured: {}", TTF_GetError());
}

SdlTextMeasure::~SdlTextMeasure()
{
    // The fonts have to be closed while the library is still up, so this loop comes before
    // TTF_Quit.
    for (auto& [slot, font] : m_fonts)
        if (font) TTF_CloseFont(font);
    if (m_ttfReady) TTF_Quit();
}

TTF_Font* SdlTextMeasure::font(const std::string& path, int size)
{
    std::string file = m_resources.font(path);
    auto slot = std::make_pair(file, size);
    if (auto found = m_fonts.find(slot); found != m_fonts.end()) return found->second;
    TTF_Font* opened = m_ttfReady ? TTF_OpenFont(file.c_str(), size) : nullptr;
    if (!opened && m_badFonts.insert(file).second)
        spdlog::warn("font '{}' ({}) cannot be opened, its texts are measured by their line breaks", path, file);
    // A failed open is stored as null too, so the file is not tried again at this size.
    m_fonts.emplace(slot, opened);
    return opened;
}

int SdlTextMeasure::lines(const std::string& fontPath, int fontSize, const std::string& text, float width)
{
    if (text.empty()) return 0;
    TTF_Font* f = fontSize > 0 ? font(fontPath, fontSize) : nullptr;
    // A width below 1 gives a limit of 0 or less, which turns wrapping off.
    int limit = static_cast<int>(std::floor(width));
    int count = 0;
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        ++count;
        // The longest head that fits, broken back at its last space when the line goes on.
        while (f && limit > 0 && !line.empty()) {
            int extent = 0, fitting = 0;
            if (TTF_MeasureUTF8(f, line.c_str(), limit, &extent, &fitting) != 0) break;
            std::size_t head = bytesOf(line, 0, fitting);
            if (head >= line.size()) break;
            // The search includes the byte just past the fitting part: when 7 characters of "aaa
            // bbb ccc" fit, the break is at 7 and "ccc" is left; when 6 fit, it is at 3 and "bbb
            // ccc" is left.
            std::size_t space = line.rfind(' ', head);
            // At least one byte is cut even when nothing fits, so the loop always moves on.
            std::size_t cut = space != std::string::npos && space > 0 ? space : std::max<std::size_t>(head, 1);
            while (cut < line.size() && continuation(line[cut])) ++cut;
            std::size_t next = line.find_first_not_of(' ', cut);
            if (next == std::string::npos) break;
            line.erase(0, next);
            ++count;
        }
        if (end == std::string::npos) return count;
        start = end + 1;
    }
}

float SdlTextMeasure::height(const std::string& fontPath, int fontSize, const std::string& text, float width)
{
    int count = lines(fontPath, fontSize, text, width);
    TTF_Font* f = fontSize > 0 ? font(fontPath, fontSize) : nullptr;
    float lineHeight = f ? static_cast<float>(TTF_FontLineSkip(f)) : static_cast<float>(fontSize) * kFallbackLineHeight;
    return static_cast<float>(count) * lineHeight;
}

}  // namespace kv
