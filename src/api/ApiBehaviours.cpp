#include <memory>

#include "api/NetworkManager.h"
#include "platform/BehaviourRegistry.h"
#include "shell/GameRegistry.h"
#include "shell/LocalDataManager.h"
#include "shell/PlayerManager.h"

// The request layer and the two stores of player state it fills (registered here because the
// request layer owns them).
void registerApiBehaviours(kv::BehaviourRegistry& registry, const ClientConfig& config)
{
    registry.add("NetworkManager", [&config] { return std::make_unique<NetworkManager>(config); });
    registry.add<PlayerManager>("PlayerManager");
    registry.add<LocalDataManager>("LocalDataManager");
}
