#pragma once

#include <memory>
#include <string>

#include "api/ClientConfig.h"
#include "platform/BehaviourRegistry.h"
#include "platform/FrameLoop.h"
#include "platform/InputRouter.h"
#include "platform/LayoutLoader.h"
#include "platform/Scene.h"
#include "support/TestPlatform.h"

namespace kvtest {

// The real client without a window: the screen layout from the source tree's assets with every
// game behaviour, on a manual clock, with the HTTP client the test gives (a real CurlHttpClient
// against a ScriptedHttpServer, usually). Time moves only through advance().
class HeadlessClient {
public:
    // `serverUrl` replaces "{demo}" in the shipped demo configuration. A `dataDir` of an earlier
    // client (its test.dataDir) starts this one on the same stored preferences and credentials.
    HeadlessClient(kv::HttpClient& http, const std::string& serverUrl, const std::string& dataDir = "");
    ~HeadlessClient();

    // Runs one frame.
    void frame();
    // Moves the clock in steps of `step` seconds, running a frame after each.
    void advance(double seconds, double step = 0.1);
    // Runs frames (with the clock standing still) until `done` is true or `realSeconds` pass;
    // for replies from a real loopback server. The limit only matters when something is wrong, so it
    // is generous for slow machines and sanitizer builds. Returns `done()`.
    bool runUntil(const std::function<bool()>& done, double realSeconds = 20);

    kv::Node* find(const std::string& path) const { return scene->find(path); }
    // Taps the node like the automation driver's click; fails the test when that is refused.
    void click(const std::string& path);

    TestPlatform test;
    ClientConfig config;
    kv::BehaviourRegistry registry;
    std::unique_ptr<kv::LayoutLoader> loader;
    std::unique_ptr<kv::Scene> scene;
    std::unique_ptr<kv::InputRouter> router;
    std::unique_ptr<kv::FrameLoop> loop;
};

}  // namespace kvtest
