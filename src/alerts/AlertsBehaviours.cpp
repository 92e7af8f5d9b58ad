/*
 * Adds the controller and the switches to the registry; neither takes anything from the
 * configuration.
 */
#include "alerts/AlertsBehaviours.h"

#include "alerts/AlertSettings.h"
#include "alerts/AlertsController.h"

void registerAlertsBehaviours(kv::BehaviourRegistry& registry, const ClientConfig&)
{
    registry.add<AlertsController>("AlertsController");
    registry.add<AlertSettings>("AlertSettings");
}
