#pragma once

#include "api/ClientConfig.h"

namespace kv {
class BehaviourRegistry;
}

// The store with its planet chooser and credits label, the recycling panel and the repair panel.
void registerStoreBehaviours(kv::BehaviourRegistry& registry, const ClientConfig& config);
