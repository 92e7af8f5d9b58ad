#pragma once

#include "api/ClientConfig.h"

namespace kv {
class BehaviourRegistry;
}

// The action view with its rows (items and commander ships) and the quantity chooser.
void registerEconomyBehaviours(kv::BehaviourRegistry& registry, const ClientConfig& config);
