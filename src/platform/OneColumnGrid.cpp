/*
 * Walks a node's shown children once, carrying a downward offset from its top edge that finally
 * gives the height.
 */
#include "platform/OneColumnGrid.h"

#include "platform/Node.h"

namespace kv {

void OneColumnGrid::layout()
{
    Node& self = node();
    float width = cellSize.x > 0 ? cellSize.x : self.size().x;
    float y = -paddingTop;
    int placed = 0;
    for (auto& child : self.children()) {
        if (!child->active() || child->destroyQueued()) continue;
        // Skipped children add no gap.
        if (placed > 0) y -= spacing;
        child->setAnchors({0.5f, 1}, {0.5f, 1});
        child->setPivot({0.5f, 1});
        child->setAnchoredPosition({0, y});
        float height = cellSize.y > 0 ? cellSize.y : child->size().y;
        child->setSizeDelta({width, height});
        y -= height;
        placed++;
    }
    if (fitHeight) {
        Vec2 size = self.size();
        // Padding 10, spacing 5 and two 100-high children leave y at -215, so the height becomes
        // 215.
        self.setSize({size.x, -y});
    }
}

}  // namespace kv
