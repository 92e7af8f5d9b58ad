#pragma once

#include <string>

namespace kv {
class Resources;
}

namespace kvtest {

// The height SDL_ttf's wrapping renderer gives a text at `width` pixels (0: only its own line
// breaks): what the screen draws. -1 when the font cannot be opened.
int renderedTextHeight(const kv::Resources& resources, const std::string& font, int size, const std::string& text,
                       int width);

}  // namespace kvtest
