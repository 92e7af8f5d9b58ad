#include "app/ClientApp.h"

#include "api/NetworkManager.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <iostream>
#include <thread>

#include <unistd.h>

#include <spdlog/spdlog.h>

#include "app/ClientServices.h"
#include "app/DataDirectory.h"
#include "app/DemoClock.h"
#include "app/FdLines.h"
#include "app/GameRegistry.h"
#include "app/ScreenLayout.h"
#include "app/ScriptDriver.h"
#include "platform/FrameLoop.h"
#include "platform/InputRouter.h"
#include "platform/LayoutLoader.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/sdl/SdlImageDecoder.h"
#include "platform/sdl/SdlLibraries.h"
#include "platform/sdl/SdlOffscreenTarget.h"
#include "platform/sdl/SdlWindow.h"
#include "server/DemoServer.h"
#include "server/chat/ChatServer.h"
#include "server/core/InstallLayout.h"
#include "shell/LanguageManager.h"

namespace kvapp {

namespace fs = std::filesystem;

namespace {

void complain(const std::string& message) { std::cerr << "karvost: " << message << std::endl; }

void sleepSeconds(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

}  // namespace

ClientApp::ClientApp(ClientOptions options) : m_options(std::move(options)) {}

ClientApp::~ClientApp() { shutDown(); }

bool ClientApp::displayAvailable()
{
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

int ClientApp::run()
{
    if (!setUp()) return 1;
    // The first frame lays the screen out and lets behaviours start before anything else runs.
    m_loop->runFrame();
    if (!demoStarted()) return 1;
    int status = 0;
    switch (m_mode) {
        case Mode::Window:
            spdlog::info("running in a window");
            m_loop->run(60);
            break;
        case Mode::Script:
            status = runScript(m_options.script, fs::current_path().string());
            break;
        case Mode::Tour:
            status = runTour();
            break;
    }
    if (NetworkManager::instance) NetworkManager::instance->onApplicationQuit();
    shutDown();
    return status;
}

bool ClientApp::setUp()
{
    std::string error;
    auto dataDir = DataDirectory::prepare(m_options.dataDir, &error);
    if (!dataDir) {
        complain(error);
        return false;
    }
    m_dataDir = *dataDir;
    kv::initLog(m_dataDir, m_options.verbose);

    std::error_code ec;
    if (!fs::is_directory(m_options.assetDir, ec)) {
        complain("no asset folder at " + m_options.assetDir + " (use --assets or KARVOST_ASSETS)");
        return false;
    }
    chooseMode();
    if (m_mode == Mode::Tour && !prepareTourData()) return false;
    if (!loadConfig()) return false;
    // The first frame's images decode while everything else is set up; decoded when the first
    // frame needs them, they would keep it waiting.
    m_decoder = std::make_unique<kv::SdlImageDecoder>(kv::Resources(m_options.assetDir), [assets = m_options.assetDir] {
        return ScreenLayout::spritesAtStart(kv::Resources(assets));
    });
    // The demo universe's port is bound now and its address told to everything; the universe
    // itself (its database, made anew on a first start) starts meanwhile, on a thread of its own,
    // and is waited for only once the first frame is drawn. What calls it before waits in its
    // socket's queue.
    if (m_options.demo) {
        if (!reserveDemo()) return false;
        m_demoStarted = std::async(std::launch::async, [this] { return startDemo(); });
    }
    m_sdl = kv::SdlLibraries::open(m_headless);
    if (!m_sdl) {
        complain("SDL could not start (see the log)");
        return false;
    }
    m_services = ClientServices::create(m_dataDir, m_options.assetDir, &error);
    if (!m_services) {
        complain(error);
        return false;
    }
    kv::XmppSettings chat = chatSettings(*m_config);
    if (m_demoChat) chat.serverReady = m_demoChat->ready();
    m_services->finish(chat);
    wireGamesService(m_services->games());
    return buildScreen() && buildRenderer();
}

// The tour plays a new commander from a first start, so it runs on data of its own, made anew each
// time; the player's own preferences and demo universe stay untouched.
bool ClientApp::prepareTourData()
{
    fs::path folder = fs::path(m_dataDir) / "tour";
    std::error_code ec;
    fs::remove_all(folder, ec);
    std::string error;
    auto prepared = DataDirectory::prepare(folder.string(), &error);
    if (!prepared) {
        complain(error);
        return false;
    }
    m_dataDir = *prepared;
    return true;
}

void ClientApp::chooseMode()
{
    m_headless = m_options.headless || !displayAvailable();
    // Headless with nothing to run, the tour at least leaves screenshots to look at.
    if (!m_options.script.empty())
        m_mode = Mode::Script;
    else if (m_options.tour || m_headless)
        m_mode = Mode::Tour;
    else
        m_mode = Mode::Window;
    // The tour plays on the demo universe, unless the configuration has addresses of its own.
    if (m_mode == Mode::Tour) m_options.demo = true;
}

bool ClientApp::loadConfig()
{
    std::string file = m_options.configFile.empty() ? (fs::path(m_options.assetDir) / "config" / "demo.json").string()
                                                    : m_options.configFile;
    std::string error;
    m_config = ClientConfig::load(file, &error);
    if (!m_config) {
        complain(error);
        return false;
    }
    std::string demoKey = m_config->firstDemoKey();
    if (!m_options.demo && !demoKey.empty()) {
        complain(file + ": " + demoKey + " uses " + ClientConfig::kDemoPlaceholder +
                 ", which only --demo fills in (run with --demo, or give --config a file with real addresses)");
        return false;
    }
    // The desktop entry always asks for the demo; a configuration with addresses of its own wins.
    if (m_options.demo && demoKey.empty()) {
        spdlog::info("{} has no {} address: no demo universe", file, ClientConfig::kDemoPlaceholder);
        m_options.demo = false;
    }
    spdlog::info("configuration from {}", file);
    return true;
}

bool ClientApp::reserveDemo()
{
    kvs::ServerOptions options;
    options.dbPath = (fs::path(m_dataDir) / "demo-universe.db").string();
    options.port = 0;
    // The commander ship pictures the demo serves are the client's own art.
    options.imageDir = (fs::path(m_options.assetDir) / "images" / "commander").string();
    m_demoClock = std::make_shared<DemoClock>((fs::path(m_dataDir) / "demo-universe.clock").string());
    options.clock = m_demoClock;
    m_demo = std::make_unique<kvs::DemoServer>(options);
    if (m_demo->reserve() == 0) {
        complain(demoFailure());
        return false;
    }
    spdlog::info("demo universe at {} (database {})", m_demo->baseUrl(), options.dbPath);
    m_config = m_config->withDemo(m_demo->baseUrl());
    const kvs::ServerOptions& demo = m_demo->options();
    if (!demo.demoUser.empty()) m_config->demoCommander = ClientConfig::DemoCommander{demo.demoUser, demo.demoPassword};
    startDemoChat();
    return true;
}

// On a thread of its own; nothing else touches the demo universe until it has ended.
bool ClientApp::startDemo() { return m_demo->start(); }

bool ClientApp::demoStarted()
{
    if (!m_demoStarted.valid()) return true;
    if (m_demoStarted.get()) return true;
    complain(demoFailure());
    return false;
}

std::string ClientApp::demoFailure() const
{
    return "the demo universe did not start (see the log in " + m_dataDir + ")";
}

// The demo universe's chat server, when the configuration asks for it. Without it the chat is
// unavailable and everything else goes on.
void ClientApp::startDemoChat()
{
    if (!m_config->demoChat()) return;
    kvs::ChatServerOptions options;
    options.dataDir = (fs::path(m_dataDir) / "demo-chat").string();
    options.domain = m_config->chat->domain;
    options.roomsDomain = m_config->chat->roomsDomain;
    options.verifyUrl = m_demo->baseUrl() + "/api/";
    options.verifySecret = m_demo->chatSecret();
    // It keeps everything in memory, for the run only: a quit need not wait long for it.
    options.stopSeconds = 0.25;
    m_demoChat = std::make_unique<kvs::ChatServer>(options);
    // Prosody takes a while to answer, and a player signs in to the chat long after the start: the
    // port is chosen now, the server starts once the first frame is drawn (its start takes a core
    // that the first frame needs), and only the chat's sign-in waits for it.
    if (!m_demoChat->reserve()) {
        spdlog::warn("the demo universe has no chat server: the chat is unavailable");
        m_demoChat.reset();
    }
    m_config = m_config->withDemoChat(m_demoChat ? m_demoChat->port() : 0);
}

bool ClientApp::buildScreen()
{
    kv::Platform& platform = m_services->platform();
    // The controllers that need addresses keep a reference to the configuration, which outlives them.
    ::registerGameBehaviours(m_registry, *m_config);
    m_loader = std::make_unique<kv::LayoutLoader>(platform.resources, m_registry);
    m_scene = std::make_unique<kv::Scene>(platform);
    m_scene->setLayoutLoader(m_loader.get());
    auto file = platform.resources.file(ScreenLayout::kFile);
    if (!file) {
        complain(std::string("no ") + ScreenLayout::kFile + " in " + m_options.assetDir);
        return false;
    }
    kv::LayoutError error;
    if (!m_loader->loadScreen(*m_scene, *file, &error)) {
        complain(error.describe());
        return false;
    }
    // Over the stored choice, which the shell loaded as the layout was built; not stored itself.
    if (!m_options.language.empty() && !LanguageManager::Instance().LoadLanguage(m_options.language))
        spdlog::warn("--language {}: the texts stay in '{}'", m_options.language,
                     LanguageManager::Instance().currentLocale);
    ScreenLayout::showFirstView(*m_scene);
    // The login view's footer names the version the program was built as.
    if (kv::Node* footer = m_scene->find("loginView/Footer"); footer && footer->text())
        footer->text()->setText("Karvost " + kvs::InstallLayout::version());
    m_router = std::make_unique<kv::InputRouter>(*m_scene, platform.input);
    return true;
}

bool ClientApp::buildRenderer()
{
    kv::Renderer* renderer = nullptr;
    kv::EventSource* events = nullptr;
    if (m_headless) {
        auto offscreen = kv::SdlOffscreenTarget::create(m_services->resources());
        if (offscreen) offscreen->renderer().takeDecodedFrom(m_decoder.get());
        m_offscreen = std::move(offscreen);
        renderer = m_offscreen.get();
    } else {
        m_window = kv::SdlWindow::create(m_services->resources());
        if (m_window) {
            m_window->renderer().takeDecodedFrom(m_decoder.get());
            m_window->attach(m_services->window());
        }
        renderer = m_window.get();
        events = m_window.get();
    }
    if (!renderer) {
        complain(m_headless ? "no offscreen drawing (see the log)" : "no window could be opened (try --headless)");
        return false;
    }
    m_loop = std::make_unique<kv::FrameLoop>(kv::FrameLoop::Parts{*m_scene, m_services->scheduler(), m_services->http(),
                                                                  *m_router, m_services->input(), m_services->system(),
                                                                  renderer, events});
    m_loop->onDrawn([this] {
        m_startup.frameDrawn(*m_scene);
        if (m_demoChat) m_demoChat->launch();
    });
    return true;
}

ScriptDriver::Parts ClientApp::driverParts(const std::string& screenshotDir)
{
    kv::Renderer* renderer = m_window ? static_cast<kv::Renderer*>(m_window.get()) : m_offscreen.get();
    return {*m_scene,
            *m_router,
            *m_loop,
            m_services->clock(),
            m_services->system(),
            renderer,
            m_services->realClock(),
            sleepSeconds,
            screenshotDir,
            [clock = m_demoClock](double seconds) {
                if (clock) clock->skew(seconds);
            }};
}

int ClientApp::runScript(const std::string& file, const std::string& screenshotDir)
{
    ScriptDriver driver(driverParts(screenshotDir));
    if (file == "-") {
        spdlog::info("reading commands from standard input");
        FdLines input(STDIN_FILENO);
        return driver.runInteractive(input, std::cout);
    }
    std::ifstream in(file);
    if (!in) {
        complain("cannot read the script " + file);
        return 1;
    }
    spdlog::info("running the script {}", file);
    return driver.runFile(in, file, std::cout, std::cerr);
}

int ClientApp::runTour()
{
    auto script = m_services->resources().file(kTourScript);
    if (!script) {
        complain(std::string("no ") + kTourScript + " in " + m_options.assetDir);
        return 1;
    }
    fs::path folder = fs::path(m_dataDir) / "screenshots";
    std::error_code ec;
    fs::create_directories(folder, ec);
    std::ifstream in(*script);
    // The tour's dumps go to a file beside its screenshots, not onto the terminal.
    std::ofstream dumps(folder / "tour-dumps.jsonl");
    ScriptDriver driver(driverParts(folder.string()));
    spdlog::info("running the tour {}", *script);
    int status = driver.runFile(in, *script, dumps, std::cerr);
    std::cout << (status == 0 ? "Tour finished. " : "Tour stopped with an error. ")
              << "Screenshots and node dumps are in " << folder.string() << std::endl;
    return status;
}

void ClientApp::shutDown()
{
    // The chat server takes a few milliseconds to end: it ends while everything else is taken down.
    if (m_demoChat) m_demoChat->requestStop();
    m_loop.reset();
    m_offscreen.reset();
    m_window.reset();
    m_decoder.reset();
    m_router.reset();
    m_scene.reset();
    m_loader.reset();
    m_services.reset();
    m_sdl.reset();
    m_demoChat.reset();
    if (m_demoStarted.valid()) m_demoStarted.wait();
    if (m_demo) {
        m_demo->stop();
        m_demo.reset();
    }
}

}  // namespace kvapp
