#pragma once

#include "api/ClientConfig.h"

namespace kv {
class BehaviourRegistry;
}

// The message dialog, the game and planet views with their rows, and the small widgets.
void registerUiBehaviours(kv::BehaviourRegistry& registry, const ClientConfig& config);
