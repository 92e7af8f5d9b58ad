#pragma once

#include "api/ClientConfig.h"
#include "api/GameLink.h"

namespace kv {
class BehaviourRegistry;
}

// The request layer's behaviour: NetworkManager, on the configuration's addresses, asking `game`
// for what it needs from the game. Both outlive every screen built from the registry.
void registerApiBehaviours(kv::BehaviourRegistry& registry, const ClientConfig& config, GameLink& game);
