/*
 * Registers six shell behaviours, each under its own class name, as the platform's registry
 * expects. The configuration parameter stays unnamed because no registration here depends on it.
 */
#include "shell/ShellBehaviours.h"

#include "platform/BehaviourRegistry.h"
#include "shell/ElementResizer.h"
#include "shell/GameManager.h"
#include "shell/LocalDataManager.h"
#include "shell/LocalizedText.h"
#include "shell/PlayerManager.h"
#include "shell/SoundManager.h"

void registerShellBehaviours(kv::BehaviourRegistry& registry, const ClientConfig&)
{
    registry.add<GameManager>("GameManager");
    registry.add<PlayerManager>("PlayerManager");
    registry.add<LocalDataManager>("LocalDataManager");
    registry.add<SoundManager>("SoundManager");
    registry.add<ElementResizer>("ElementResizer");
    registry.add<LocalizedText>("LocalizedText");
}
