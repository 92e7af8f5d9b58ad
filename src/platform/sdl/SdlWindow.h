#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/Connection.h"
#include "platform/EventSource.h"
#include "platform/Renderer.h"
#include "platform/sdl/SdlFrameCapture.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;

namespace kv {

class Resources;
class WindowState;
class SdlEventTranslator;
class SdlRenderer;

// The program's window: portrait, resizable, the canvas scaled to fit with bars on the spare
// sides. It is where input comes from and where frames go. Frames are drawn into a texture of the
// window's size that keeps them, so a frame draws only what changed and one with nothing changed
// is neither drawn nor presented; the texture is read only for a screenshot. (A renderer that cannot
// draw into a texture gets every frame drawn whole instead.) A resize or an
// uncovered window has the last drawn scene drawn again whole, so that scene must outlive the
// window's event polling.
class SdlWindow : public EventSource, public Renderer {
public:
    // Needs SDL's video system (SdlLibraries, not headless). Null (logged) when no window opens.
    static std::unique_ptr<SdlWindow> create(const Resources& resources, int width = 540, int height = 960,
                                             const std::string& title = "Karvost");
    ~SdlWindow() override;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    void pollEvents(std::vector<InputEvent>& out) override;
    void waitForEvents(double seconds) override;
    bool closeRequested() const override { return m_closeRequested; }

    void draw(Scene& scene) override;
    void invalidate() override;
    // Writes the last drawn frame.
    bool saveScreenshot(const std::string& path) override;

    SdlRenderer& renderer() { return *m_renderer; }
    std::uint64_t framesPresented() const { return m_presented; }
    SDL_Window* handle() const { return m_window; }
    const SdlEventTranslator& translator() const { return *m_translator; }
    // From now on the window tells `state` when it gains or loses the focus or is minimised, and
    // carries out its title and its requests for attention and to be raised. `state` outlives it.
    void attach(WindowState& state);

private:
    SdlWindow(SDL_Window* window, SDL_Renderer* target, const Resources& resources);
    void updateGeometry();
    bool ensureFrameTexture();
    void redrawWhole();

    SDL_Window* m_window;
    SDL_Renderer* m_target;
    std::unique_ptr<SdlRenderer> m_renderer;
    // Behind a pointer, so that SDL's headers stay out of the code that includes this one.
    std::unique_ptr<SdlEventTranslator> m_translator;
    SDL_Texture* m_frame = nullptr;  // the output's pixels between frames
    int m_frameW = 0;
    int m_frameH = 0;
    // Without that texture (a renderer that cannot draw into one), each frame is drawn whole and
    // kept here for a screenshot.
    SdlFrameCapture m_wholeFrame;
    Scene* m_lastScene = nullptr;
    bool m_closeRequested = false;
    WindowState* m_state = nullptr;
    Connection m_titleChanged, m_attention, m_raise;
    std::uint64_t m_presented = 0;
};

}  // namespace kv
