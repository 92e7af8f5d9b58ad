#include <memory>

#include "account/MenuController.h"
#include "account/News.h"
#include "account/RaceRechoosePanel.h"
#include "account/RegisterView_Parent.h"
#include "account/StartingPopup_Parent.h"
#include "account/UniverseSelector.h"
#include "platform/BehaviourRegistry.h"
#include "shell/GameRegistry.h"

// Registration and race choice, the start-up popup, the universe selector, the main menu and news.
void registerAccountBehaviours(kv::BehaviourRegistry& registry, const ClientConfig& config)
{
    registry.add<RegisterView_Parent>("RegisterView_Parent");
    registry.add<RaceRechoosePanel>("RaceRechoosePanel");
    registry.add<StartingPopup_Parent>("StartingPopup_Parent");
    registry.add("UniverseSelector", [&config] { return std::make_unique<UniverseSelector>(config.universes); });
    registry.add<MenuController>("MenuController");
    registry.add<News>("News");
}
