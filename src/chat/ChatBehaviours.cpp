/*
 * Registers the chat's behaviours under the names they are created by.
 */
#include "chat/ChatBehaviours.h"

#include <memory>

#include "chat/ChatManager.h"
#include "chat/ChatScreens.h"
#include "chat/ChatView_Parent.h"
#include "platform/BehaviourRegistry.h"

void registerChatBehaviours(kv::BehaviourRegistry& registry, const ClientConfig& config)
{
    bool available = config.chat.has_value();
    // This constructor takes an argument, hence the factory; it copies the flag, so config need
    // not outlive the call.
    registry.add("ChatManager", [available] { return std::make_unique<ChatManager>(available); });
    registry.add<ChatView_Parent>("ChatView_Parent");
    registry.add<ChatScreens>("ChatScreens");
}
