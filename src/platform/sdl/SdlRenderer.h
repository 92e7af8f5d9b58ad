#pragma once

#include <vector>

#include <cstdint>

#include "platform/Renderer.h"
#include "platform/sdl/CanvasViewport.h"
#include "platform/sdl/SdlControlLooks.h"
#include "platform/sdl/SdlImageCache.h"
#include "platform/sdl/SdlPainter.h"
#include "platform/sdl/SdlTextCache.h"

struct SDL_Renderer;

namespace kv {

class Image;
class Node;
class Resources;

// Draws a scene with an SDL_Renderer it is given (a window's or a software one), into the
// viewport rect of the output: shown nodes in child order, each child above its parent; images,
// texts and the looks of controls; scroll views clip what lies below them. It fills the viewport
// black first and leaves the rest of the output (the bars) and presenting to its owner. The
// renderer must outlive this object.
class SdlRenderer : public Renderer {
public:
    SdlRenderer(SDL_Renderer* target, const Resources& resources);

    void setViewport(const CanvasViewport& viewport) { m_viewport = viewport; }
    const CanvasViewport& viewport() const { return m_viewport; }

    void draw(Scene& scene) override;
    // Reads the output as it is now: right after draw, before it is presented.
    bool saveScreenshot(const std::string& path) override;

    // Text textures made since the start; an unchanged frame adds none.
    std::uint64_t textTexturesCreated() const { return m_texts.texturesCreated(); }
    std::size_t cachedTextTextures() const { return m_texts.cachedTextures(); }
    const SdlImageCache& images() const { return m_images; }

private:
    struct Placed {
        Rect area;   // output pixels, y down
        Vec2 pivot;  // output pixels
        Vec2 pivotFraction;
        float angle;  // degrees, clockwise on the output
        Vec2 scale;   // output pixels per canvas unit
    };

    void drawNode(const Node& node);
    void drawContent(const Node& node, const Placed& placed);
    void drawImage(const Image& image, const Placed& placed);
    void drawSprite(const Image& image, const SdlSprite& sprite, const Placed& placed);
    void drawSliced(const Image& image, const SdlSprite& sprite, const Placed& placed);
    void drawTiled(const SdlSprite& sprite, Color tint, const Placed& placed);
    void drawText(const Node& node, const Placed& placed);
    Placed place(const Node& node) const;

    SDL_Renderer* m_target;
    CanvasViewport m_viewport;
    SdlPainter m_painter;
    SdlImageCache m_images;
    SdlTextCache m_texts;
    SdlControlLooks m_looks;
    std::vector<const Node*> m_overlays;  // met during the tree walk, drawn after it
    bool m_drawingOverlays = false;
};

}  // namespace kv
