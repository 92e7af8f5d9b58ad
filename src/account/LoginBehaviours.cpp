/*
 * Registers the login view controller and the localised text, each under its own class name as the
 * key.
 */
#include "account/LoginViewController.h"
#include "platform/BehaviourRegistry.h"
#include "shell/GameRegistry.h"
#include "shell/LocalizedText.h"

void registerLoginBehaviours(kv::BehaviourRegistry& registry, const ClientConfig&)
{
    registry.add<LoginViewController>("LoginViewController");
    registry.add<LocalizedText>("LocalizedText");
}
