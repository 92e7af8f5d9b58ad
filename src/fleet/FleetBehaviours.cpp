#include "platform/BehaviourRegistry.h"
#include "shell/GameRegistry.h"

void registerFleetBehaviours(kv::BehaviourRegistry& registry, const ClientConfig& config) {}
