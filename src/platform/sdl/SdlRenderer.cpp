#include "platform/sdl/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/Node.h"
#include "platform/Scene.h"
#include "platform/sdl/SdlFrameCapture.h"

namespace kv {

namespace {

// Beyond this many tiles a tiled image is stretched instead: a tiny sprite on a big rect would
// cost thousands of copies a frame.
constexpr int kMaxTiles = 4096;

// A rect from edges rounded to whole pixels, so neighbouring pieces meet without gaps.
Rect snapped(float x0, float y0, float x1, float y1)
{
    float left = std::round(x0), top = std::round(y0);
    return {left, top, std::round(x1) - left, std::round(y1) - top};
}

SDL_Rect sourceRect(float x0, float y0, float x1, float y1)
{
    int left = static_cast<int>(std::lround(x0)), top = static_cast<int>(std::lround(y0));
    return {left, top, static_cast<int>(std::lround(x1)) - left, static_cast<int>(std::lround(y1)) - top};
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* target, const Resources& resources)
    : m_target(target),
      m_painter(target),
      m_images(target, resources),
      m_texts(target, resources),
      m_looks(m_painter, m_texts)
{
}

void SdlRenderer::draw(Scene& scene)
{
    Rect canvas{m_viewport.x, m_viewport.y, m_viewport.w, m_viewport.h};
    m_painter.beginClip(canvas);
    m_painter.fill(canvas, Color{0, 0, 0, 1});
    drawNode(scene.root());
    // Overlays (open dropdown lists) go over everything, in the order they were met.
    m_drawingOverlays = true;
    for (std::size_t i = 0; i < m_overlays.size(); i++) drawNode(*m_overlays[i]);
    m_drawingOverlays = false;
    m_overlays.clear();
    m_painter.endClip();
    m_painter.endFrame();
    m_images.endFrame();
    m_texts.endFrame();
}

bool SdlRenderer::saveScreenshot(const std::string& path)
{
    SdlFrameCapture frame;
    return frame.capture(m_target) && frame.savePng(path);
}

SdlRenderer::Placed SdlRenderer::place(const Node& node) const
{
    Placed placed;
    placed.area = m_viewport.toOutput(node.screenRect());
    Vec2 pivot = node.rect().pivot;
    placed.pivotFraction = pivot;
    placed.pivot = {placed.area.x + pivot.x * placed.area.w, placed.area.y + (1 - pivot.y) * placed.area.h};
    // The canvas turns counter-clockwise for a positive angle, SDL clockwise on its y-down output.
    placed.angle = -node.rotation().z;
    Vec2 scale = node.screenScale();
    placed.scale = {m_viewport.scaleX() * scale.x, m_viewport.scaleY() * scale.y};
    return placed;
}

void SdlRenderer::drawNode(const Node& node)
{
    if (!node.active() || node.destroyQueued() || scaledToNothing(node.scale())) return;
    if (node.overlay() && !m_drawingOverlays) {
        m_overlays.push_back(&node);
        return;
    }
    Placed placed = place(node);
    // A text on a rect of no size overflows it, centred on its pivot: never culled by its rect.
    bool empty = placed.area.w <= 0 || placed.area.h <= 0;
    bool visible = placed.angle != 0 || m_painter.visible(placed.area);
    if (visible || (empty && node.text())) drawContent(node, placed);
    if (node.children().empty()) return;
    bool clips = node.scrollView() != nullptr;
    if (clips && !m_painter.pushClip(placed.area)) {
        m_painter.popClip();
        return;
    }
    for (const auto& child : node.children()) drawNode(*child);
    if (clips) m_painter.popClip();
}

void SdlRenderer::drawContent(const Node& node, const Placed& placed)
{
    if (placed.area.w > 0 && placed.area.h > 0) {
        bool hasImage = node.image() != nullptr;
        float scale = placed.scale.y;
        if (hasImage) drawImage(*node.image(), placed);
        if (auto* field = node.inputField()) m_looks.inputField(*field, placed.area, scale, hasImage);
        if (auto* toggle = node.toggle()) m_looks.toggle(*toggle, placed.area, scale, hasImage);
        if (auto* dropdown = node.dropdown()) m_looks.dropdown(*dropdown, placed.area, scale, hasImage);
        if (auto* slider = node.slider()) m_looks.slider(*slider, placed.area, scale, hasImage);
    }
    // An input field draws its own text; a text component beside it would be drawn twice.
    if (node.text() && !node.inputField()) drawText(node, placed);
}

void SdlRenderer::drawImage(const Image& image, const Placed& placed)
{
    Color color = image.color();
    float fill = image.fillAmount();
    if (color.a <= 0 || fill <= 0) return;
    const Rect& area = placed.area;
    bool partial = fill < 1;
    if (partial && !m_painter.pushClip({area.x, area.y, area.w * fill, area.h})) {
        m_painter.popClip();
        return;
    }
    if (image.texture())
        drawSprite(image, m_images.texture(image.texture()), placed);
    else if (!image.sprite().empty())
        drawSprite(image, m_images.sprite(image.sprite()), placed);
    else
        m_painter.fillRotated(area, color, placed.angle, placed.pivot);
    if (partial) m_painter.popClip();
}

void SdlRenderer::drawSprite(const Image& image, const SdlSprite& sprite, const Placed& placed)
{
    Color color = image.color();
    if (sprite.placeholder) {
        // Untinted, so a missing picture stands out whatever colour its image asks for.
        m_painter.copy(sprite.texture, nullptr, placed.area, Color{1, 1, 1, color.a}, placed.angle, placed.pivot);
        return;
    }
    if (sprite.w <= 0 || sprite.h <= 0) return;
    bool bordered = image.borderLeft > 0 || image.borderRight > 0 || image.borderTop > 0 || image.borderBottom > 0;
    if (image.type() == ImageType::Sliced && bordered) return drawSliced(image, sprite, placed);
    if (image.type() == ImageType::Tiled) return drawTiled(sprite, color, placed);
    Rect area = placed.area;
    if (image.preserveAspect() && area.h > 0) {
        // Shrinks the rect to the sprite's shape; the spare room goes to the sides as the pivot
        // says, so a pivot at the left keeps the picture at the left.
        float spriteRatio = static_cast<float>(sprite.w) / static_cast<float>(sprite.h);
        if (area.w / area.h > spriteRatio) {
            float w = area.h * spriteRatio;
            area.x += (area.w - w) * placed.pivotFraction.x;
            area.w = w;
        } else {
            float h = area.w / spriteRatio;
            area.y += (area.h - h) * (1 - placed.pivotFraction.y);
            area.h = h;
        }
    }
    m_painter.copy(sprite.texture, nullptr, area, color, placed.angle, placed.pivot);
}

void SdlRenderer::drawSliced(const Image& image, const SdlSprite& sprite, const Placed& placed)
{
    const Rect& a = placed.area;
    float sw = static_cast<float>(sprite.w), sh = static_cast<float>(sprite.h);
    float srcL = std::clamp(image.borderLeft, 0.0f, sw), srcR = std::clamp(image.borderRight, 0.0f, sw - srcL);
    float srcT = std::clamp(image.borderTop, 0.0f, sh), srcB = std::clamp(image.borderBottom, 0.0f, sh - srcT);
    float l = srcL * placed.scale.x, r = srcR * placed.scale.x;
    float t = srcT * placed.scale.y, b = srcB * placed.scale.y;
    // A rect smaller than its borders shrinks them in proportion rather than overlapping them.
    if (l + r > a.w && l + r > 0) {
        float f = a.w / (l + r);
        l *= f;
        r *= f;
    }
    if (t + b > a.h && t + b > 0) {
        float f = a.h / (t + b);
        t *= f;
        b *= f;
    }
    const float srcX[] = {0, srcL, sw - srcR, sw};
    const float srcY[] = {0, srcT, sh - srcB, sh};
    const float dstX[] = {a.x, a.x + l, a.x + a.w - r, a.x + a.w};
    const float dstY[] = {a.y, a.y + t, a.y + a.h - b, a.y + a.h};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            SDL_Rect src = sourceRect(srcX[col], srcY[row], srcX[col + 1], srcY[row + 1]);
            Rect dst = snapped(dstX[col], dstY[row], dstX[col + 1], dstY[row + 1]);
            if (src.w <= 0 || src.h <= 0 || dst.w <= 0 || dst.h <= 0) continue;
            m_painter.copy(sprite.texture, &src, dst, image.color(), placed.angle, placed.pivot);
        }
    }
}

