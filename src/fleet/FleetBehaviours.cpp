/*
 * Makes the fleet behaviours known to the registry, each under a string key. Every key is spelled
 * exactly like its class, but the compiler does not link the two: renaming a class leaves its key
 * unchanged. The registry is passed in by the caller, and nothing is kept here afterwards.
 */
#include "fleet/FleetBehaviours.h"

#include "fleet/AttackViewController.h"
#include "fleet/DataObject_FleetActivity.h"
#include "fleet/FleetActivity_Parent.h"
#include "fleet/MissionOptions_Cargo.h"
#include "fleet/MissionOptions_CoodsandSpeed.h"
#include "fleet/MissionOptions_ExtraOptions.h"
#include "fleet/MissionOptions_ItemPlanet.h"
#include "fleet/MissionOptions_ItemShip.h"
#include "fleet/MissionOptions_Parent.h"
#include "fleet/MissionOptions_ShipsScreen.h"
#include "fleet/MissionOptions_SpaceTrip.h"
#include "fleet/MissionSenders.h"
#include "fleet/SearchWindow_Parent.h"
#include "fleet/ShipMissionChooserPanel.h"
#include "platform/BehaviourRegistry.h"

// The configuration parameter is unnamed because no registration here reads it. A new fleet
// behaviour needs both its header included above and an add line here, as the template call
// requires the complete type.
void registerFleetBehaviours(kv::BehaviourRegistry& registry, const ClientConfig&)
{
    registry.add<AttackViewController>("AttackViewController");
    registry.add<ShipMissionChooserPanel>("ShipMissionChooserPanel");
    registry.add<MissionSenders>("MissionSenders");
    registry.add<MissionOptions_Parent>("MissionOptions_Parent");
    registry.add<MissionOptions_SpaceTrip>("MissionOptions_SpaceTrip");
    registry.add<MissionOptions_ShipsScreen>("MissionOptions_ShipsScreen");
    registry.add<MissionOptions_ItemShip>("MissionOptions_ItemShip");
    registry.add<MissionOptions_Cargo>("MissionOptions_Cargo");
    registry.add<MissionOptions_CoodsandSpeed>("MissionOptions_CoodsandSpeed");
    registry.add<MissionOptions_ItemPlanet>("MissionOptions_ItemPlanet");
    registry.add<MissionOptions_ExtraOptions>("MissionOptions_ExtraOptions");
    registry.add<FleetActivity_Parent>("FleetActivity_Parent");
    registry.add<DataObject_FleetActivity>("DataObject_FleetActivity");
    registry.add<SearchWindow_Parent>("SearchWindow_Parent");
}
