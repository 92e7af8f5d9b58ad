#pragma once

#include "api/ClientConfig.h"

namespace kv {
class BehaviourRegistry;
}

// The shell and the stores of player state and settings, the sounds, the background and the
// localized texts.
void registerShellBehaviours(kv::BehaviourRegistry& registry, const ClientConfig& config);
