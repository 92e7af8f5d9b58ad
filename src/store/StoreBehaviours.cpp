/*
 * Adds the behaviours of the store, the recycling panel and the repair panel to the registry, each
 * under a text key that equals its class name. The compiler does not compare the two, so renaming
 * a class leaves its key as it was until that is changed by hand.
 */
#include "store/StoreBehaviours.h"

#include "platform/BehaviourRegistry.h"
#include "store/DataObject_PlanetResource.h"
#include "store/DataObject_RecycleItem.h"
#include "store/DataObject_RepairBatch.h"
#include "store/RecyclePanelController.h"
#include "store/RepairPanelController.h"
#include "store/Storeview_Parent.h"
#include "store/Text_Credits.h"
#include "store/storeWindow.h"

void registerStoreBehaviours(kv::BehaviourRegistry& registry, const ClientConfig&)
{
    registry.add<Storeview_Parent>("Storeview_Parent");
    registry.add<storeWindow>("storeWindow");
    registry.add<DataObject_PlanetResource>("DataObject_PlanetResource");
    registry.add<Text_Credits>("Text_Credits");
    registry.add<RecyclePanelController>("RecyclePanelController");
    registry.add<DataObject_RecycleItem>("DataObject_RecycleItem");
    registry.add<RepairPanelController>("RepairPanelController");
    registry.add<DataObject_RepairBatch>("DataObject_RepairBatch");
}
