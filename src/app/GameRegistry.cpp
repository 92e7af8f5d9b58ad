#include "app/GameRegistry.h"

#include "account/AccountBehaviours.h"
#include "api/ApiBehaviours.h"
#include "fleet/FleetBehaviours.h"
#include "shell/ShellBehaviours.h"
#include "shell/ShellGameLink.h"
#include "ui/UiBehaviours.h"

void registerGameBehaviours(kv::BehaviourRegistry& registry, const ClientConfig& config)
{
    // Stateless: it reaches the shell through the instances of the screen that is running.
    static ShellGameLink link;
    registerApiBehaviours(registry, config, link);
    registerShellBehaviours(registry, config);
    registerUiBehaviours(registry, config);
    registerAccountBehaviours(registry, config);
    registerFleetBehaviours(registry, config);
}
