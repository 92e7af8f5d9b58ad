#pragma once

#include "platform/Behaviour.h"

// Lets a list take the height its owner computes, leaving its width alone.
class ContainerResizer : public kv::Behaviour {
public:
    void resizeContainer(float height);
};
