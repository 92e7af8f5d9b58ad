#include "account/StartingPopup_Parent.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "platform/Node.h"
#include "shell/LocalDataManager.h"
#include "shell/SoundManager.h"

void StartingPopup_Parent::onCreate()
{
    wire("closeWelcome", [this] { closeWindow(); });
}

void StartingPopup_Parent::onStart()
{
    auto* store = LocalDataManager::instance;
    if (!store) {
        spdlog::error("No LocalDataManager: the start-up popup stays closed");
        return;
    }
    // An absent key reads as 0, which is what the first start stores before counting itself.
    long long starts = store->LoadInt(kCounterKey) + 1;
    store->SaveInt(kCounterKey, starts);
    showPopup = starts <= kShownStarts;
    // Not just left at its starting scale: hidden, it draws nothing and takes no taps.
    if (!showPopup) node().setActive(false);
}

void StartingPopup_Parent::update(double dt)
{
    if (!showPopup) return;
    kv::Vec3 scale = node().scale();
    if (scale.x >= 1 && scale.y == 1 && scale.z == 1) return;
    float x = std::min(1.0f, scale.x + kGrowthPerSecond * static_cast<float>(dt));
    node().setScale({x, 1, 1});
}

void StartingPopup_Parent::closeWindow()
{
    if (SoundManager::instance) SoundManager::instance->beep();
    node().setActive(false);
}
