/*
 * Passes the same registry and configuration to the registration function of each subsystem in
 * turn and keeps nothing itself.
 */
#include "shell/GameRegistry.h"

void registerGameBehaviours(kv::BehaviourRegistry& registry, const ClientConfig& config)
{
    registerApiBehaviours(registry, config);
    registerShellBehaviours(registry, config);
    registerUiBehaviours(registry, config);
    registerLoginBehaviours(registry, config);
    registerAccountBehaviours(registry, config);
    registerFleetBehaviours(registry, config);
}
