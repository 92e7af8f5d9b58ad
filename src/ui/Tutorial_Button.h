#pragma once

#include <string>

#include "platform/Behaviour.h"

namespace kv {
class Node;
}

// The chat entry: a player's name and a message, in its text elements `UserNameText` and
// `MsgText` (layout parameters: their paths below this node).
class Tutorial_Button : public kv::Behaviour {
public:
    void onCreate() override;

    kv::Node* UserNameText = nullptr;
    kv::Node* MsgText = nullptr;
    void SetName(const std::string& name, const std::string& msg);
};
