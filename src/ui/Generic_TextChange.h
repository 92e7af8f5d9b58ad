#pragma once

#include <string>

#include "platform/Behaviour.h"

namespace kv {
class Text;
}

// Puts a text into its text element `textObject` below this node. The info box carries one:
// views show their help texts through it.
class Generic_TextChange : public kv::Behaviour {
public:
    void onCreate() override;

    kv::Text* textObject = nullptr;
    void changeText(const std::string& t);
};
