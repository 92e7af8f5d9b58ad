/*
 * Adds the factory that builds a NetworkManager; it holds `config` and `game` by reference and
 * copies neither.
 */
#include "api/ApiBehaviours.h"

#include <memory>

#include "api/NetworkManager.h"
#include "platform/BehaviourRegistry.h"

void registerApiBehaviours(kv::BehaviourRegistry& registry, const ClientConfig& config, GameLink& game)
{
    registry.add("NetworkManager", [&config, &game] { return std::make_unique<NetworkManager>(config, game); });
}
