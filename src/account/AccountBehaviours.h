#pragma once

#include "api/ClientConfig.h"

namespace kv {
class BehaviourRegistry;
}

// The login view, registration and race choice, the start-up popup, the universe selector, the
// main menu and news.
void registerAccountBehaviours(kv::BehaviourRegistry& registry, const ClientConfig& config);
