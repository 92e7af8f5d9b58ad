/*
 * Gathers the changed parts of an output as a short list of rects. add() clips a rect to the
 * bounds, so setBounds() has to come first, and insert() absorbs what it overlaps. While the list
 * is too long, mergeCheapestPair() joins two rects and sends the union back through insert(),
 * since it may cover ground that neither had.
 */
#include "platform/sdl/DamageRegion.h"

#include <algorithm>
#include <limits>

namespace kv {

bool PixelRect::overlaps(const PixelRect& o) const
{
    // Rects that only share an edge do not overlap: {0, 0, 10, 10} and {10, 0, 5, 5} stay apart.
    return !empty() && !o.empty() && x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
}

bool PixelRect::contains(const PixelRect& o) const
{
    return !empty() && !o.empty() && o.x >= x && o.y >= y && o.x + o.w <= x + w && o.y + o.h <= y + h;
}

PixelRect PixelRect::intersection(const PixelRect& o) const
{
    int x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    int x1 = std::min(x + w, o.x + o.w), y1 = std::min(y + h, o.y + o.h);
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

PixelRect PixelRect::united(const PixelRect& o) const
{
    if (empty()) return o;
    if (o.empty()) return *this;
    int x0 = std::min(x, o.x), y0 = std::min(y, o.y);
    int x1 = std::max(x + w, o.x + o.w), y1 = std::max(y + h, o.y + o.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

void DamageRegion::add(PixelRect rect)
{
    rect = rect.intersection(m_bounds);
    if (rect.empty()) return;
    insert(rect);
    while (m_rects.size() > kMaxRects) mergeCheapestPair();
}

void DamageRegion::insert(PixelRect rect)
{
    // Swallowing one rect may make the union overlap another: go on until it overlaps none.
    for (bool merged = true; merged;) {
        merged = false;
        for (auto it = m_rects.begin(); it != m_rects.end(); ++it) {
            if (!it->overlaps(rect)) continue;
            rect = rect.united(*it);
            m_rects.erase(it);
            merged = true;
            // The scan starts over, because erase() has invalidated `it`.
            break;
        }
    }
    m_rects.push_back(rect);
}

void DamageRegion::mergeCheapestPair()
{
    std::size_t a = 0, b = 1;
    long long waste = std::numeric_limits<long long>::max();
    for (std::size_t i = 0; i < m_rects.size(); ++i)
        for (std::size_t j = i + 1; j < m_rects.size(); ++j) {
            // The pixels only the union would cover: for {0, 0, 10, 10} and {20, 0, 10, 10} that
            // is 300 - 100 - 100 = 100.
            long long extra = m_rects[i].united(m_rects[j]).area() - m_rects[i].area() - m_rects[j].area();
            if (extra < waste) {
                waste = extra;
                a = i;
                b = j;
            }
        }
    PixelRect merged = m_rects[a].united(m_rects[b]);
    // b is greater than a, so erasing b first leaves index a valid.
    m_rects.erase(m_rects.begin() + static_cast<std::ptrdiff_t>(b));
    m_rects.erase(m_rects.begin() + static_cast<std::ptrdiff_t>(a));
    insert(merged);
}

}  // namespace kv
