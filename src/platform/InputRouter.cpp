/*
 * Carries a pointer gesture from press to release and turns it into a tap, a slider move or a
 * scroll. pointerDown() records the control and the scroll view under the press, pointerMove()
 * decides whether it has become a drag, and pointerUp() calls tap() only if it has not. The wheel
 * and the release run their own hit tests. Focus outlives the gesture: it decides where typed text
 * goes, and ends through clearFocus(), which also ends the edit. Node pointers kept between events
 * are raw, and a destroy observer clears them.
 */
#include "platform/InputRouter.h"

#include <cmath>
#include <vector>

#include "platform/InputState.h"
#include "platform/Node.h"
#include "platform/Scene.h"

namespace kv {

namespace {

// How far a press may move and still be a tap, in canvas units.
constexpr float kTapSlop = 12;
// Factor from wheel delta to scroll distance: a delta of 2 scrolls by 180.
constexpr float kWheelStep = 90;

// A control takes rays even when its own image or text has raycast off.
bool takesRays(const Node& node)
{
    if (node.isControl()) return true;
    if (node.image() && node.image()->raycastTarget()) return true;
    return node.text() && node.text()->raycastTarget();
}

// Overlays are tested on their own, before everything else; the normal pass skips them.
Node* hitIn(Node& node, Vec2 point, bool asOverlay = false)
{
    // Returning before the loop rules out the whole subtree of a hidden node, not just the node.
    if (!node.active() || node.destroyQueued() || scaledToNothing(node.scale())) return nullptr;
    if (node.overlay() && !asOverlay) return nullptr;
    Rect rect = node.screenRect();
    bool inside = rect.contains(point);
    // Only a scroll view clips its children. Under other nodes a child that sticks out of its
    // parent's rect can still be hit.
    if (!node.scrollView() || inside) {
        const auto& children = node.children();
        // Later siblings are tried first, and children before the node itself. Nested overlays are
        // skipped here because asOverlay is not passed down.
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            if (Node* hit = hitIn(**it, point)) return hit;
    }
    return inside && takesRays(node) ? &node : nullptr;
}

// A view of the screen that covers it whole hides the views beneath from taps, also where nothing
// of its own takes them; unless its own image lets taps through (raycast off): a layer that only
// shows something now and then, over every view.
bool coversForTaps(const Node& view, const Rect& screen)
{
    if (!view.active() || view.destroyQueued() || scaledToNothing(view.scale())) return false;
    if (view.image() && !view.image()->raycastTarget()) return false;
    return view.screenRect().covers(screen);
}

}  // namespace

InputRouter::InputRouter(Scene& scene, InputState& state) : m_scene(scene), m_state(state)
{
    // A destroyed focused node is simply forgotten: no end of edit is fired for it.
    m_forget = m_scene.addDestroyObserver([this](Node& node) {
        if (m_pressed == &node) m_pressed = nullptr;
        if (m_dragScroll == &node) m_dragScroll = nullptr;
        if (m_dragSlider == &node) m_dragSlider = nullptr;
        if (m_focused == &node) m_focused = nullptr;
    });
}

void InputRouter::beginFrame() { m_state.beginFrame(); }

// Lists overlays in tree order, a parent before its children. An overlay inside another gets its
// own entry, which hitIn() relies on when it skips nested ones.
static void collectOverlays(Node& node, std::vector<Node*>& out)
{
    if (!node.active() || node.destroyQueued() || scaledToNothing(node.scale())) return;
    if (node.overlay()) out.push_back(&node);
    for (auto& child : node.children()) collectOverlays(*child, out);
}

Node* InputRouter::hitTest(Vec2 point) const
{
    Node& root = m_scene.root();
    std::vector<Node*> overlays;
    collectOverlays(root, overlays);
    for (auto it = overlays.rbegin(); it != overlays.rend(); ++it)
        if (Node* hit = hitIn(**it, point, true)) return hit;
    const auto& children = root.children();
    Rect screen = root.screenRect();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        Node& view = **it;
        if (Node* hit = hitIn(view, point)) return hit;
        // Tested after the view's own nodes, so a covering view can still be hit itself before it
        // blocks those beneath.
        if (coversForTaps(view, screen)) return nullptr;
    }
    return nullptr;
}

Node* InputRouter::controlFor(Node* node)
{
    for (Node* n = node; n; n = n->parent())
        if (n->isControl()) return n;
    return nullptr;
}

Node* InputRouter::scrollViewAt(Node* node) const
{
    for (Node* n = node; n; n = n->parent())
        if (n->scrollView()) return n;
    return nullptr;
}

void InputRouter::handle(const InputEvent& event)
{
    switch (event.type) {
        case InputEvent::Type::PointerDown:
            pointerDown(event.position);
            break;
        case InputEvent::Type::PointerMove:
            pointerMove(event.position);
            break;
        case InputEvent::Type::PointerUp:
            pointerUp(event.position);
            break;
        case InputEvent::Type::Wheel:
            wheel(event.position, event.delta);
            break;
        case InputEvent::Type::Key:
            m_state.pressKey(event.key);
            // The key is recorded for polling whether or not a field has focus; editing is extra.
            if (m_focused && m_focused->inputField()) {
                if (event.key == "Backspace") m_focused->inputField()->backspace();
                if (event.key == "Return") clearFocus();
            }
            break;
        case InputEvent::Type::TextInput:
            if (m_focused && m_focused->inputField() && m_focused->shown()) m_focused->inputField()->insert(event.text);
            break;
        case InputEvent::Type::FingerDown:
            m_state.fingerDown(event.fingerId, event.position);
            break;
        case InputEvent::Type::FingerMove:
            m_state.fingerMove(event.fingerId, event.position);
            break;
        case InputEvent::Type::FingerUp:
            m_state.fingerUp(event.fingerId, event.position);
            break;
    }
}

