/*
 * Drives the program one frame at a time, and `run` repeats that within a frame budget. Events
 * reach the router before the scheduler, scene, HTTP client and system services do their work, so
 * what those change is laid out and drawn in the same frame. The scene's revision number decides
 * whether drawing is needed.
 */
#include "platform/FrameLoop.h"

#include <chrono>
#include <thread>

#include "platform/EventSource.h"
#include "platform/HttpClient.h"
#include "platform/InputRouter.h"
#include "platform/Renderer.h"
#include "platform/Scene.h"
#include "platform/Scheduler.h"
#include "platform/SystemServices.h"

namespace kv {

FrameLoop::FrameLoop(Parts parts) : m_parts(parts) {}

void FrameLoop::runFrame()
{
    double now = m_parts.scheduler.clock().now();
    // The first frame has no predecessor and gets 0; clock readings 10.0 and then 10.5 give 0.5.
    double dt = m_lastTime < 0 ? 0 : now - m_lastTime;
    m_lastTime = now;

    m_parts.router.beginFrame();
    m_events.clear();
    if (m_parts.events) m_parts.events->pollEvents(m_events);
    m_events.insert(m_events.end(), m_injected.begin(), m_injected.end());
    // Emptied before handling, so an event injected by a handler waits for the next frame.
    m_injected.clear();
    for (const auto& event : m_events) m_parts.router.handle(event);

    m_parts.scheduler.runDue();
    m_parts.scene.update(dt);
    m_parts.http.poll();
    m_parts.system.runPending();
    m_parts.scene.flushDestroyed();

    m_parts.scene.layout();
    if (m_parts.renderer && (m_forceDraw || m_parts.scene.revision() != m_lastDrawnRevision)) {
        if (m_forceDraw) m_parts.renderer->invalidate();
        m_parts.renderer->draw(m_parts.scene);
        m_lastDrawnRevision = m_parts.scene.revision();
        // Cleared before the callback, which may thus ask for another forced draw.
        m_forceDraw = false;
        m_drawn++;
        if (m_onDrawn) m_onDrawn();
    }
    m_frames++;
}

void FrameLoop::run(double maxFps)
{
    using namespace std::chrono;
    const auto budget = duration<double>(1.0 / maxFps);
    while (!m_parts.system.quitRequested() && !(m_parts.events && m_parts.events->closeRequested())) {
        auto start = steady_clock::now();
        runFrame();
        duration<double> left = budget - (steady_clock::now() - start);
        if (left.count() <= 0) continue;
        if (m_parts.events)
            m_parts.events->waitForEvents(left.count());
        else
            std::this_thread::sleep_for(left);
    }
}

}  // namespace kv
