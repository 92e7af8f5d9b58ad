/*
 * Ties a name string to each UI behaviour class in the registry that the caller passes in. Each
 * string is spelled like its class, but it is separate text that the compiler cannot compare, so
 * renaming a class leaves the registered name as it was. A new behaviour needs both its header
 * among the includes and its own add line.
 */
#include "ui/UiBehaviours.h"

#include "platform/BehaviourRegistry.h"
#include "ui/ContainerResizer.h"
#include "ui/CreatePlanet.h"
#include "ui/DynamicListSize.h"
#include "ui/DynamicViewController.h"
#include "ui/GameViewController.h"
#include "ui/Generic_ButtonClose.h"
#include "ui/Generic_ButtonOpen.h"
#include "ui/Generic_TextChange.h"
#include "ui/PlanetViewController.h"
#include "ui/Testing.h"
#include "ui/Tutorial_Button.h"
#include "ui/UIEffect_Spin.h"

void registerUiBehaviours(kv::BehaviourRegistry& registry, const ClientConfig&)
{
    registry.add<DynamicViewController>("DynamicViewController");
    registry.add<DynamicListSize>("DynamicListSize");
    registry.add<ContainerResizer>("ContainerResizer");
    registry.add<Generic_ButtonClose>("Generic_ButtonClose");
    registry.add<Generic_ButtonOpen>("Generic_ButtonOpen");
    registry.add<Generic_TextChange>("Generic_TextChange");
    registry.add<UIEffect_Spin>("UIEffect_Spin");
    registry.add<Tutorial_Button>("Tutorial_Button");
    registry.add<Testing>("Testing");
    registry.add<GameViewController>("GameViewController");
    registry.add<PlanetViewController>("PlanetViewController");
    registry.add<CreatePlanet>("CreatePlanet");
}
