#include "platform/BehaviourRegistry.h"
#include "shell/GameRegistry.h"

void registerAccountBehaviours(kv::BehaviourRegistry& registry, const ClientConfig& config)
{
}
