#include "support/ControlOverlaps.h"

#include <set>

#include "platform/Button.h"
#include "platform/Geometry.h"
#include "platform/Image.h"
#include "platform/Node.h"
#include "platform/Text.h"

namespace kvtest {

namespace {

bool hidden(const kv::Node& node)
{
    return !node.active() || node.destroyQueued() || node.scale().x == 0 || node.scale().y == 0;
}

bool takesTaps(const kv::Node& node)
{
    if (node.isControl()) return true;
    if (node.image() && node.image()->raycastTarget()) return true;
    return node.text() && node.text()->raycastTarget();
}

// What a tap at `p` reaches, as the input router finds it, with `skip` and all below it taken away.
const kv::Node* hit(const kv::Node& node, kv::Vec2 p, const kv::Node* skip)
{
    if (hidden(node) || &node == skip) return nullptr;
    bool inside = node.screenRect().contains(p);
    if (!node.scrollView() || inside) {
        const auto& children = node.children();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            if (const kv::Node* found = hit(**it, p, skip)) return found;
    }
    return inside && takesTaps(node) ? &node : nullptr;
}

const kv::Node* controlOf(const kv::Node* node)
{
    for (const kv::Node* n = node; n; n = n->parent())
        if (n->isControl()) return n;
    return nullptr;
}

bool enabled(const kv::Node& node) { return !node.button() || node.button()->interactable(); }

bool within(const kv::Node* node, const kv::Node* ancestor)
{
    for (const kv::Node* n = node; n; n = n->parent())
        if (n == ancestor) return true;
    return false;
}

void collect(const kv::Node& node, std::vector<const kv::Node*>& found)
{
    if (hidden(node)) return;
    if (node.isControl() && enabled(node)) found.push_back(&node);
    for (const auto& child : node.children()) collect(*child, found);
}

}  // namespace

// For each control, the points of a grid over it that a tap gives to it; were it not there, would
// a tap there reach another shown, enabled control? Then the two overlap where a player can tap.
std::vector<std::string> overlappingControls(const kv::Node& root)
{
    std::vector<const kv::Node*> controls;
    collect(root, controls);
    std::set<std::pair<const kv::Node*, const kv::Node*>> seen;
    std::vector<std::string> pairs;
    constexpr int kSteps = 6;
    for (const kv::Node* control : controls) {
        kv::Rect area = control->screenRect();
        for (int i = 0; i < kSteps; ++i)
            for (int j = 0; j < kSteps; ++j) {
                kv::Vec2 p{area.x + area.w * (i + 0.5f) / kSteps, area.y + area.h * (j + 0.5f) / kSteps};
                if (controlOf(hit(root, p, nullptr)) != control) continue;
                const kv::Node* under = controlOf(hit(root, p, control));
                if (!under || within(under, control) || within(control, under) || !enabled(*under)) continue;
                if (seen.insert({under, control}).second) pairs.push_back(under->path() + " <-> " + control->path());
            }
    }
    return pairs;
}

}  // namespace kvtest
