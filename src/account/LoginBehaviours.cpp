#include "platform/BehaviourRegistry.h"
#include "shell/GameRegistry.h"

void registerLoginBehaviours(kv::BehaviourRegistry& registry, const ClientConfig& config)
{
}
