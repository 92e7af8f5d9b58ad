#include "ui/UIEffect_Spin.h"

#include <cmath>

#include "platform/Node.h"

void UIEffect_Spin::update(double dt)
{
    // Kept within one turn so that the angle never loses precision on a long run.
    double z = std::fmod(node().rotation().z + kDegreesPerSecond * dt, 360.0);
    node().setRotation({0, 0, static_cast<float>(z)});
}
