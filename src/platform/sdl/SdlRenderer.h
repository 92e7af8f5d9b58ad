#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Node.h"
#include "platform/Renderer.h"
#include "platform/SceneDamage.h"
#include "platform/sdl/CanvasViewport.h"
#include "platform/sdl/DamageRegion.h"
#include "platform/sdl/SdlControlLooks.h"
#include "platform/sdl/SdlImageCache.h"
#include "platform/sdl/SdlPainter.h"
#include "platform/sdl/SdlSpriteCopies.h"
#include "platform/sdl/SdlTextCache.h"

struct SDL_Renderer;

namespace kv {

class Image;
class Resources;

// Draws a scene with an SDL_Renderer it is given (a window's or a software one) into the viewport
// rect of the output: shown nodes in child order, each child above its parent; images, texts and
// the looks of controls; scroll views clip what lies below them; overlays go over everything.
//
// The output keeps its pixels from one draw to the next, and a draw redraws only what changed:
// it keeps, for every shown node, where the node lies and which output pixels its content
// covered; the nodes the scene reports changed (and those gone) give the old and new places of
// everything that moved, and only those rects are drawn again, each with everything beneath and
// above in it, clipped to it. A scene with nothing changed is not drawn at all. The first draw,
// a draw after invalidate(), a new viewport or output size and a scene another renderer drew
// last draw everything. Presenting, and keeping the output's pixels, is its owner's. The
// SDL_Renderer must outlive this object.
class SdlRenderer : public Renderer {
public:
    SdlRenderer(SDL_Renderer* target, const Resources& resources);

    void setViewport(const CanvasViewport& viewport);
    const CanvasViewport& viewport() const { return m_viewport; }

    void draw(Scene& scene) override;
    void invalidate() override { m_everything = true; }
    // Reads the output as it is now: right after draw, before it is presented.
    bool saveScreenshot(const std::string& path) override;

    // The output rects (pixels, y down) the last draw drew again; none when nothing had changed.
    const std::vector<PixelRect>& lastDamage() const { return m_region.rects(); }
    bool lastDrawWasFull() const { return m_lastFull; }

    // Text textures made since the start; an unchanged frame adds none.
    std::uint64_t textTexturesCreated() const { return m_texts.texturesCreated(); }
    std::size_t cachedTextTextures() const { return m_texts.cachedTextures(); }
    const SdlTextCache& texts() const { return m_texts; }
    const SdlImageCache& images() const { return m_images; }
    // Images decoded ahead are taken from `decoder`, which must outlive this.
    void takeDecodedFrom(SdlImageDecoder* decoder) { m_images.takeDecodedFrom(decoder); }
    const SdlSpriteCopies& copies() const { return m_copies; }

private:
    struct Placed {
        Rect area;   // output pixels, y down
        Vec2 pivot;  // output pixels
        Vec2 pivotFraction;
        float angle;  // degrees, clockwise on the output
        Vec2 scale;   // output pixels per canvas unit
    };
    // What is known of a shown node since it was last looked at.
    struct Record {
        ScreenPlace place;
        Placed placed;
        PixelRect painted;    // output pixels its own content covers
        PixelRect childClip;  // where its children may draw
    };
    struct PlacedText {
        SdlTextTexture texture;
        Rect rect;
    };

    // Finds what to draw again and brings the records up to date.
    void collectDamage(Scene& scene, bool everything);
    void recordChanged(const Node& node);
    void record(const Node& node, const ScreenPlace* parentPlace, const PixelRect& clip, bool parentShown,
                bool collectOld);
    PixelRect paintedArea(const Node& node, const Placed& placed, const PixelRect& clip);
    Placed place(const Node& node, const ScreenPlace& at) const;

    void drawRegion(const Scene& scene, const PixelRect& region);
    void drawNode(const Node& node);
    void drawBaseUnder(const Node& node, const Record& record);
    bool coversOpaquely(const Node& node, const Record& record, const PixelRect& region);
    void drawContent(const Node& node, const Placed& placed);
    void drawImage(const Image& image, const Placed& placed);
    void drawSprite(const Image& image, const SdlSprite& sprite, const Placed& placed);
    void drawCopy(const SdlSprite& sprite, SdlCopyKey key, const PixelRect& at, Color tint, const Placed& placed);
    std::optional<PlacedText> placeText(const Node& node, const Placed& placed);

    SDL_Renderer* m_target;
    bool m_software;
    CanvasViewport m_viewport;
    SdlPainter m_painter;
    SdlImageCache m_images;
    SdlTextCache m_texts;
    SdlSpriteCopies m_copies;
    SdlControlLooks m_looks;

    std::uint64_t m_reader = SceneDamage::newReader();
    const Scene* m_lastScene = nullptr;
    int m_outputW = 0;
    int m_outputH = 0;
    bool m_everything = true;
    bool m_lastFull = false;
    SceneDamage::Taken m_taken;
    std::unordered_map<const Node*, Record> m_records;
    DamageRegion m_region;
    std::vector<std::string> m_sprites;  // those a full draw shows
    PixelRect m_canvasClip;

    // While a region is drawn.
    PixelRect m_drawing;
    bool m_baseDrawn = false;
    std::vector<const Node*> m_overlays;  // met during the tree walk, drawn after it
    const Node* m_currentOverlay = nullptr;
};

}  // namespace kv
