#pragma once

#include "api/ClientConfig.h"

namespace kv {
class BehaviourRegistry;
class XmppGamesService;
struct XmppSettings;
}  // namespace kv

// Registers every game behaviour a layout may name, by its class name: each subsystem registers
// its own, and the request layer gets the shell as its link to the game. The configuration
// reaches the behaviours that need addresses and must outlive the screens built.
void registerGameBehaviours(kv::BehaviourRegistry& registry, const ClientConfig& config);

// The chat server of the configuration as the games service takes it; incomplete without one.
kv::XmppSettings chatSettings(const ClientConfig& config);
// The games service signs in the logged-in player of the universe and world being played, and
// draws its screens in the chat window.
void wireGamesService(kv::XmppGamesService& games);
