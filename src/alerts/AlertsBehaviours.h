#pragma once

#include "api/ClientConfig.h"
#include "platform/BehaviourRegistry.h"

// Registers the alerts' behaviours by their class names.
void registerAlertsBehaviours(kv::BehaviourRegistry& registry, const ClientConfig& config);
