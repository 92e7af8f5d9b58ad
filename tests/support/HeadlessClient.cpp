/*
 * Builds the demo client piece by piece around the test platform and drives it by hand. The
 * constructor goes from configuration to behaviours, layout loader, scene and router, and makes
 * the frame loop last because it refers to the others. After that nothing runs unless a test calls
 * advance() or runUntil(), which both end in frame(). The language manager is shared by the whole
 * process, so the destructor resets it.
 */
#include "support/HeadlessClient.h"

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "app/GameRegistry.h"
#include "shell/LanguageManager.h"
#include "support/TestPaths.h"

namespace kvtest {

namespace {

ClientConfig demoConfig(const std::string& serverUrl)
{
    std::string error;
    auto config = ClientConfig::load(assetDir() + "/config/demo.json", &error);
    if (!config) throw std::runtime_error("demo configuration: " + error);
    return config->withDemo(serverUrl);
}

}  // namespace

HeadlessClient::HeadlessClient(kv::HttpClient& http, const std::string& serverUrl, const std::string& dataDir)
    : test(&http, "", dataDir), config(demoConfig(serverUrl))
{
    registerGameBehaviours(registry, config);
    loader = std::make_unique<kv::LayoutLoader>(test.resources, registry);
    scene = std::make_unique<kv::Scene>(test.platform);
    scene->setLayoutLoader(loader.get());
    router = std::make_unique<kv::InputRouter>(*scene, test.input);
    kv::LayoutError error;
    if (!loader->loadScreen(*scene, assetDir() + "/layouts/Screen.xml", &error))
        throw std::runtime_error("screen layout: " + error.describe());
    loop = std::make_unique<kv::FrameLoop>(
        kv::FrameLoop::Parts{*scene, test.scheduler, http, *router, test.input, test.system, nullptr, nullptr});
}

HeadlessClient::~HeadlessClient()
{
    // Behaviours go before the services they use.
    loop.reset();
    // The router was built on the scene, so it goes first.
    router.reset();
    scene.reset();
    // The next client of the process starts, like a new process, with no language.
    LanguageManager::Instance().LoadLanguage(LanguageManager::kBuiltIn);
    LanguageManager::Instance().currentLocale.clear();
}

void HeadlessClient::frame() { loop->runFrame(); }

void HeadlessClient::advance(double seconds, double step)
{
    // Repeated subtraction can leave a tiny rounding remainder, which without the tolerance would
    // cost an extra frame. advance(0.25) with step 0.1 runs three frames, of 0.1, 0.1 and 0.05
    // seconds.
    while (seconds > 1e-9) {
        double now = std::min(step, seconds);
        test.clock.advance(now);
        seconds -= now;
        frame();
    }
}

bool HeadlessClient::runUntil(const std::function<bool()>& done, double realSeconds)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
    // A condition that already holds returns true without running a frame.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

void HeadlessClient::click(const std::string& path)
{
    kv::Node* node = find(path);
    // A failed ASSERT returns from click() only, so the calling test goes on.
    ASSERT_NE(node, nullptr) << "no node " << path;
    auto error = router->tap(*node);
    ASSERT_FALSE(error.has_value()) << *error;
}

}  // namespace kvtest
