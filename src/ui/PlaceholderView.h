#pragma once

#include "platform/Behaviour.h"

// A view whose screens come in a later version: it says so and offers the way back. Its button
// (parameter `button`, a node name below the view) returns to the view named by the parameter
// `back` (a top-level view), or, without one, just closes the view it sits on.
class PlaceholderView : public kv::Behaviour {
public:
    void onCreate() override;
    void goBack();

private:
    kv::Node* m_back = nullptr;
};
