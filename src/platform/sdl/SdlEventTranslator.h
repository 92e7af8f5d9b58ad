#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <SDL_events.h>

#include "platform/InputEvent.h"
#include "platform/sdl/CanvasViewport.h"

namespace kv {

// Turns SDL events into canvas input events (y up). Pointer and finger presses that start in the
// bars or outside the window are ignored; once a press started on the canvas, its moves and its
// release are kept, moved to the nearest canvas edge, so no press is left hanging. Press state
// comes from the events alone, never from polled state (pushed events carry no polled state).
class SdlEventTranslator {
public:
    // Window size in the units of mouse events, and the size of the drawn output in pixels (they
    // differ on high-density screens).
    void setGeometry(int windowWidth, int windowHeight, int outputWidth, int outputHeight);
    const CanvasViewport& viewport() const { return m_viewport; }

    // Appends what `event` means on the canvas; most SDL events mean nothing here.
    void translate(const SDL_Event& event, std::vector<InputEvent>& out);

    // A window point (mouse units) on the canvas; empty in the bars or outside.
    std::optional<Vec2> toCanvas(Vec2 windowPoint) const;

    // "Return", "Escape", "A", "7", ... for the keys the client knows; empty for the others.
    static std::optional<std::string> keyName(SDL_Keycode key);

    bool pointerPressed() const { return m_pointerPressed; }
    std::size_t fingersDown() const { return m_fingers.size(); }

private:
    Vec2 toOutput(Vec2 windowPoint) const;
    void mouseButton(const SDL_MouseButtonEvent& button, bool down, std::vector<InputEvent>& out);
    void mouseMotion(const SDL_MouseMotionEvent& motion, std::vector<InputEvent>& out);
    void wheel(const SDL_MouseWheelEvent& wheel, std::vector<InputEvent>& out);
    void finger(const SDL_TouchFingerEvent& finger, std::vector<InputEvent>& out);
    void key(const SDL_KeyboardEvent& key, std::vector<InputEvent>& out);

    CanvasViewport m_viewport;
    float m_windowWidth = kCanvasWidth;
    float m_windowHeight = kCanvasHeight;
    Vec2 m_pixelsPerWindowUnit{1, 1};
    bool m_pointerPressed = false;
    std::set<SDL_FingerID> m_fingers;
};

}  // namespace kv
