#pragma once

#include "api/ClientConfig.h"

namespace kv {
class BehaviourRegistry;
}

// Registers every game behaviour a layout may name, by its class name: each subsystem registers
// its own, and the request layer gets the shell as its link to the game. The configuration
// reaches the behaviours that need addresses and must outlive the screens built.
void registerGameBehaviours(kv::BehaviourRegistry& registry, const ClientConfig& config);
