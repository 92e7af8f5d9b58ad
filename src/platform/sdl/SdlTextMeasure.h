#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>

#include "platform/TextMeasure.h"

typedef struct _TTF_Font TTF_Font;

namespace kv {

class Resources;

// Text heights from SDL_ttf: each line of a text is sized with its font, broken where the
// renderer's wrapping breaks it (at the last space that still fits, or inside a word longer than
// the width), and the lines take the font's line skip each. Needs no window.
class SdlTextMeasure : public TextMeasure {
public:
    explicit SdlTextMeasure(const Resources& resources);
    ~SdlTextMeasure() override;
    SdlTextMeasure(const SdlTextMeasure&) = delete;
    SdlTextMeasure& operator=(const SdlTextMeasure&) = delete;

    float height(const std::string& font, int fontSize, const std::string& text, float width) override;
    // The lines `text` takes at `width` (0: only its own breaks); 0 for an empty text.
    int lines(const std::string& font, int fontSize, const std::string& text, float width);

private:
    TTF_Font* font(const std::string& path, int size);

    const Resources& m_resources;
    bool m_ttfReady = false;
    std::map<std::pair<std::string, int>, TTF_Font*> m_fonts;
    std::set<std::string> m_badFonts;
};

}  // namespace kv
