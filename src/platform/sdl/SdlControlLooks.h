#pragma once

#include <string>

#include "platform/Geometry.h"
#include "platform/sdl/SdlTextCache.h"

namespace kv {

class Dropdown;
class InputField;
class SdlPainter;
class SdlTextCache;
class Slider;
class Toggle;

// The built-in looks of controls. A control whose node has an image of its own gets that image as
// its background and only its content here (text, check, caption and arrow, fill and knob); one
// without gets a plain frame as well. Rects are in output pixels (see SdlPainter); `scale` is
// output pixels per canvas unit for this node.
class SdlControlLooks {
public:
    SdlControlLooks(SdlPainter& painter, SdlTextCache& texts) : m_painter(painter), m_texts(texts) {}

    void inputField(const InputField& field, const Rect& area, float scale, bool hasImage);
    void toggle(const Toggle& toggle, const Rect& area, float scale, bool hasImage);
    void dropdown(const Dropdown& dropdown, const Rect& area, float scale, bool hasImage);
    void slider(const Slider& slider, const Rect& area, float scale, bool hasImage);

private:
    void frame(const Rect& area, float scale, bool enabled);
    SdlTextTexture label(const std::string& text, float canvasSize, float scale, Color color);

    SdlPainter& m_painter;
    SdlTextCache& m_texts;
};

}  // namespace kv
