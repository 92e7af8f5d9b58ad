#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace kv {
class Node;
}

namespace kvapp {

// The automation driver's picture of a subtree: one JSON object per node with the keys name, path
// (with "Name[k]" where siblings share a name, so that it can be clicked as it stands), shown,
// active, tag, groups, pos, size, scale, text (of a text or input component; a password field's
// as dots), enabled (controls only), value (slider: number, toggle: true/false, dropdown: option
// index), min and max (slider), options (dropdown), color (of its image, else its text), sprite
// (if its image has one) and children, in that order.
class NodeDump {
public:
    // The text the dump shows for a node; none without a text or input component.
    static std::optional<std::string> shownText(const kv::Node& node);
    static nlohmann::ordered_json toJson(const kv::Node& node);
    // One line of compact JSON.
    static std::string toText(const kv::Node& node);

private:
    static nlohmann::ordered_json toJson(const kv::Node& node, const std::string& path);
};

}  // namespace kvapp
