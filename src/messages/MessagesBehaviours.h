#pragma once

#include "api/ClientConfig.h"

namespace kv {
class BehaviourRegistry;
}

// The messages: the icon with its unread indicator, the window and the report buttons.
void registerMessagesBehaviours(kv::BehaviourRegistry& registry, const ClientConfig& config);
