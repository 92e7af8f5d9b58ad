/*
 * Registers the economy behaviour classes with the registry, each under a string equal to its
 * class name; none of the entries depends on the client configuration.
 */
#include "economy/EconomyBehaviours.h"

#include "economy/ActionViewController.h"
#include "economy/ChooseNumber_Parent.h"
#include "economy/CreateActionElement.h"
#include "economy/CreateComShipElement.h"
#include "platform/BehaviourRegistry.h"

void registerEconomyBehaviours(kv::BehaviourRegistry& registry, const ClientConfig&)
{
    registry.add<ActionViewController>("ActionViewController");
    registry.add<CreateActionElement>("CreateActionElement");
    registry.add<CreateComShipElement>("CreateComShipElement");
    registry.add<ChooseNumber_Parent>("ChooseNumber_Parent");
}
