#pragma once

#include <vector>

namespace kv {

// A rect of whole output pixels, (x, y) its upper-left corner, y down.
struct PixelRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
    bool overlaps(const PixelRect& o) const;
    bool contains(const PixelRect& o) const;
    PixelRect intersection(const PixelRect& o) const;
    // The smallest rect holding both; an empty one adds nothing.
    PixelRect united(const PixelRect& o) const;
    long long area() const { return empty() ? 0 : static_cast<long long>(w) * h; }
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// The part of an output to draw again, as a few rects that never overlap (each pixel is drawn once
// per frame, so a half-transparent layer is never blended twice), all inside the output's bounds.
// A rect added merges with every one it overlaps; past kMaxRects, the two whose union wastes the
// least merge. Knows nothing of SDL.
class DamageRegion {
public:
    static constexpr std::size_t kMaxRects = 12;

    void setBounds(const PixelRect& bounds) { m_bounds = bounds; }
    const PixelRect& bounds() const { return m_bounds; }
    void add(PixelRect rect);
    void clear() { m_rects.clear(); }
    bool empty() const { return m_rects.empty(); }
    const std::vector<PixelRect>& rects() const { return m_rects; }

private:
    void insert(PixelRect rect);
    void mergeCheapestPair();

    PixelRect m_bounds;
    std::vector<PixelRect> m_rects;
};

}  // namespace kv
