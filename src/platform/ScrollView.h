#pragma once

#include "platform/Component.h"
#include "platform/Geometry.h"

namespace kv {

// Shows a part of a larger content node (its child named "Content", or the one set) and clips
// everything below it to its own rect. Scrolled by the wheel and by dragging.
class ScrollView : public Component {
public:
    using Component::Component;

    Node* content() const;
    void setContent(Node* content) { m_content = content; }
    bool vertical = true;
    bool horizontal = false;

    // Moves the content by `delta` canvas units (positive y shows what lies further down), kept
    // inside the content's extent.
    void scrollBy(Vec2 delta);
    // 1 at the top, 0 at the bottom.
    float verticalPosition() const;
    void setVerticalPosition(float position);
    // The content's lowest part is in view (within `tolerance` canvas units), or it all fits.
    bool atBottom(float tolerance = 1) const;
    // Makes the content tall enough to scroll to the lowest of its shown descendants, `padding`
    // below it, and never shorter than the view itself. Lists call it after adding rows.
    void fitContentHeight(float padding = 0);

private:
    friend class Node;
    // A copy finds its content anew (its own "Content" child), never the original's.
    ScrollView(const ScrollView& from) : Component(from), vertical(from.vertical), horizontal(from.horizontal) {}
    Node* m_content = nullptr;
};

}  // namespace kv