void InputRouter::pointerDown(Vec2 point)
{
    m_state.setPointer(point);
    Node* hit = hitTest(point);
    m_pressed = controlFor(hit);
    // Searched from the hit node, not from the control, so a drag that starts on a button in a
    // list can still scroll the list.
    m_dragScroll = scrollViewAt(hit);
    m_dragSlider = nullptr;
    m_pressPoint = m_lastPoint = point;
    m_moved = false;
    // Pressing anywhere but on the focused control ends the edit, before the new press has any
    // effect.
    if (m_focused && m_focused != m_pressed) clearFocus();
    if (m_pressed && m_pressed->slider() && m_pressed->controlEnabled()) {
        m_dragSlider = m_pressed;
        // Applies the press point at once, so a slider jumps there without a drag.
        pointerMove(point);
    }
}

void InputRouter::pointerMove(Vec2 point)
{
    m_state.setPointer(point);
    Vec2 delta{point.x - m_lastPoint.x, point.y - m_lastPoint.y};
    m_lastPoint = point;
    if (m_dragSlider) {
        Rect rect = m_dragSlider->screenRect();
        // With the rect at x 100 and 200 wide, a point at 150 gives 0.25. A pointer outside the
        // rect gives values below 0 or above 1, and a zero width is skipped to avoid dividing by
        // it.
        if (rect.w > 0) m_dragSlider->slider()->setFromFraction((point.x - rect.x) / rect.w);
        return;
    }
    // Measured from the press point, and never reset until the next press, so coming back does not
    // make it a tap again. A shift of (9, 9) is about 12.7 and counts as a drag; (7, 9) is about
    // 11.4 and does not.
    if (std::hypot(point.x - m_pressPoint.x, point.y - m_pressPoint.y) > kTapSlop) m_moved = true;
    if (m_moved && m_dragScroll && m_dragScroll->scrollView())
        m_dragScroll->scrollView()->scrollBy({-delta.x, delta.y});
}

void InputRouter::pointerUp(Vec2 point)
{
    // The release may be at a new position, so it first counts as a move, which can still turn the
    // tap into a drag or set the slider's last value.
    pointerMove(point);
    Node* pressed = m_pressed;
    bool wasSlider = m_dragSlider != nullptr;
    // Cleared before tap(), so handlers run with no press in progress.
    m_pressed = m_dragScroll = m_dragSlider = nullptr;
    if (!pressed || m_moved || wasSlider) return;
    if (controlFor(hitTest(point)) != pressed) return;
    tap(*pressed);
}

void InputRouter::wheel(Vec2 point, Vec2 delta)
{
    Node* view = scrollViewAt(hitTest(point));
    if (view) view->scrollView()->scrollBy({-delta.x * kWheelStep, -delta.y * kWheelStep});
}

std::optional<std::string> InputRouter::tap(Node& node)
{
    if (!node.shown()) return "'" + node.path() + "' is hidden";
    Node* control = controlFor(&node);
    if (!control) return "'" + node.path() + "' has no control to click";
    if (!control->controlEnabled()) return "'" + control->path() + "' is disabled";
    // A control of none of these kinds, such as a slider, is left as it is and still reports
    // success.
    if (control->button()) {
        control->button()->click();
    } else if (control->toggle()) {
        control->toggle()->toggle();
    } else if (control->inputField()) {
        focus(control);
    } else if (control->dropdown()) {
        control->dropdown()->toggleOpen();
    }
    return std::nullopt;
}

std::optional<std::string> InputRouter::typeInto(Node& node, const std::string& text)
{
    if (!node.shown()) return "'" + node.path() + "' is hidden";
    InputField* field = node.inputField();
    if (!field) return "'" + node.path() + "' is not an input field";
    if (!field->interactable()) return "'" + node.path() + "' is disabled";
    focus(&node);
    // Emptying first gives insert() the full character limit to fill. Listeners may hear two
    // changes, the empty text and the new one; text over the limit is cut without an error.
    field->setText("");
    field->insert(text);
    clearFocus();
    return std::nullopt;
}

void InputRouter::focus(Node* node)
{
    if (m_focused == node) return;
    // The old field ends its edit before the new one is marked focused.
    clearFocus();
    m_focused = node;
    if (node && node->inputField()) node->inputField()->setFocused(true);
}

void InputRouter::clearFocus()
{
    Node* was = m_focused;
    // Reset before the listeners run, so one that calls clearFocus() again does not end the edit
    // twice.
    m_focused = nullptr;
    if (was && was->inputField()) {
        was->inputField()->setFocused(false);
        was->inputField()->endEdit();
    }
}

}  // namespace kv
