#pragma once

#include <optional>
#include <string>

#include "platform/Connection.h"
#include "platform/Geometry.h"
#include "platform/InputEvent.h"

namespace kv {

class InputState;
class Node;
class Scene;

// Turns input events into what they do in the scene: a press and release on the same control is a
// tap (button click, toggle, focus of an input field, opening a dropdown or choosing its item); a
// drag moves a slider or scrolls a scroll view; the wheel scrolls; typed text goes to the focused
// input field. Hit-testing takes the topmost shown raycast target and the nearest control at or
// above it; a view of the screen that covers it whole keeps taps from the views beneath, unless
// its own image lets taps through (raycast off).
class InputRouter {
public:
    InputRouter(Scene& scene, InputState& state);

    void beginFrame();
    void handle(const InputEvent& event);

    // The topmost shown node under the point that takes clicks (an image or text raycast target,
    // or a control), clipped by scroll views; null when there is none.
    Node* hitTest(Vec2 point) const;
    // The control a tap at this node acts on: the node itself or its nearest control ancestor.
    static Node* controlFor(Node* node);

    // What a tap on `node` does, as the automation driver's `click`; the error text when the node
    // is hidden, has no enabled control, or the control is disabled.
    std::optional<std::string> tap(Node& node);
    // Puts `text` into the input field of `node` as if typed (replacing its text) and ends the edit.
    std::optional<std::string> typeInto(Node& node, const std::string& text);

    Node* focused() const { return m_focused; }
    void clearFocus();

private:
    void pointerDown(Vec2 point);
    void pointerMove(Vec2 point);
    void pointerUp(Vec2 point);
    void wheel(Vec2 point, Vec2 delta);
    Node* scrollViewAt(Node* node) const;
    void focus(Node* node);

    Scene& m_scene;
    Connection m_forget;
    InputState& m_state;
    Node* m_pressed = nullptr;
    Node* m_dragScroll = nullptr;
    Node* m_dragSlider = nullptr;
    Node* m_focused = nullptr;
    Vec2 m_pressPoint;
    Vec2 m_lastPoint;
    bool m_moved = false;
};

}  // namespace kv
