#pragma once

#include "api/ClientConfig.h"

namespace kv {
class BehaviourRegistry;
}

// The chat manager, the chat window and the games service's screens.
void registerChatBehaviours(kv::BehaviourRegistry& registry, const ClientConfig& config);
