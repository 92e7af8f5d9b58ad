#include "platform/ScrollView.h"

#include <algorithm>

#include "platform/Node.h"

namespace kv {

Node* ScrollView::content() const { return m_content ? m_content : node().find("Content"); }

// The content is anchored at the top of the view; its anchored y runs from 0 (top shown) to the
// part of its height that does not fit.
void ScrollView::scrollBy(Vec2 delta)
{
    Node* c = content();
    if (!c) return;
    Vec2 view = node().size();
    Vec2 size = c->size();
    Vec2 pos = c->anchoredPosition();
    if (vertical) {
        float overflow = std::max(0.0f, size.y - view.y);
        pos.y = std::clamp(pos.y + delta.y, 0.0f, overflow);
    }
    if (horizontal) {
        float overflow = std::max(0.0f, size.x - view.x);
        pos.x = std::clamp(pos.x - delta.x, -overflow, 0.0f);
    }
    c->setAnchoredPosition(pos);
}

float ScrollView::verticalPosition() const
{
    Node* c = content();
    if (!c) return 1;
    float overflow = c->size().y - node().size().y;
    if (overflow <= 0) return 1;
    return 1 - std::clamp(c->anchoredPosition().y / overflow, 0.0f, 1.0f);
}

void ScrollView::setVerticalPosition(float position)
{
    Node* c = content();
    if (!c) return;
    float overflow = std::max(0.0f, c->size().y - node().size().y);
    Vec2 pos = c->anchoredPosition();
    pos.y = (1 - std::clamp(position, 0.0f, 1.0f)) * overflow;
    c->setAnchoredPosition(pos);
}

bool ScrollView::atBottom(float tolerance) const
{
    Node* c = content();
    if (!c) return true;
    float overflow = c->size().y - node().size().y;
    return overflow <= 0 || c->anchoredPosition().y >= overflow - tolerance;
}

namespace {

// The lowest bottom edge (canvas y) of `node`'s shown, living descendants; `lowest` unchanged if none.
void lowestBottom(const Node& node, float& lowest)
{
    for (const auto& child : node.children()) {
        if (!child->active() || child->destroyQueued()) continue;
        lowest = std::min(lowest, child->screenRect().y);
        lowestBottom(*child, lowest);
    }
}

}  // namespace

void ScrollView::fitContentHeight(float padding)
{
    Node* c = content();
    if (!c) return;
    Rect area = c->screenRect();
    float top = area.y + area.h;
    float lowest = top;
    lowestBottom(*c, lowest);
    float scale = c->screenScale().y;
    float needed = scale > 0 ? (top - lowest) / scale + padding : 0;
    c->setSize({c->size().x, std::max(needed, node().size().y)});
    scrollBy({0, 0});
}

}  // namespace kv
