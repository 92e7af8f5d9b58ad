#include "platform/BehaviourRegistry.h"
#include "shell/ElementResizer.h"
#include "shell/GameManager.h"
#include "shell/GameRegistry.h"
#include "shell/SoundManager.h"

void registerShellBehaviours(kv::BehaviourRegistry& registry, const ClientConfig&)
{
    registry.add<GameManager>("GameManager");
    registry.add<SoundManager>("SoundManager");
    registry.add<ElementResizer>("ElementResizer");
}
