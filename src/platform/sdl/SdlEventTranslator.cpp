/*
 * Sorts SDL events by type and appends matching input events with canvas positions to the caller's
 * list. A position goes from window units to output pixels and then through the viewport, so
 * setGeometry() has to be called before events are translated and again when a size changes. The
 * mouse flag and the set of finger ids carry a press from one call to the next, and decide whether
 * a later move or release counts.
 */
#include "platform/sdl/SdlEventTranslator.h"

#include <algorithm>

namespace kv {

void SdlEventTranslator::setGeometry(int windowWidth, int windowHeight, int outputWidth, int outputHeight)
{
    // At least 1, because the pixel ratios below divide by these sizes.
    m_windowWidth = static_cast<float>(std::max(windowWidth, 1));
    m_windowHeight = static_cast<float>(std::max(windowHeight, 1));
    m_viewport = CanvasViewport::fit(outputWidth, outputHeight);
    // A window 800 wide with an output 1600 wide gives 2, so a mouse at x 100 is at output pixel
    // 200.
    m_pixelsPerWindowUnit = {static_cast<float>(std::max(outputWidth, 1)) / m_windowWidth,
                             static_cast<float>(std::max(outputHeight, 1)) / m_windowHeight};
}

Vec2 SdlEventTranslator::toOutput(Vec2 p) const
{
    return {p.x * m_pixelsPerWindowUnit.x, p.y * m_pixelsPerWindowUnit.y};
}

std::optional<Vec2> SdlEventTranslator::toCanvas(Vec2 windowPoint) const
{
    return m_viewport.toCanvas(toOutput(windowPoint));
}

void SdlEventTranslator::translate(const SDL_Event& event, std::vector<InputEvent>& out)
{
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            mouseButton(event.button, event.type == SDL_MOUSEBUTTONDOWN, out);
            break;
        case SDL_MOUSEMOTION:
            mouseMotion(event.motion, out);
            break;
        case SDL_MOUSEWHEEL:
            wheel(event.wheel, out);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            finger(event.tfinger, out);
            break;
        case SDL_KEYDOWN:
            key(event.key, out);
            break;
        // SDL reports typed characters apart from key presses, so one keystroke may give both a
        // Key and a TextInput event.
        case SDL_TEXTINPUT: {
            InputEvent typed;
            typed.type = InputEvent::Type::TextInput;
            typed.text = event.text.text;
            out.push_back(typed);
            break;
        }
        default:
            break;
    }
}

void SdlEventTranslator::mouseButton(const SDL_MouseButtonEvent& button, bool down, std::vector<InputEvent>& out)
{
    // With only the left button let through, one flag is enough to track the press.
    if (button.button != SDL_BUTTON_LEFT) return;
    Vec2 at{static_cast<float>(button.x), static_cast<float>(button.y)};
    InputEvent event;
    if (down) {
        auto point = toCanvas(at);
        // A press in the bars, or a second one before the release, sends nothing and leaves the
        // flag as it was.
        if (!point || m_pointerPressed) return;
        m_pointerPressed = true;
        event.type = InputEvent::Type::PointerDown;
        event.position = *point;
    } else {
        // The release of an ignored press is ignored too, so a PointerUp is sent only after a
        // PointerDown.
        if (!m_pointerPressed) return;
        m_pointerPressed = false;
        event.type = InputEvent::Type::PointerUp;
        event.position = m_viewport.toCanvasClamped(toOutput(at));
    }
    out.push_back(event);
}

void SdlEventTranslator::mouseMotion(const SDL_MouseMotionEvent& motion, std::vector<InputEvent>& out)
{
    Vec2 at = toOutput({static_cast<float>(motion.x), static_cast<float>(motion.y)});
    auto point = m_viewport.toCanvas(at);
    // Without a press, moves count only over the canvas.
    if (!point && !m_pointerPressed) return;
    InputEvent event;
    event.type = InputEvent::Type::PointerMove;
    // In a drag past the edge the position stops there, but the delta still carries the full
    // motion. At 2 pixels per window unit and a scale of 4, an xrel of 10 gives 5 canvas units.
    event.position = point ? *point : m_viewport.toCanvasClamped(at);
    // The canvas's y axis points up, the window's down.
    event.delta = {static_cast<float>(motion.xrel) * m_pixelsPerWindowUnit.x / m_viewport.scaleX(),
                   -static_cast<float>(motion.yrel) * m_pixelsPerWindowUnit.y / m_viewport.scaleY()};
    out.push_back(event);
}

