/*
 * Maps between canvas units and output pixels through the rect that fit() works out, flipping y by
 * subtracting from the canvas height.
 */
#include "platform/sdl/CanvasViewport.h"

#include <algorithm>

namespace kv {

CanvasViewport CanvasViewport::fit(int outputWidth, int outputHeight)
{
    // At least 1, so the scale stays above zero and toCanvasClamped can divide by it.
    float ow = static_cast<float>(std::max(outputWidth, 1));
    float oh = static_cast<float>(std::max(outputHeight, 1));
    float scale = std::min(ow / kCanvasWidth, oh / kCanvasHeight);
    CanvasViewport v;
    v.w = kCanvasWidth * scale;
    v.h = kCanvasHeight * scale;
    v.x = (ow - v.w) / 2;
    v.y = (oh - v.h) / 2;
    return v;
}

Rect CanvasViewport::toOutput(const Rect& r) const
{
    // A canvas rect's y is its lower edge, so r.y + r.h, its upper edge, becomes the output y.
    return {x + r.x * scaleX(), y + (kCanvasHeight - r.y - r.h) * scaleY(), r.w * scaleX(), r.h * scaleY()};
}

Vec2 CanvasViewport::toOutput(Vec2 p) const { return {x + p.x * scaleX(), y + (kCanvasHeight - p.y) * scaleY()}; }

std::optional<Vec2> CanvasViewport::toCanvas(Vec2 p) const
{
    if (p.x < x || p.y < y || p.x > x + w || p.y > y + h) return std::nullopt;
    return toCanvasClamped(p);
}

Vec2 CanvasViewport::toCanvasClamped(Vec2 p) const
{
    float cx = std::clamp((p.x - x) / scaleX(), 0.0f, kCanvasWidth);
    float cy = std::clamp(kCanvasHeight - (p.y - y) / scaleY(), 0.0f, kCanvasHeight);
    return {cx, cy};
}

}  // namespace kv
