#pragma once

#include <optional>

#include "platform/Geometry.h"

namespace kv {

// Where the canvas lands on an output of some pixel size: the largest rect of the canvas's aspect
// that fits, centred, with bars on the two other sides. Output pixels have y pointing down; canvas
// units have y pointing up. Knows nothing of SDL, so the mapping is tested alone.
struct CanvasViewport {
    float x = 0;
    float y = 0;
    float w = kCanvasWidth;
    float h = kCanvasHeight;

    static CanvasViewport fit(int outputWidth, int outputHeight);

    float scaleX() const { return w / kCanvasWidth; }
    float scaleY() const { return h / kCanvasHeight; }

    // A canvas rect in output pixels (x, y of its upper-left corner, w, h).
    Rect toOutput(const Rect& canvasRect) const;
    Vec2 toOutput(Vec2 canvasPoint) const;
    // The canvas point under an output pixel position; empty in the bars or outside the output.
    std::optional<Vec2> toCanvas(Vec2 outputPoint) const;
    // Like toCanvas, but a point outside is moved to the nearest canvas edge.
    Vec2 toCanvasClamped(Vec2 outputPoint) const;
};

}  // namespace kv
