/*
 * Turns a node and its descendants into JSON by a depth-first walk, handing each child the path
 * built from its parent's. Optional keys appear only where the node has the matching component,
 * and ordered_json prints keys in the order they are inserted, so the order of the statements is
 * the order of the output.
 */
#include "app/NodeDump.h"

#include <cmath>

#include "platform/Node.h"

namespace kvapp {

namespace {

using nlohmann::ordered_json;

// Floats come from layout text and arithmetic; four decimals keep the dump readable and stable,
// and whole values print without a fraction.
ordered_json number(float value)
{
    // For example, 1.23456 is scaled to 12345.6, rounded to 12346 and scaled back to 1.2346.
    double rounded = std::round(static_cast<double>(value) * 10000.0) / 10000.0;
    if (rounded == 0) rounded = 0;  // no "-0"
    // The bound keeps the cast within long long's range. It is also false for NaN and infinity,
    // which stay floating-point and which the JSON library prints as null.
    if (std::abs(rounded) < 1e15 && rounded == std::floor(rounded)) return static_cast<long long>(rounded);
    return rounded;
}

ordered_json color(const kv::Color& c)
{
    return ordered_json::array({number(c.r), number(c.g), number(c.b), number(c.a)});
}

}  // namespace

// The input field is asked first, so a node with both components reports the field's display text.
std::optional<std::string> NodeDump::shownText(const kv::Node& node)
{
    if (node.inputField()) return node.inputField()->displayText();
    if (node.text()) return node.text()->text();
    return std::nullopt;
}

ordered_json NodeDump::toJson(const kv::Node& node) { return toJson(node, node.addressPath()); }

// The path of each node comes from its parent's: a walk costs one pass over each node's children.
ordered_json NodeDump::toJson(const kv::Node& node, const std::string& path)
{
    ordered_json out;
    out["name"] = node.name();
    out["path"] = path;
    out["shown"] = node.shown();
    out["active"] = node.active();
    out["tag"] = node.tag();
    out["groups"] = ordered_json::array();
    for (const auto& group : node.groups()) out["groups"].push_back(group);
    out["pos"] = ordered_json::array({number(node.anchoredPosition().x), number(node.anchoredPosition().y)});
    kv::Vec2 size = node.size();
    out["size"] = ordered_json::array({number(size.x), number(size.y)});
    kv::Vec3 scale = node.scale();
    out["scale"] = ordered_json::array({number(scale.x), number(scale.y), number(scale.z)});
    // An empty text still gets its key, since the test is for a component and not for content.
    if (auto text = shownText(node)) out["text"] = *text;
    if (node.isControl()) out["enabled"] = node.controlEnabled();
    // At most one of the three branches runs, so "value" has one meaning per node, with a slider
    // taking precedence.
    if (const kv::Slider* slider = node.slider()) {
        out["value"] = number(slider->value());
        out["min"] = number(slider->minValue());
        out["max"] = number(slider->maxValue());
    } else if (const kv::Toggle* toggle = node.toggle()) {
        out["value"] = toggle->isOn();
    } else if (const kv::Dropdown* dropdown = node.dropdown()) {
        out["value"] = dropdown->value();
        out["options"] = dropdown->options();
    }
    if (node.image())
        out["color"] = color(node.image()->color());
    else if (node.text())
        out["color"] = color(node.text()->color());
    if (node.image() && !node.image()->sprite().empty()) out["sprite"] = node.image()->sprite();
    ordered_json children = ordered_json::array();
    // Segments are matched to children by index, so children queued for destruction must be
    // skipped inside the loop rather than filtered out beforehand. Under the path "List", the
    // segment "Item[1]" gives "List/Item[1]"; under an empty path it stands alone, without a
    // leading slash.
    std::vector<std::string> segments = node.childSegments();
    for (std::size_t k = 0; k < node.children().size(); ++k) {
        const kv::Node& child = *node.children()[k];
        if (!child.destroyQueued())
            children.push_back(toJson(child, path.empty() ? segments[k] : path + "/" + segments[k]));
    }
    out["children"] = std::move(children);
    return out;
}

std::string NodeDump::toText(const kv::Node& node)
{
    // Replace, not throw, on bad UTF-8: a server text must not end the driver.
    return toJson(node).dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

}  // namespace kvapp
