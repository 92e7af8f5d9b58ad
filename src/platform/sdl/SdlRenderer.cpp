#include "platform/sdl/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/Image.h"
#include "platform/Scene.h"
#include "platform/sdl/SdlFrameCapture.h"

namespace kv {

namespace {

// Turned sprites are drawn from copies made for every this many degrees on the software renderer,
// so that a spinning one comes back to copies made before (90 of them a turn).
constexpr int kTurnStepHundredths = 400;

int rounded(float v) { return static_cast<int>(std::lround(v)); }

// The sprites the shown part of the tree below `node` draws.
void collectSprites(const Node& node, std::vector<std::string>& sprites)
{
    if (!node.active()) return;
    if (const Image* image = node.image(); image && !image->texture() && !image->sprite().empty())
        sprites.push_back(image->sprite());
    for (const auto& child : node.children()) collectSprites(*child, sprites);
}

// The whole pixels a rect's rounded edges enclose: where a copy of it is drawn, and how the
// painter clips to it.
PixelRect pixelsOf(const Rect& r)
{
    int x0 = rounded(r.x), y0 = rounded(r.y);
    return {x0, y0, rounded(r.x + r.w) - x0, rounded(r.y + r.h) - y0};
}

// Every pixel a drawing inside `r` may touch, with a pixel to spare for rounding.
PixelRect pixelsAround(const Rect& r)
{
    int x0 = static_cast<int>(std::floor(r.x)) - 1, y0 = static_cast<int>(std::floor(r.y)) - 1;
    return {x0, y0, static_cast<int>(std::ceil(r.x + r.w)) + 1 - x0, static_cast<int>(std::ceil(r.y + r.h)) + 1 - y0};
}

// The pixels a rect fully covers.
PixelRect pixelsInside(const Rect& r)
{
    int x0 = static_cast<int>(std::ceil(r.x)), y0 = static_cast<int>(std::ceil(r.y));
    return {x0, y0, static_cast<int>(std::floor(r.x + r.w)) - x0, static_cast<int>(std::floor(r.y + r.h)) - y0};
}

Rect toRect(const PixelRect& r)
{
    return {static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.w), static_cast<float>(r.h)};
}

Rect united(const Rect& a, const Rect& b)
{
    float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    float x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

// Whether any of `a` lies inside `clip`, as the painter's own test has it.
bool reaches(const Rect& a, const PixelRect& clip)
{
    return a.w > 0 && a.h > 0 && !clip.empty() && a.x < static_cast<float>(clip.x + clip.w) &&
           a.x + a.w > static_cast<float>(clip.x) && a.y < static_cast<float>(clip.y + clip.h) &&
           a.y + a.h > static_cast<float>(clip.y);
}

// Whatever angle `r` is turned by about `pivot`, it stays in this square.
Rect turnedAnywhere(const Rect& r, Vec2 pivot)
{
    float radius = 0;
    for (Vec2 corner : {Vec2{r.x, r.y}, Vec2{r.x + r.w, r.y}, Vec2{r.x, r.y + r.h}, Vec2{r.x + r.w, r.y + r.h}})
        radius = std::max(radius, std::hypot(corner.x - pivot.x, corner.y - pivot.y));
    return {pivot.x - radius, pivot.y - radius, 2 * radius, 2 * radius};
}

bool drawsInItsRect(const Node& node)
{
    if (const Image* image = node.image(); image && image->color().a > 0 && image->fillAmount() > 0) return true;
    return node.inputField() || node.toggle() || node.dropdown() || node.slider();
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* target, const Resources& resources)
    : m_target(target),
      m_software(false),
      m_painter(target),
      m_images(target, resources),
      m_texts(target, resources),
      m_copies(target),
      m_looks(m_painter, m_texts)
{
    SDL_RendererInfo info{};
    m_software = SDL_GetRendererInfo(target, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

void SdlRenderer::setViewport(const CanvasViewport& viewport)
{
    if (viewport.x != m_viewport.x || viewport.y != m_viewport.y || viewport.w != m_viewport.w ||
        viewport.h != m_viewport.h)
        m_everything = true;
    m_viewport = viewport;
}

void SdlRenderer::draw(Scene& scene)
{
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(m_target, &w, &h) != 0) w = h = 0;
    scene.damage().take(m_reader, m_taken);
    bool everything = m_everything || !m_taken.continues || &scene != m_lastScene || w != m_outputW || h != m_outputH;
    m_lastScene = &scene;
    m_outputW = w;
    m_outputH = h;
    m_everything = false;
    m_lastFull = everything;
    m_region.clear();
    if (!everything && m_taken.changed.empty() && m_taken.destroyed.empty()) return;

    m_texts.setOutputSize(w, h);
    if (everything) {
        // Many sprites may be new at once then (the first frame): they load side by side.
        m_sprites.clear();
        collectSprites(scene.root(), m_sprites);
        m_images.preload(m_sprites);
    }
    collectDamage(scene, everything);
    for (const PixelRect& region : m_region.rects()) drawRegion(scene, region);
    m_painter.endFrame();
    m_images.endFrame();
    m_texts.endFrame();
    m_copies.endFrame();
}

bool SdlRenderer::saveScreenshot(const std::string& path)
{
    SdlFrameCapture frame;
    return frame.capture(m_target) && frame.savePng(path);
}

// Damage.

void SdlRenderer::collectDamage(Scene& scene, bool everything)
{
    PixelRect output{0, 0, m_outputW, m_outputH};
    m_region.setBounds(output);
    m_canvasClip = pixelsOf({m_viewport.x, m_viewport.y, m_viewport.w, m_viewport.h}).intersection(output);
    if (everything) {
        m_records.clear();
        m_region.add(output);
        record(scene.root(), nullptr, m_canvasClip, true, false);
        return;
    }
    for (const Node* gone : m_taken.destroyed) {
        auto found = m_records.find(gone);
        if (found == m_records.end()) continue;
        m_region.add(found->second.painted);
        m_records.erase(found);
    }
    for (const Node* node : m_taken.changed) recordChanged(*node);
}

// A changed node below another changed one is looked at with that one's subtree.
void SdlRenderer::recordChanged(const Node& node)
{
    for (const Node* up = node.parent(); up; up = up->parent())
        if (m_taken.changed.count(up)) return;
    const Node* parent = node.parent();
    if (!parent) {
        record(node, nullptr, m_canvasClip, true, true);
        return;
    }
    auto above = m_records.find(parent);
    if (above == m_records.end()) {
        // Its parent is not shown, so neither is it: only what it covered before goes.
        record(node, nullptr, {}, false, true);
        return;
    }
    ScreenPlace parentPlace = above->second.place;
    record(node, &parentPlace, above->second.childClip, true, true);
}

// Brings the records of `node` and its subtree up to date, adding where they cover now (and, with
// `collectOld`, where they covered before) to the region drawn again.
void SdlRenderer::record(const Node& node, const ScreenPlace* parentPlace, const PixelRect& clip, bool parentShown,
                         bool collectOld)
{
    auto found = m_records.find(&node);
    if (found != m_records.end() && collectOld) m_region.add(found->second.painted);
    bool shown = parentShown && node.active() && !node.destroyQueued();
    if (!shown) {
        if (found != m_records.end()) m_records.erase(found);
        for (const auto& child : node.children()) record(*child, nullptr, {}, false, collectOld);
        return;
    }
    Record& rec = found != m_records.end() ? found->second : m_records[&node];
    rec.place = parentPlace ? node.placeIn(*parentPlace) : node.screenPlace();
    rec.placed = place(node, rec.place);
    // An overlay is drawn over everything, clipped by no scroll view above it.
    PixelRect own = node.overlay() ? m_canvasClip : clip;
    rec.painted = paintedArea(node, rec.placed, own);
    rec.childClip = node.scrollView() ? own.intersection(pixelsOf(rec.placed.area)) : own;
    m_region.add(rec.painted);
    if (node.children().empty()) return;
    ScreenPlace at = rec.place;
    PixelRect childClip = rec.childClip;
    for (const auto& child : node.children()) record(*child, &at, childClip, true, collectOld);
}

PixelRect SdlRenderer::paintedArea(const Node& node, const Placed& placed, const PixelRect& clip)
{
    const Rect& area = placed.area;
    bool empty = area.w <= 0 || area.h <= 0;
    // A text on a rect of no size overflows it, centred on its pivot: never culled by its rect.
    bool reached = !empty && (placed.angle != 0 || reaches(area, clip));
    if (!reached && !(empty && node.text())) return {};
    std::optional<Rect> bounds;
    if (!empty && drawsInItsRect(node)) {
        bounds = area;
        // A slider's knob may stick out of a rect narrower than itself.
        if (node.slider()) bounds = Rect{area.x - area.h / 2, area.y, area.w + area.h, area.h};
    }
    if (auto text = placeText(node, placed)) bounds = bounds ? united(*bounds, text->rect) : text->rect;
    if (!bounds) return {};
    if (placed.angle != 0) bounds = turnedAnywhere(*bounds, placed.pivot);
    return pixelsAround(*bounds).intersection(clip);
}

SdlRenderer::Placed SdlRenderer::place(const Node& node, const ScreenPlace& at) const
{
    Placed placed;
    placed.area = m_viewport.toOutput(node.rectAt(at));
    Vec2 pivot = node.rect().pivot;
    placed.pivotFraction = pivot;
    placed.pivot = {placed.area.x + pivot.x * placed.area.w, placed.area.y + (1 - pivot.y) * placed.area.h};
    // The canvas turns counter-clockwise for a positive angle, SDL clockwise on its y-down output.
    placed.angle = -node.rotation().z;
    placed.scale = {m_viewport.scaleX() * at.scale.x, m_viewport.scaleY() * at.scale.y};
    return placed;
}

// Drawing.

void SdlRenderer::drawRegion(const Scene& scene, const PixelRect& region)
{
    m_drawing = region;
    m_baseDrawn = false;
    m_painter.beginClip(toRect(region));
    drawNode(scene.root());
    // Overlays (open dropdown lists) go over everything, in the order they were met.
    for (std::size_t i = 0; i < m_overlays.size(); i++) {
        m_currentOverlay = m_overlays[i];
        drawNode(*m_overlays[i]);
    }
    m_currentOverlay = nullptr;
    m_overlays.clear();
    if (!m_baseDrawn) m_painter.fill(toRect(region), Color{0, 0, 0, 1});
    m_painter.endClip();
}

void SdlRenderer::drawNode(const Node& node)
{
    if (!node.active() || node.destroyQueued() || scaledToNothing(node.scale())) return;
    if (node.overlay() && &node != m_currentOverlay) {
        m_overlays.push_back(&node);
        return;
    }
    auto found = m_records.find(&node);
    if (found == m_records.end()) return;
    const Record& rec = found->second;
    if (rec.painted.overlaps(m_drawing)) {
        drawBaseUnder(node, rec);
        drawContent(node, rec.placed);
    }
    if (node.children().empty()) return;
    bool clips = node.scrollView() != nullptr;
    if (clips) m_painter.pushClip(rec.placed.area);
    for (const auto& child : node.children()) drawNode(*child);
    if (clips) m_painter.popClip();
}

// Before the first thing drawn in a region: the black beneath everything, unless that first thing
// covers the whole region opaquely anyway (the full-screen background).
void SdlRenderer::drawBaseUnder(const Node& node, const Record& record)
{
    if (m_baseDrawn) return;
    m_baseDrawn = true;
    if (!coversOpaquely(node, record, m_drawing)) m_painter.fill(toRect(m_drawing), Color{0, 0, 0, 1});
}

bool SdlRenderer::coversOpaquely(const Node& node, const Record& record, const PixelRect& region)
{
    const Image* image = node.image();
    if (!image || record.placed.angle != 0 || image->fillAmount() < 1 || image->color().a < 1) return false;
    if (!pixelsInside(record.placed.area).contains(region)) return false;
    if (!image->texture() && image->sprite().empty()) return true;
    if (image->preserveAspect() && image->type() == ImageType::Simple) return false;
    SdlSprite sprite = image->texture() ? m_images.texture(image->texture()) : m_images.sprite(image->sprite());
    return sprite.opaque;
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
    if (auto text = placeText(node, placed))
        m_painter.copy(text->texture.texture, nullptr, text->rect, Color{1, 1, 1, node.text()->color().a}, placed.angle,
                       placed.pivot);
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
    SdlCopyKey key;
    key.source = sprite.id;
    if (sprite.placeholder) {
        // Untinted, so a missing picture stands out whatever colour its image asks for.
        key.nearest = true;
        return drawCopy(sprite, key, pixelsOf(placed.area), Color{1, 1, 1, color.a}, placed);
    }
    if (sprite.w <= 0 || sprite.h <= 0) return;
    PixelRect at = pixelsOf(placed.area);
    bool bordered = image.borderLeft > 0 || image.borderRight > 0 || image.borderTop > 0 || image.borderBottom > 0;
    if (image.type() == ImageType::Sliced && bordered) {
        float sw = static_cast<float>(sprite.w), sh = static_cast<float>(sprite.h);
        float srcL = std::clamp(image.borderLeft, 0.0f, sw), srcR = std::clamp(image.borderRight, 0.0f, sw - srcL);
        float srcT = std::clamp(image.borderTop, 0.0f, sh), srcB = std::clamp(image.borderBottom, 0.0f, sh - srcT);
        float l = srcL * placed.scale.x, r = srcR * placed.scale.x;
        float t = srcT * placed.scale.y, b = srcB * placed.scale.y;
        // A rect smaller than its borders shrinks them in proportion rather than overlapping them.
        float w = static_cast<float>(at.w), h = static_cast<float>(at.h);
        if (l + r > w && l + r > 0) {
            float f = w / (l + r);
            l *= f;
            r *= f;
        }
        if (t + b > h && t + b > 0) {
            float f = h / (t + b);
            t *= f;
            b *= f;
        }
        key.layout = SdlCopyKey::Layout::Sliced;
        key.params = {rounded(srcL), rounded(srcT), rounded(srcR), rounded(srcB),
                      rounded(l),    rounded(t),    rounded(r),    rounded(b)};
        return drawCopy(sprite, key, at, color, placed);
    }
    if (image.type() == ImageType::Tiled) {
        key.layout = SdlCopyKey::Layout::Tiled;
        key.params[0] = rounded(static_cast<float>(sprite.w) * placed.scale.x * 64);
        key.params[1] = rounded(static_cast<float>(sprite.h) * placed.scale.y * 64);
        return drawCopy(sprite, key, at, color, placed);
    }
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
    drawCopy(sprite, key, pixelsOf(area), color, placed);
}

// Draws the sprite as `key` lays it out at `at`: straight from the sprite when it is drawn at its
// own size, else from a copy made at the drawn size (and, on the software renderer, turned).
void SdlRenderer::drawCopy(const SdlSprite& sprite, SdlCopyKey key, const PixelRect& at, Color tint,
                           const Placed& placed)
{
    if (at.empty()) return;
    key.w = at.w;
    key.h = at.h;
    bool asItIs = key.layout == SdlCopyKey::Layout::Stretched && at.w == sprite.w && at.h == sprite.h;
    int turn = 0;
    if (placed.angle != 0 && m_software) {
        float degrees = std::fmod(placed.angle, 360.0f);
        if (degrees < 0) degrees += 360;
        turn = rounded(degrees * 100 / kTurnStepHundredths) * kTurnStepHundredths % 36000;
    }
    if (placed.angle != 0 && !m_software) {
        // A GPU turns whatever it copies at no cost.
        SDL_Texture* texture = asItIs ? sprite.texture : m_copies.get(sprite, key).texture;
        m_painter.copy(texture, nullptr, toRect(at), tint, placed.angle, placed.pivot);
        return;
    }
    if (turn == 0) {
        if (asItIs) return m_painter.blit(sprite.texture, at.x, at.y, at.w, at.h, tint, sprite.opaque);
        SdlCopy copy = m_copies.get(sprite, key);
        return m_painter.blit(copy.texture, at.x, at.y, copy.w, copy.h, tint, copy.opaque);
    }
    key.angle = turn;
    key.pivotX = rounded((placed.pivot.x - static_cast<float>(at.x)) * 16);
    key.pivotY = rounded((placed.pivot.y - static_cast<float>(at.y)) * 16);
    SdlCopy copy = m_copies.get(sprite, key);
    m_painter.blit(copy.texture, at.x + copy.dx, at.y + copy.dy, copy.w, copy.h, tint, false);
}

std::optional<SdlRenderer::PlacedText> SdlRenderer::placeText(const Node& node, const Placed& placed)
{
    // An input field draws its own text; a text component beside it would be drawn twice.
    const Text* text = node.text();
    if (!text || node.inputField() || text->text().empty() || text->color().a <= 0) return std::nullopt;
    int pixelSize = rounded(static_cast<float>(text->fontSize()) * placed.scale.y);
    if (pixelSize < 1) return std::nullopt;
    SdlTextKey key;
    key.text = text->text();
    key.font = text->font();
    key.pixelSize = pixelSize;
    key.wrapWidth = text->wrap() && placed.area.w >= 1 ? static_cast<int>(placed.area.w) : 0;
    bool lines = key.wrapWidth > 0 || key.text.find('\n') != std::string::npos;
    key.wrapAlign = lines ? static_cast<int>(text->align()) % 3 : 0;
    key.bold = text->bold();
    key.rgb = SdlTextKey::rgbOf(text->color());
    SdlTextTexture texture = m_texts.get(key, static_cast<int>(placed.area.h), &node);
    if (!texture.texture) return std::nullopt;
    return PlacedText{texture, SdlPainter::textRect(texture, placed.area, text->align())};
}

}  // namespace kv
