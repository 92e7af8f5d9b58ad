/*
 * Draws the content of input fields, check boxes, dropdowns and sliders through the painter, with
 * text textures from the cache. Each public method works out its parts from the control's area,
 * draws a plain background if the node has no image, then puts the content on top, so the order of
 * the calls matters. Sizes in canvas units are multiplied by `scale`, while lower bounds such as 1
 * or 2 are output pixels and keep thin parts visible at small scales.
 */
#include "platform/sdl/SdlControlLooks.h"

#include <algorithm>
#include <cmath>

#include "platform/Dropdown.h"
#include "platform/InputField.h"
#include "platform/Slider.h"
#include "platform/Toggle.h"
#include "platform/sdl/SdlPainter.h"
#include "platform/sdl/SdlTextCache.h"

namespace kv {

namespace {

const char* const kControlFont = "Fonts/PlayRegular";
constexpr Color kFrameFill{0.08f, 0.10f, 0.14f, 0.92f};
constexpr Color kFrameEdge{0.62f, 0.68f, 0.78f, 1};
constexpr Color kPlaceholderText{0.55f, 0.55f, 0.58f, 1};
constexpr Color kAccent{0.33f, 0.68f, 1, 1};
constexpr Color kTrack{0.28f, 0.30f, 0.36f, 1};
constexpr Color kShadow{0, 0, 0, 0.7f};
constexpr float kPadding = 14;  // canvas units

// Only the alpha changes: 0.92 becomes 0.46 on a disabled control.
Color dimmed(Color c, bool enabled) { return enabled ? c : Color{c.r, c.g, c.b, c.a * 0.5f}; }

// Text is sized in whole pixels: 24 units at scale 0.75 give 18.
int pixelSize(float canvasSize, float scale) { return std::max(1, static_cast<int>(std::lround(canvasSize * scale))); }

}  // namespace

SdlTextTexture SdlControlLooks::label(const std::string& text, float canvasSize, float scale, Color color)
{
    SdlTextKey key{text, kControlFont, pixelSize(canvasSize, scale)};
    // The callers hand the alpha to the painter when they draw the texture.
    key.rgb = SdlTextKey::rgbOf(color);
    return m_texts.get(key);
}

void SdlControlLooks::frame(const Rect& area, float scale, bool enabled)
{
    m_painter.fill(area, dimmed(kFrameFill, enabled));
    m_painter.outline(area, std::max(1.0f, 2 * scale), dimmed(kFrameEdge, enabled));
}

void SdlControlLooks::inputField(const InputField& field, const Rect& area, float scale, bool hasImage)
{
    if (!hasImage) frame(area, scale, field.interactable());
    float pad = kPadding * scale;
    Rect inner{area.x + pad, area.y, area.w - 2 * pad, area.h};
    std::string shown = field.displayText();
    bool placeholder = shown.empty();
    Color color = dimmed(placeholder ? kPlaceholderText : field.textColor(), field.interactable());
    SdlTextTexture text = label(placeholder ? field.placeholder() : shown, field.fontSize(), scale, color);
    // A text longer than the field shows its end, where the typing happens.
    TextAlign align = text.w > inner.w ? TextAlign::MiddleRight : TextAlign::MiddleLeft;
    // popClip() runs below even when this returns false, so the two calls stay paired.
    if (m_painter.pushClip(inner)) {
        m_painter.text(text, inner, align, color.a);
        if (field.focused()) {
            // The cursor follows the text, or sits at the left edge while the placeholder shows,
            // and is held inside `inner`. With inner.x 10, inner.w 100 and a text 150 wide, `end`
            // is 110 and a cursor 3 wide starts at 107.
            float end = placeholder ? inner.x : std::min(inner.x + static_cast<float>(text.w), inner.x + inner.w);
            float height = std::min(inner.h * 0.8f, static_cast<float>(field.fontSize()) * scale * 1.2f);
            float width = std::max(1.0f, 3 * scale);
            m_painter.fill({std::min(end, inner.x + inner.w - width), area.y + (area.h - height) / 2, width, height},
                           field.textColor());
        }
    }
    m_painter.popClip();
}

void SdlControlLooks::toggle(const Toggle& toggle, const Rect& area, float scale, bool hasImage)
{
    float side = std::min(area.w, area.h);
    Rect box{area.x, area.y + (area.h - side) / 2, side, side};
    if (!hasImage) frame(box, scale, toggle.interactable());
    if (!toggle.isOn()) return;
    // Turns fractions of the box into output pixels, so the check mark grows with the box; v runs
    // downwards.
    auto at = [&](float u, float v) { return Vec2{box.x + u * side, box.y + v * side}; };
    float width = std::max(2.0f, side * 0.13f);
    Color color = dimmed(kAccent, toggle.interactable());
    m_painter.line(at(0.2f, 0.52f), at(0.42f, 0.74f), width, color);
    // Starts slightly left of where the first stroke ends, so the two overlap at the corner.
    m_painter.line(at(0.38f, 0.74f), at(0.82f, 0.26f), width, color);
}

void SdlControlLooks::dropdown(const Dropdown& dropdown, const Rect& area, float scale, bool hasImage)
{
    bool enabled = dropdown.interactable();
    if (!hasImage) frame(area, scale, enabled);
    float pad = kPadding * scale;
    float arrow = std::min(area.h * 0.3f, 28 * scale);
    // Three pads come off: left of the caption, between caption and arrow, and right of the arrow.
    Rect caption{area.x + pad, area.y, area.w - 3 * pad - arrow, area.h};
    // Half the control's height in canvas units, within 18 to 36: a height of 60 pixels at scale
    // 1.5 is 40 units, which gives 20.
    float fontSize = std::clamp(area.h / scale * 0.5f, 18.0f, 36.0f);
    Color color = dimmed(Color{}, enabled);
    SdlTextTexture text = label(dropdown.caption(), fontSize, scale, color);
    SdlTextTexture shadow = label(dropdown.caption(), fontSize, scale, dimmed(kShadow, enabled));
    if (m_painter.pushClip(caption)) {
        // The shadow keeps the caption readable on light and dark backgrounds alike.
        float offset = std::max(1.0f, 2 * scale);
        m_painter.text(shadow, {caption.x + offset, caption.y + offset, caption.w, caption.h}, TextAlign::MiddleLeft,
                       kShadow.a * color.a);
        m_painter.text(text, caption, TextAlign::MiddleLeft, color.a);
    }
    m_painter.popClip();
    float cx = area.x + area.w - pad - arrow / 2, cy = area.y + area.h / 2;
    float half = arrow / 2;
    // With y pointing down, the first triangle points up for an open list and the second points
    // down for a closed one.
    if (dropdown.expanded())
        m_painter.polygon({{cx - half, cy + half / 2}, {cx, cy - half / 2}, {cx + half, cy + half / 2}},
                          dimmed(Color{}, enabled));
    else
        m_painter.polygon({{cx - half, cy - half / 2}, {cx + half, cy - half / 2}, {cx, cy + half / 2}},
                          dimmed(Color{}, enabled));
}

void SdlControlLooks::slider(const Slider& slider, const Rect& area, float scale, bool hasImage)
{
    bool enabled = slider.interactable();
    float radius = std::min(area.h / 2, 30 * scale);
    float trackHeight = std::max(2.0f, area.h * 0.25f);
    // Inset by one radius at each end, so the knob has room at both extremes. An area too narrow
    // for that gets a track of length zero, not a negative one.
    Rect track{area.x + radius, area.y + (area.h - trackHeight) / 2, std::max(0.0f, area.w - 2 * radius), trackHeight};
    if (!hasImage) m_painter.fill(track, dimmed(kTrack, enabled));
    float fraction = std::clamp(slider.fraction(), 0.0f, 1.0f);
    m_painter.fill({track.x, track.y, track.w * fraction, track.h}, dimmed(kAccent, enabled));
    // With the area at x 0, 200 wide, and a radius of 20, the track runs from 20 to 180, and a
    // fraction of 0.25 puts the knob at 60.
    Vec2 knob{track.x + track.w * fraction, area.y + area.h / 2};
    m_painter.disc(knob, radius, dimmed(kFrameEdge, enabled));
    // The smaller disc leaves the outer 30% of the radius showing as a rim.
    m_painter.disc(knob, radius * 0.7f, dimmed(Color{}, enabled));
}

}  // namespace kv
