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

}  // namespace kv