void SdlRenderer::drawTiled(const SdlSprite& sprite, Color tint, const Placed& placed)
{
    const Rect& a = placed.area;
    float tileW = static_cast<float>(sprite.w) * placed.scale.x;
    float tileH = static_cast<float>(sprite.h) * placed.scale.y;
    if (tileW < 1 || tileH < 1 || std::ceil(a.w / tileW) * std::ceil(a.h / tileH) > kMaxTiles) {
        m_painter.copy(sprite.texture, nullptr, a, tint, placed.angle, placed.pivot);
        return;
    }
    // Tiles start at the lower-left corner; the top row and right column show cut tiles.
    for (float bottom = a.y + a.h; bottom > a.y + 0.5f; bottom -= tileH) {
        float top = std::max(a.y, bottom - tileH);
        float shownH = (bottom - top) / tileH * static_cast<float>(sprite.h);
        for (float left = a.x; left < a.x + a.w - 0.5f; left += tileW) {
            float right = std::min(a.x + a.w, left + tileW);
            Rect dst = snapped(left, top, right, bottom);
            if (placed.angle == 0 && !m_painter.visible(dst)) continue;
            float shownW = (right - left) / tileW * static_cast<float>(sprite.w);
            SDL_Rect src = sourceRect(0, static_cast<float>(sprite.h) - shownH, shownW, static_cast<float>(sprite.h));
            if (src.w <= 0 || src.h <= 0) continue;
            m_painter.copy(sprite.texture, &src, dst, tint, placed.angle, placed.pivot);
        }
    }
}

void SdlRenderer::drawText(const Node& node, const Placed& placed)
{
    const Text& text = *node.text();
    if (text.text().empty() || text.color().a <= 0) return;
    int pixelSize = static_cast<int>(std::lround(static_cast<float>(text.fontSize()) * placed.scale.y));
    if (pixelSize < 1) return;
    SdlTextKey key;
    key.text = text.text();
    key.font = text.font();
    key.pixelSize = pixelSize;
    key.wrapWidth = text.wrap() && placed.area.w >= 1 ? static_cast<int>(placed.area.w) : 0;
    bool lines = key.wrapWidth > 0 || key.text.find('\n') != std::string::npos;
    key.wrapAlign = lines ? static_cast<int>(text.align()) % 3 : 0;
    key.bold = text.bold();
    key.rgb = SdlTextKey::rgbOf(text.color());
    m_painter.text(m_texts.get(key), placed.area, text.align(), text.color().a, placed.angle, placed.pivot);
}

}  // namespace kv
