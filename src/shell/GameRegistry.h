#pragma once

#include "api/ClientConfig.h"

namespace kv {
class BehaviourRegistry;
}

// Registers every game behaviour a layout may name, by its class name. Each subsystem registers
// its own; the configuration reaches the ones that need addresses.
void registerGameBehaviours(kv::BehaviourRegistry& registry, const ClientConfig& config);

void registerApiBehaviours(kv::BehaviourRegistry& registry, const ClientConfig& config);
void registerShellBehaviours(kv::BehaviourRegistry& registry, const ClientConfig& config);
void registerUiBehaviours(kv::BehaviourRegistry& registry, const ClientConfig& config);
void registerLoginBehaviours(kv::BehaviourRegistry& registry, const ClientConfig& config);
void registerAccountBehaviours(kv::BehaviourRegistry& registry, const ClientConfig& config);
void registerFleetBehaviours(kv::BehaviourRegistry& registry, const ClientConfig& config);
