#include "shell/PlayerManager.h"

#include <spdlog/spdlog.h>

#include "platform/Node.h"
#include "platform/Scene.h"

PlayerManager* PlayerManager::instance = nullptr;

PlayerManager::PlayerManager() = default;

PlayerManager::~PlayerManager()
{
    if (instance == this) instance = nullptr;
}

void PlayerManager::onCreate()
{
    if (instance && instance != this) {
        spdlog::warn("A second PlayerManager on '{}' removes itself", node().path());
        scene().destroy(&node());
        return;
    }
    instance = this;
}

void PlayerManager::onDestroy()
{
    if (instance == this) instance = nullptr;
}
