#include "platform/sdl/SdlWindow.h"

#include <SDL.h>
#include <spdlog/spdlog.h>

#include <cmath>

#include "platform/Scene.h"
#include "platform/WindowState.h"
#include "platform/sdl/SdlEventTranslator.h"
#include "platform/sdl/SdlFrameCapture.h"
#include "platform/sdl/SdlRenderer.h"

namespace kv {

std::unique_ptr<SdlWindow> SdlWindow::create(const Resources& resources, int width, int height,
                                             const std::string& title)
{
    SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        spdlog::error("no window: {}", SDL_GetError());
        return nullptr;
    }
    // SDL's software renderer unless SDL_RENDER_DRIVER names another: frames change in small rects,
    // which it draws for next to nothing, while a GL renderer presents the whole window each time
    // (and without a GPU, as under Xvfb, emulates that in software at ten times the cost). Its
    // pixels are also those of the offscreen drawing, screenshot for screenshot.
    const char* hinted = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    Uint32 flags = hinted && *hinted ? 0 : SDL_RENDERER_SOFTWARE;
    // Left alone, SDL puts the software renderer's window surface on the screen through a GL
    // texture, which brings the whole GL cost back; the window system's own framebuffer it is.
    if (flags == SDL_RENDERER_SOFTWARE && !SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION))
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Renderer* target = SDL_CreateRenderer(window, -1, flags);
    if (!target) {
        spdlog::error("no renderer for the window: {}", SDL_GetError());
        SDL_DestroyWindow(window);
        return nullptr;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(target, &info);
    spdlog::info("window {}x{} on the {} renderer", width, height, info.name ? info.name : "?");
    return std::unique_ptr<SdlWindow>(new SdlWindow(window, target, resources));
}

SdlWindow::SdlWindow(SDL_Window* window, SDL_Renderer* target, const Resources& resources)
    : m_window(window),
      m_target(target),
      m_renderer(std::make_unique<SdlRenderer>(target, resources)),
      m_translator(std::make_unique<SdlEventTranslator>())
{
    updateGeometry();
    SDL_StartTextInput();
}

SdlWindow::~SdlWindow()
{
    SDL_StopTextInput();
    m_renderer.reset();  // its textures belong to the renderer destroyed next
    if (m_frame) SDL_DestroyTexture(m_frame);
    SDL_DestroyRenderer(m_target);
    SDL_DestroyWindow(m_window);
}

void SdlWindow::updateGeometry()
{
    int windowW = 0, windowH = 0, outputW = 0, outputH = 0;
    SDL_GetWindowSize(m_window, &windowW, &windowH);
    if (SDL_GetRendererOutputSize(m_target, &outputW, &outputH) != 0) {
        outputW = windowW;
        outputH = windowH;
    }
    m_translator->setGeometry(windowW, windowH, outputW, outputH);
    m_renderer->setViewport(m_translator->viewport());
}

void SdlWindow::pollEvents(std::vector<InputEvent>& out)
{
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) {
            m_closeRequested = true;
            continue;
        }
        if (event.type == SDL_WINDOWEVENT) {
            auto what = event.window.event;
            if (what == SDL_WINDOWEVENT_CLOSE) m_closeRequested = true;
            if (m_state) {
                if (what == SDL_WINDOWEVENT_FOCUS_GAINED) m_state->setFocused(true);
                if (what == SDL_WINDOWEVENT_FOCUS_LOST) m_state->setFocused(false);
                if (what == SDL_WINDOWEVENT_MINIMIZED) m_state->setMinimised(true);
                if (what == SDL_WINDOWEVENT_RESTORED || what == SDL_WINDOWEVENT_MAXIMIZED) m_state->setMinimised(false);
            }
            if (what == SDL_WINDOWEVENT_SIZE_CHANGED) updateGeometry();
            // The scene did not change, but the picture on the screen must be made again.
            if (what == SDL_WINDOWEVENT_SIZE_CHANGED || what == SDL_WINDOWEVENT_EXPOSED) redrawWhole();
            continue;
        }
        // The frame texture's pixels are lost with the device.
        if (event.type == SDL_RENDER_TARGETS_RESET || event.type == SDL_RENDER_DEVICE_RESET) {
            redrawWhole();
            continue;
        }
        m_translator->translate(event, out);
    }
}

void SdlWindow::attach(WindowState& state)
{
    m_state = &state;
    Uint32 flags = SDL_GetWindowFlags(m_window);
    state.setMinimised((flags & SDL_WINDOW_MINIMIZED) != 0);
    SDL_SetWindowTitle(m_window, state.title().c_str());
    m_titleChanged =
        state.onTitleChanged.add([this](const std::string& title) { SDL_SetWindowTitle(m_window, title.c_str()); });
    m_attention = state.onAttentionRequested.add([this] { SDL_FlashWindow(m_window, SDL_FLASH_UNTIL_FOCUSED); });
    m_raise = state.onRaiseRequested.add([this] {
        SDL_RestoreWindow(m_window);
        SDL_RaiseWindow(m_window);
    });
}

void SdlWindow::waitForEvents(double seconds)
{
    int ms = static_cast<int>(std::lround(std::max(seconds, 0.0) * 1000));
    // With no event to fill in, the event stays in the queue for pollEvents.
    SDL_WaitEventTimeout(nullptr, ms);
}

void SdlWindow::redrawWhole()
{
    m_renderer->invalidate();
    if (m_lastScene) m_lastScene->markChanged();
}

void SdlWindow::invalidate() { m_renderer->invalidate(); }

bool SdlWindow::ensureFrameTexture()
{
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(m_target, &w, &h) != 0 || w <= 0 || h <= 0) return false;
    // Tried at this size already: kept, or failed (and said so once).
    if (w == m_frameW && h == m_frameH) return m_frame != nullptr;
    if (m_frame) SDL_DestroyTexture(m_frame);
    m_frame = SDL_CreateTexture(m_target, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    m_frameW = w;
    m_frameH = h;
    m_renderer->invalidate();
    if (!m_frame) {
        spdlog::warn("no texture to keep frames in ({}): every frame is drawn whole", SDL_GetError());
        return false;
    }
    SDL_SetTextureBlendMode(m_frame, SDL_BLENDMODE_NONE);
    return true;
}

void SdlWindow::draw(Scene& scene)
{
    m_lastScene = &scene;
    // The back buffer holds nothing after presenting: frames are made in a texture that keeps them.
    if (!ensureFrameTexture()) {
        m_renderer->invalidate();
        m_renderer->draw(scene);
        m_wholeFrame.capture(m_target);
        SDL_RenderPresent(m_target);
        ++m_presented;
        return;
    }
    SDL_SetRenderTarget(m_target, m_frame);
    m_renderer->draw(scene);
    SDL_SetRenderTarget(m_target, nullptr);
    if (m_renderer->lastDamage().empty()) return;
    SDL_RenderCopy(m_target, m_frame, nullptr, nullptr);
    SDL_RenderPresent(m_target);
    ++m_presented;
}

bool SdlWindow::saveScreenshot(const std::string& path)
{
    if (m_presented == 0) {
        spdlog::warn("no frame has been drawn yet, no screenshot written to {}", path);
        return false;
    }
    if (!m_frame) return m_wholeFrame.savePng(path);
    SdlFrameCapture frame;
    SDL_SetRenderTarget(m_target, m_frame);
    bool captured = frame.capture(m_target);
    SDL_SetRenderTarget(m_target, nullptr);
    return captured && frame.savePng(path);
}

}  // namespace kv
