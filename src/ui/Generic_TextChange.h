#pragma once

#include <string>

#include "platform/Behaviour.h"

namespace kv {
class Node;
}

// Puts a text into its text element `textObject` (layout parameter: its path below this node).
// The info box carries one: views show their help texts through it.
class Generic_TextChange : public kv::Behaviour {
public:
    void onCreate() override;

    kv::Node* textObject = nullptr;
    void changeText(const std::string& t);
};
