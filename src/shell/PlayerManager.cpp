#include "shell/PlayerManager.h"

#include <spdlog/spdlog.h>

#include "platform/Node.h"
#include "platform/Scene.h"

PlayerManager::PlayerManager() = default;

void PlayerManager::onCreate()
{
    if (!claimFirstInstance(this)) {
        spdlog::warn("A second PlayerManager on '{}' removes itself", node().path());
        scene().destroy(&node());
    }
}

void PlayerManager::onDestroy() { releaseInstance(); }

std::string PlayerManager::race() { return instance ? instance->raceId : std::string(); }
