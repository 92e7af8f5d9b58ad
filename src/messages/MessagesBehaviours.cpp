/*
 * Ties each message behaviour's class to the name the registry knows it by; the client
 * configuration plays no part in it.
 */
#include "messages/MessagesBehaviours.h"

#include "messages/Button_LoadBattleReport.h"
#include "messages/MessageView_Parent.h"
#include "messages/MessageWindow.h"
#include "platform/BehaviourRegistry.h"

void registerMessagesBehaviours(kv::BehaviourRegistry& registry, const ClientConfig&)
{
    registry.add<MessageView_Parent>("MessageView_Parent");
    registry.add<MessageWindow>("MessageWindow");
    registry.add<Button_LoadBattleReport>("Button_LoadBattleReport");
}
