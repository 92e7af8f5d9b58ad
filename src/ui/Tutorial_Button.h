#pragma once

#include <string>

#include "platform/Behaviour.h"

namespace kv {
class Text;
}

// The chat entry: a player's name and a message, in its text elements `UserNameText` and
// `MsgText` below this node.
class Tutorial_Button : public kv::Behaviour {
public:
    void onCreate() override;

    kv::Text* UserNameText = nullptr;
    kv::Text* MsgText = nullptr;
    void SetName(const std::string& name, const std::string& msg);
};
