/*
 * Declares the fleet registration function, with forward declarations sparing includes.
 */
#pragma once

namespace kv {
class BehaviourRegistry;
}
struct ClientConfig;

void registerFleetBehaviours(kv::BehaviourRegistry& registry, const ClientConfig& config);
