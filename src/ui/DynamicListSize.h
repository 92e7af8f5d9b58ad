#pragma once

#include "platform/Behaviour.h"

// Gives every child of a vertical list the same height and the list the height of all of them,
// each time the list is shown. Layout parameter: `childrenHeight`.
class DynamicListSize : public kv::Behaviour {
public:
    void onCreate() override;
    void onShow() override;

    int childrenHeight = 0;
};
