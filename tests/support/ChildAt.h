#pragma once

#include <string>

#include "platform/Geometry.h"
#include "platform/Node.h"

namespace kvtest {

// A new child of `parent` covering the canvas rect `r`, measured from the parent's lower-left
// corner (anchored and pivoted there, so the numbers read as drawn).
inline kv::Node& childAt(kv::Node& parent, const std::string& name, kv::Rect r)
{
    kv::Node& node = parent.createChild(name);
    node.setAnchors({0, 0}, {0, 0});
    node.setPivot({0, 0});
    node.setAnchoredPosition({r.x, r.y});
    node.setSizeDelta({r.w, r.h});
    return node;
}

}  // namespace kvtest
