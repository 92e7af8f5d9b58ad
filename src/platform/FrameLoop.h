#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/InputEvent.h"

namespace kv {

class EventSource;
class HttpClient;
class InputRouter;
class InputState;
class Renderer;
class Scene;
class Scheduler;
class SystemServices;

// One main thread, one order each frame: input -> due invocations -> per-frame updates -> finished
// HTTP transfers -> deferred destroys -> layout and drawing. A frame whose scene did not change is
// not drawn again.
class FrameLoop {
public:
    struct Parts {
        Scene& scene;
        Scheduler& scheduler;
        HttpClient& http;
        InputRouter& router;
        InputState& input;
        SystemServices& system;
        Renderer* renderer = nullptr;   // none: nothing is drawn
        EventSource* events = nullptr;  // none: no input but what `inject` gives
    };

    explicit FrameLoop(Parts parts);

    // Queues an event for the next frame (the automation driver's input).
    void inject(const InputEvent& event) { m_injected.push_back(event); }
    // Runs one frame.
    void runFrame();
    // Runs frames until quit is asked or the window closes, at most `maxFps` a second; sleeps in
    // between so an idle client costs next to nothing.
    void run(double maxFps = 60);
    // Draws the whole of the next frame even if nothing changed (a screenshot wants a fresh frame).
    void forceRedraw() { m_forceDraw = true; }
    // Called after each frame that was drawn.
    void onDrawn(std::function<void()> callback) { m_onDrawn = std::move(callback); }
    std::uint64_t framesRun() const { return m_frames; }
    std::uint64_t framesDrawn() const { return m_drawn; }

private:
    Parts m_parts;
    std::vector<InputEvent> m_injected;
    std::vector<InputEvent> m_events;
    double m_lastTime = -1;
    std::uint64_t m_lastDrawnRevision = 0;
    bool m_forceDraw = true;
    std::uint64_t m_frames = 0;
    std::uint64_t m_drawn = 0;
    std::function<void()> m_onDrawn;
};

}  // namespace kv
