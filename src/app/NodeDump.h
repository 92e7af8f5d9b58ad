#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace kv {
class Node;
}

namespace kvapp {

// The automation driver's picture of a subtree: one JSON object per node with the keys name, path,
// shown, active, tag, groups, pos, size, scale, text (text or input component: an input's real
// text, never its dots), enabled (controls only), color (of its image, else its text), sprite (if
// its image has one) and children, in that order.
class NodeDump {
public:
    static nlohmann::ordered_json toJson(const kv::Node& node);
    // One line of compact JSON.
    static std::string toText(const kv::Node& node);
};

}  // namespace kvapp
