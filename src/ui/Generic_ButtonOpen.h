#pragma once

#include "platform/Behaviour.h"

namespace kv {
class Node;
}

// Shows the view object `objectToOpen` (layout parameter: its unique name on the screen). On a
// button, a tap calls openWindow().
class Generic_ButtonOpen : public kv::Behaviour {
public:
    void onCreate() override;

    kv::Node* objectToOpen = nullptr;
    void openWindow();
};