void SdlEventTranslator::wheel(const SDL_MouseWheelEvent& wheel, std::vector<InputEvent>& out)
{
    auto point = toCanvas({static_cast<float>(wheel.mouseX), static_cast<float>(wheel.mouseY)});
    if (!point) return;
    // The precise values can hold fractions of a step; the whole steps are used, axis by axis,
    // where the precise value is zero.
    float dx = wheel.preciseX != 0 ? wheel.preciseX : static_cast<float>(wheel.x);
    float dy = wheel.preciseY != 0 ? wheel.preciseY : static_cast<float>(wheel.y);
    // A flipped wheel reports both axes with the opposite sign, so negating them gives the usual
    // direction.
    if (wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
        dx = -dx;
        dy = -dy;
    }
    InputEvent event;
    event.type = InputEvent::Type::Wheel;
    event.position = *point;
    event.delta = {dx, dy};
    out.push_back(event);
}

void SdlEventTranslator::finger(const SDL_TouchFingerEvent& finger, std::vector<InputEvent>& out)
{
    // SDL gives finger positions as fractions of the window: x 0.5 in a window 800 wide is 400
    // window units.
    Vec2 at = toOutput({finger.x * m_windowWidth, finger.y * m_windowHeight});
    auto point = m_viewport.toCanvas(at);
    bool tracked = m_fingers.count(finger.fingerId) > 0;
    InputEvent event;
    event.fingerId = static_cast<std::int64_t>(finger.fingerId);
    if (finger.type == SDL_FINGERDOWN) {
        // A finger that lands in the bars is not recorded, so its later moves and its release are
        // dropped below.
        if (!point || tracked) return;
        m_fingers.insert(finger.fingerId);
        event.type = InputEvent::Type::FingerDown;
    } else if (!tracked) {
        return;
    } else if (finger.type == SDL_FINGERMOTION) {
        event.type = InputEvent::Type::FingerMove;
    } else {
        // translate() passes only three finger types, so this is the release. Forgetting the id
        // lets a later touch use it again.
        m_fingers.erase(finger.fingerId);
        event.type = InputEvent::Type::FingerUp;
    }
    event.position = point ? *point : m_viewport.toCanvasClamped(at);
    out.push_back(event);
}

void SdlEventTranslator::key(const SDL_KeyboardEvent& key, std::vector<InputEvent>& out)
{
    auto name = keyName(key.keysym.sym);
    if (!name) return;
    // Held keys repeat only where repeating means something: deleting and moving.
    static const std::set<std::string> kRepeating{"Backspace", "Left", "Right", "Up", "Down"};
    // A held Return or Escape therefore gives one event per press.
    if (key.repeat && kRepeating.count(*name) == 0) return;
    InputEvent event;
    event.type = InputEvent::Type::Key;
    event.key = *name;
    out.push_back(event);
}

std::optional<std::string> SdlEventTranslator::keyName(SDL_Keycode key)
{
    // SDL's letter keycodes are the lower-case ASCII codes in a row, so the offset picks the
    // capital: SDLK_c is 2 past SDLK_a and gives "C".
    if (key >= SDLK_a && key <= SDLK_z) return std::string(1, static_cast<char>('A' + (key - SDLK_a)));
    if (key >= SDLK_0 && key <= SDLK_9) return std::string(1, static_cast<char>('0' + (key - SDLK_0)));
    switch (key) {
        case SDLK_RETURN:
        // The keypad's Enter shares the name of the main one, while the keypad's digits have
        // keycodes of their own and get no name.
        case SDLK_KP_ENTER:
            return "Return";
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:  // a phone's back button
            return "Escape";
        case SDLK_BACKSPACE:
            return "Backspace";
        case SDLK_TAB:
            return "Tab";
        case SDLK_UP:
            return "Up";
        case SDLK_DOWN:
            return "Down";
        case SDLK_LEFT:
            return "Left";
        case SDLK_RIGHT:
            return "Right";
        default:
            return std::nullopt;
    }
}

}  // namespace kv
