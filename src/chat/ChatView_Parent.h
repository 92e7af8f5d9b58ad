#pragma once

#include "platform/Behaviour.h"

// The chat window (`GameManager.chatView`). The game view's chat icon opens it; its close button
// `closeChat` hides it. What happens inside belongs to ChatManager and ChatScreens.
class ChatView_Parent : public kv::Behaviour {
public:
    void onCreate() override;
    void closeChat();
};
