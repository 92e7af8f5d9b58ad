/*
 * Registers the account screens' behaviours under the names they are looked up by. Types that need
 * nothing from the configuration are registered by type alone; the other two get a factory that
 * passes it in.
 */
#include "account/AccountBehaviours.h"

#include <memory>

#include "account/DemoHint.h"
#include "account/LoginViewController.h"
#include "account/MenuController.h"
#include "account/News.h"
#include "account/RaceRechoosePanel.h"
#include "account/RegisterView_Parent.h"
#include "account/StartingPopup_Parent.h"
#include "account/UniverseSelector.h"
#include "platform/BehaviourRegistry.h"

void registerAccountBehaviours(kv::BehaviourRegistry& registry, const ClientConfig& config)
{
    registry.add<LoginViewController>("LoginViewController");
    // The factories capture `config` by reference, and DemoHint keeps that reference, so the
    // configuration must outlive both.
    registry.add("DemoHint", [&config] { return std::make_unique<DemoHint>(config); });
    registry.add<RegisterView_Parent>("RegisterView_Parent");
    registry.add<RaceRechoosePanel>("RaceRechoosePanel");
    registry.add<StartingPopup_Parent>("StartingPopup_Parent");
    registry.add("UniverseSelector", [&config] { return std::make_unique<UniverseSelector>(config.universes); });
    registry.add<MenuController>("MenuController");
    registry.add<News>("News");
}
