#pragma once

#include <stdexcept>
#include <string>

#include "platform/FrameLoop.h"
#include "platform/Node.h"
#include "platform/Scene.h"
#include "shell/GameManager.h"
#include "shell/PlayerManager.h"
#include "support/HeadlessClient.h"
#include "support/NullHttpClient.h"

namespace kvbench {

// The whole client on a manual clock, logged in, with one planet (id 12, at 2:14:4) chosen. Its
// requests go nowhere and never answer: the benchmarks hand the views their replies themselves.
struct BenchClient {
    kvtest::NullHttpClient http;
    kvtest::HeadlessClient headless{http, "http://127.0.0.1:9"};
    kv::Scene& scene = *headless.scene;
    kv::FrameLoop& loop = *headless.loop;
    GameManager* shell = nullptr;

    BenchClient()
    {
        loop.runFrame();
        shell = GameManager::instance;
        if (!shell || !PlayerManager::instance) throw std::runtime_error("no shell");
        PlayerManager::instance->SessionToken = "bench";
        PlayerManager::instance->raceId = "1";
        PlayerManager::instance->planets.resize(1);
        Planet& planet = PlayerManager::instance->planets[0];
        planet.id = "12";
        planet.name = "Home";
        planet.coordinates[0] = 2;
        planet.coordinates[1] = 14;
        planet.coordinates[2] = 4;
        shell->chosenPlanetID = 0;
        for (auto& child : scene.root().children())
            if (child->name() != "background") child->setActive(false);
    }
    // Shows one view (its controller starts) and runs a frame.
    kv::Node& show(const char* view)
    {
        kv::Node* node = scene.find(view);
        if (!node) throw std::runtime_error(std::string("no ") + view);
        node->setActive(true);
        loop.runFrame();
        return *node;
    }
};

}  // namespace kvbench
