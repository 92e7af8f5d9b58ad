#pragma once

#include <string>
#include <vector>

namespace kv {
class Node;
}

namespace kvtest {

// Every pair of shown, enabled controls (buttons, input fields, sliders, dropdowns) under `root`
// whose visible areas overlap, as "path <-> path": a tap there reaches only one of them. A control
// inside another (a button's own field) is no pair; what a scroll view hides does not count.
std::vector<std::string> overlappingControls(const kv::Node& root);

}  // namespace kvtest
