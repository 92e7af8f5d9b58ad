#pragma once

#include <future>
#include <memory>
#include <optional>
#include <string>

#include "api/ClientConfig.h"
#include "app/ClientOptions.h"
#include "app/ScriptDriver.h"
#include "app/StartupTimer.h"
#include "platform/BehaviourRegistry.h"

namespace kv {
class FrameLoop;
class InputRouter;
class LayoutLoader;
class Renderer;
class Scene;
class SdlImageDecoder;
class SdlLibraries;
class SdlWindow;
}  // namespace kv

namespace kvs {
class ChatServer;
class DemoServer;
}  // namespace kvs

namespace kvapp {

class ClientServices;
class DemoClock;

// The karvost program: builds the services, the demo universe when asked, the screen and the
// renderer, then runs the window's frame loop, a script or the built-in tour. Start-up failures
// are printed to standard error and give a non-zero exit status.
class ClientApp {
public:
    static constexpr const char* kTourScript = "scripts/tour.txt";

    explicit ClientApp(ClientOptions options);
    ~ClientApp();
    ClientApp(const ClientApp&) = delete;
    ClientApp& operator=(const ClientApp&) = delete;

    // Runs the program to its end; the process's exit status.
    int run();

    // Whether there is a display to open a window on.
    static bool displayAvailable();

private:
    enum class Mode { Window, Script, Tour };

    bool setUp();
    void chooseMode();
    bool prepareTourData();
    bool loadConfig();
    bool reserveDemo();
    bool startDemo();
    // Waits for the demo universe's start, if any: false, said on standard error, when it failed.
    bool demoStarted();
    std::string demoFailure() const;
    void startDemoChat();
    bool buildScreen();
    bool buildRenderer();
    ScriptDriver::Parts driverParts(const std::string& screenshotDir);
    int runScript(const std::string& file, const std::string& screenshotDir);
    int runTour();
    void shutDown();

    ClientOptions m_options;
    StartupTimer m_startup{m_options.mainBegan};
    Mode m_mode = Mode::Window;
    bool m_headless = false;
    std::string m_dataDir;
    std::optional<ClientConfig> m_config;
    // Declared in the order they are built; destroyed the other way round (the window before the
    // scene it may redraw, everything SDL before SDL itself).
    std::shared_ptr<DemoClock> m_demoClock;
    std::unique_ptr<kvs::DemoServer> m_demo;
    std::future<bool> m_demoStarted;  // the demo universe's start, on a thread of its own
    std::unique_ptr<kvs::ChatServer> m_demoChat;
    std::unique_ptr<kv::SdlLibraries> m_sdl;
    std::unique_ptr<kv::SdlImageDecoder> m_decoder;  // the renderer takes its images
    std::unique_ptr<ClientServices> m_services;
    kv::BehaviourRegistry m_registry;
    std::unique_ptr<kv::LayoutLoader> m_loader;
    std::unique_ptr<kv::Scene> m_scene;
    std::unique_ptr<kv::InputRouter> m_router;
    std::unique_ptr<kv::SdlWindow> m_window;
    std::unique_ptr<kv::Renderer> m_offscreen;
    std::unique_ptr<kv::FrameLoop> m_loop;
};

}  // namespace kvapp
