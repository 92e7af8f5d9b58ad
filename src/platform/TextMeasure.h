#pragma once

#include <string>

namespace kv {

// How tall a text is drawn, for laying out what holds it before it is drawn: its lines as the
// renderer breaks them, at the font's line height. Sizes are canvas units.
class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    // The height of `text` in the font at resource path `font` and size `fontSize`, broken at its
    // line breaks and, when `width` > 0, wherever a line would be wider than `width`.
    virtual float height(const std::string& font, int fontSize, const std::string& text, float width) = 0;
};

}  // namespace kv
