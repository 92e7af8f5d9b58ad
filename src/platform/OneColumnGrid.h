#pragma once

#include "platform/Component.h"
#include "platform/Geometry.h"

namespace kv {

// Lays the node's shown children out in one column from the top, each `cellSize` big (a width of
// 0 takes the node's width; a height of 0 keeps each child's own height), `spacing` apart; with `fitHeight` the node's
// height grows to hold them. Layout runs before drawing, and whenever a test or a list that needs its size at once
// asks.
class OneColumnGrid : public Component {
public:
    using Component::Component;

    Vec2 cellSize{0, 100};
    float spacing = 0;
    float paddingTop = 0;
    bool fitHeight = true;

    void layout();

private:
    friend class Node;
    OneColumnGrid(const OneColumnGrid&) = default;
};

}  // namespace kv
