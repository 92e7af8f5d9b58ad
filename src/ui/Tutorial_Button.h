#pragma once

#include <string>

#include "platform/Behaviour.h"

namespace kv {
class Text;
}

// The chat entry: a player's name and a message, in its text elements `UserNameText` and
// `MsgText` below this node. The entry is as tall as its message: a long one wraps and makes the
// entry taller (never shorter than the layout made it), so a list that keeps each entry's own
// height never lets two overlap.
class Tutorial_Button : public kv::Behaviour {
public:
    void onCreate() override;

    kv::Text* UserNameText = nullptr;
    kv::Text* MsgText = nullptr;
    void SetName(const std::string& name, const std::string& msg);

private:
    float m_entryHeight = 0;
    float m_messageHeight = 0;
};
