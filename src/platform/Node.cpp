/*
 * Keeps a tree of owned nodes and works out from it what is shown, which node a path names and
 * where a node lies on the canvas. Visibility and placement are not stored: they are found on
 * request by walking the parents, so a change high in the tree needs no update below it. Changes
 * to the picture go through `changed`, which passes them to the scene; additions, moves and active
 * flags are reported to the scene as well. A tree without a scene makes the same changes silently,
 * which is how a cloned template is put together.
 */
#include "platform/Node.h"

#include <algorithm>
#include <unordered_map>

#include <spdlog/spdlog.h>

#include "platform/Behaviour.h"
#include "platform/Scene.h"

namespace kv {

Node::Node(std::string name) : m_name(std::move(name)) {}

Node::~Node()
{
    // Holders of the cell may outlive the node, so the cell is emptied here and not freed.
    if (m_lifeCell) *m_lifeCell = nullptr;
}

bool Node::alive() const
{
    // The flag is looked for on the parents too, so a node below a queued one is not alive even
    // though its own flag is unset.
    for (const Node* n = this; n; n = n->m_parent)
        if (n->m_destroyQueued) return false;
    return true;
}

std::shared_ptr<Node* const> Node::lifeCell() const
{
    // Made on the first request, so a node nobody refers to costs no allocation; later callers
    // share the same cell.
    if (!m_lifeCell) m_lifeCell = std::make_shared<Node*>(const_cast<Node*>(this));
    return m_lifeCell;
}

void Node::setName(std::string name) { m_name = std::move(name); }

void Node::changed() const
{
    if (m_scene) m_scene->nodeChanged(*this);
}

bool Node::shown() const
{
    if (!m_scene) return false;
    // A node queued for destruction counts as hidden at once, though it stays among its parent's
    // children until it is freed.
    for (const Node* n = this; n; n = n->m_parent)
        if (!n->m_active || n->m_destroyQueued) return false;
    return true;
}

void Node::setOverlay(bool on)
{
    if (m_overlay == on) return;
    m_overlay = on;
    changed();
}

void Node::setActive(bool active)
{
    if (m_active == active) return;
    // Read before the flag changes, because `shown` depends on it and the scene needs the earlier
    // state.
    bool wasShown = shown();
    m_active = active;
    changed();
    if (m_scene) m_scene->activeChanged(*this, wasShown);
}

Node* Node::child(std::size_t index) const { return index < m_children.size() ? m_children[index].get() : nullptr; }

std::size_t Node::siblingIndex() const
{
    // A node without a parent gives 0, the same as a first child.
    if (!m_parent) return 0;
    auto& siblings = m_parent->m_children;
    for (std::size_t i = 0; i < siblings.size(); i++)
        if (siblings[i].get() == this) return i;
    return 0;
}

Node& Node::createChild(std::string name)
{
    auto node = std::make_unique<Node>(std::move(name));
    // A rect starts at 100 x 100, which a child made in code must not inherit.
    node->m_rect.sizeDelta = {0, 0};
    return addChild(std::move(node));
}

Node& Node::addChild(std::unique_ptr<Node> node)
{
    // The reference stays good after the move, since only the pointer changes hands. The parent
    // link is set before `nodeAdded`, so the scene finds the node already in place.
    Node& added = *node;
    added.m_parent = this;
    m_children.push_back(std::move(node));
    changed();
    if (m_scene) m_scene->nodeAdded(added);
    return added;
}

template <typename T>
void Node::copyComponent(const std::unique_ptr<T>& from, std::unique_ptr<T>& to, Node& owner)
{
    if (!from) return;
    to.reset(new T(*from));
    // The copied component still points at the node it was copied from; without this it would act
    // on the template.
    to->m_node = &owner;
}

std::unique_ptr<Node> Node::clone() const
{
    auto copy = std::make_unique<Node>(m_name);
    copy->m_tag = m_tag;
    copy->m_groups = m_groups;
    copy->m_active = m_active;
    copy->m_overlay = m_overlay;
    copy->m_rect = m_rect;
    copyComponent(m_text, copy->m_text, *copy);
    copyComponent(m_image, copy->m_image, *copy);
    copyComponent(m_button, copy->m_button, *copy);
    copyComponent(m_input, copy->m_input, *copy);
    // Focus is copied along with the field's settings, so it has to be taken off again.
    if (copy->m_input) copy->m_input->setFocused(false);
    copyComponent(m_toggle, copy->m_toggle, *copy);
    copyComponent(m_dropdown, copy->m_dropdown, *copy);
    copyComponent(m_slider, copy->m_slider, *copy);
    copyComponent(m_scroll, copy->m_scroll, *copy);
    copyComponent(m_grid, copy->m_grid, *copy);
    copy->m_behaviours.reserve(m_behaviours.size());
    for (const auto& behaviour : m_behaviours) {
        // A behaviour that yields no fresh copy is logged and left out; the rest of the subtree is
        // still cloned.
        std::unique_ptr<Behaviour> fresh = behaviour->freshCopy();
        if (!fresh) {
            spdlog::error("Clone of '{}': {} was not made by a registry and stays behind", m_name,
                          behaviour->typeName());
            continue;
        }
        fresh->m_node = copy.get();
        copy->m_behaviours.push_back(std::move(fresh));
    }
    copy->m_children.reserve(m_children.size());
    for (const auto& child : m_children) {
        if (child->m_destroyQueued) continue;
        std::unique_ptr<Node> childCopy = child->clone();
        // Linked directly and not through `addChild`, since the copy has no scene to tell.
        childCopy->m_parent = copy.get();
        copy->m_children.push_back(std::move(childCopy));
    }
    return copy;
}

void Node::setParent(Node& newParent, bool keepScreenPlace)
{
    // A node cannot go under itself or its own descendant, as the tree would then own itself in a
    // loop, and a root has no owner to be taken from. Naming the present parent only moves the
    // node to the end.
    if (!m_parent || &newParent == m_parent || newParent.isDescendantOf(*this) || &newParent == this) {
        if (&newParent == m_parent) setAsLastSibling();
        return;
    }
    // Place and visibility both depend on the chain of parents, so they are read before the move.
    Vec2 place = screenPosition();
    bool wasShown = shown();
    auto& siblings = m_parent->m_children;
    auto it = std::find_if(siblings.begin(), siblings.end(), [this](auto& c) { return c.get() == this; });
    // Ownership is taken out first; erasing a slot that still held the node would destroy it.
    std::unique_ptr<Node> self = std::move(*it);
    siblings.erase(it);
    m_parent = &newParent;
    newParent.m_children.push_back(std::move(self));
    // Has to follow the change of `m_parent`, because the position is solved in the new parent's
    // units.
    if (keepScreenPlace) setScreenPosition(place);
    changed();
    if (m_scene) m_scene->activeChanged(*this, wasShown);
}

void Node::setSiblingIndex(std::size_t index)
{
    if (!m_parent) return;
    auto& siblings = m_parent->m_children;
    std::size_t from = siblingIndex();
    // The index is the place in the finished list, and one too large means last: in A, B, C,
    // moving A to 2 gives B, C, A.
    index = std::min(index, siblings.size() - 1);
    auto self = std::move(siblings[from]);
    siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(from));
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
    changed();
}

void Node::setAsLastSibling()
{
    if (m_parent) setSiblingIndex(m_parent->m_children.size() - 1);
}

namespace {

// "Planet[2]" -> ("Planet", 2); a plain name has index 0.
std::pair<std::string_view, std::size_t> splitSegment(std::string_view segment)
{
    // The shortest indexed segment is four characters, as in "A[1]". Text that does not fit the
    // form is taken whole as a plain name.
    if (segment.size() < 4 || segment.back() != ']') return {segment, 0};
    auto open = segment.rfind('[');
    if (open == std::string_view::npos || open == 0) return {segment, 0};
    std::size_t index = 0;
    for (char c : segment.substr(open + 1, segment.size() - open - 2)) {
        // The limit is tested before multiplying, so a long run of digits cannot overflow.
        if (c < '0' || c > '9' || index > 100000) return {segment, 0};
        index = index * 10 + static_cast<std::size_t>(c - '0');
    }
    // Indices count from 1, so "Planet[0]" is a plain name, brackets included.
    if (index == 0) return {segment, 0};
    return {segment.substr(0, open), index};
}

// Named `base`, or after an item of its kind: "Planet" and "Planet_123" both count as Planet.
bool inFamily(const std::string& name, std::string_view base)
{
    // The '_' test keeps "Planets" out of the family of "Planet".
    return name.size() >= base.size() && name.compare(0, base.size(), base) == 0 &&
           (name.size() == base.size() || name[base.size()] == '_');
}

}  // namespace

Node* Node::findChild(std::string_view segment) const
{
    auto [name, index] = splitSegment(segment);
    std::size_t seen = 0;
    for (auto& c : m_children) {
        if (c->m_destroyQueued) continue;
        // `seen` grows only for family members. With children Planet_7, Moon, Planet, the segment
        // "Planet[2]" gives the third child, and so does plain "Planet", which needs the exact
        // name.
        if (index == 0 ? c->m_name == name : inFamily(c->m_name, name) && ++seen == index) return c.get();
    }
    return nullptr;
}

Node* Node::find(std::string_view path) const
{
    const Node* current = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view segment = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty segments are skipped, so "/Info//Name" equals "Info/Name", and an empty path gives
        // this node itself.
        if (segment.empty()) continue;
        current = current->findChild(segment);
        if (!current) return nullptr;
    }
    return const_cast<Node*>(current);
}

std::string Node::segment() const
{
    if (!m_parent) return m_name;
    // `sameName` decides whether an index is needed, but the index counts the whole family, as
    // `findChild` does. Among Planet_7, Planet, Planet, the last is "Planet[3]".
    std::size_t sameName = 0, position = 0, family = 0;
    for (auto& c : m_parent->m_children) {
        if (c->m_destroyQueued && c.get() != this) continue;
        if (inFamily(c->m_name, m_name)) family++;
        if (c.get() == this) position = family;
        if (c->m_name == m_name) sameName++;
    }
    return sameName > 1 ? m_name + "[" + std::to_string(position) + "]" : m_name;
}

std::vector<std::string> Node::childSegments() const
{
    // Same names are counted in a pass of their own, because the first of two equal names already
    // needs its index. The keys are views into the children's names, so no child may be renamed or
    // freed meanwhile.
    std::unordered_map<std::string_view, std::size_t> sameName, family;
    for (auto& c : m_children)
        if (!c->m_destroyQueued) ++sameName[c->m_name];
    std::vector<std::string> segments;
    segments.reserve(m_children.size());
    for (auto& c : m_children) {
        const std::string& name = c->m_name;
        if (c->m_destroyQueued) {
            segments.push_back(name);
            continue;
        }
        // The child counts in the family of its whole name and of each part before an '_'.
        ++family[name];
        // "Planet_1_2" also counts for "Planet_1" and "Planet", so `family[name]` matches the
        // position that `segment` would find.
        for (std::size_t at = name.find('_'); at != std::string::npos; at = name.find('_', at + 1))
            ++family[std::string_view(name).substr(0, at)];
        segments.push_back(sameName[name] > 1 ? name + "[" + std::to_string(family[name]) + "]" : name);
    }
    return segments;
}

std::string Node::addressPath() const
{
    if (!m_parent) return "";
    std::string above = m_parent->addressPath();
    return above.empty() ? segment() : above + "/" + segment();
}

Node* Node::findDescendant(std::string_view name) const
{
    for (auto& c : m_children) {
        // Skips the queued child's whole subtree as well.
        if (c->m_destroyQueued) continue;
        if (c->m_name == name) return c.get();
        if (Node* found = c->findDescendant(name)) return found;
    }
    return nullptr;
}

std::string Node::path() const
{
    // The top node adds nothing. Unlike `addressPath`, no index is added, so siblings with the
    // same name share one path.
    if (!m_parent) return "";
    std::string above = m_parent->path();
    return above.empty() ? m_name : above + "/" + m_name;
}

bool Node::isDescendantOf(const Node& ancestor) const
{
    // Starts at the parent, so a node is not its own descendant; `setParent` tests that case
    // separately.
    for (const Node* n = m_parent; n; n = n->m_parent)
        if (n == &ancestor) return true;
    return false;
}

// Rect arithmetic: the anchors pick a region of the parent's rect; the pivot sits
// `anchoredPosition` away from the point of that region the pivot fraction names.

Vec2 Node::parentSize() const
{
    if (!m_parent) return {kCanvasWidth, kCanvasHeight};
    return m_parent->size();
}

Vec2 Node::size() const
{
    // A root ignores its anchors: a size delta of 0 x 0 means the whole canvas, anything else is
    // the size itself.
    if (!m_parent) return m_rect.sizeDelta.x == 0 && m_rect.sizeDelta.y == 0 ? parentSize() : m_rect.sizeDelta;
    return sizeIn(parentSize());
}

Vec2 Node::sizeIn(Vec2 p) const
{
    // With anchors 0 to 1 in a parent 400 wide, a delta of -20 gives 380; with point anchors the
    // delta alone is the size.
    return {(m_rect.anchorMax.x - m_rect.anchorMin.x) * p.x + m_rect.sizeDelta.x,
            (m_rect.anchorMax.y - m_rect.anchorMin.y) * p.y + m_rect.sizeDelta.y};
}

Vec2 Node::localPivotPosition(Vec2 p) const
{
    // Needs a parent. Along x, a parent 400 wide with pivot 0.5 starts at -200; anchors 0.25 to
    // 0.75 give an area from -100, 200 wide; pivot 0.5 and anchored position 10 then give 10.
    Vec2 parentMin{-m_parent->m_rect.pivot.x * p.x, -m_parent->m_rect.pivot.y * p.y};
    Vec2 areaMin{parentMin.x + m_rect.anchorMin.x * p.x, parentMin.y + m_rect.anchorMin.y * p.y};
    Vec2 areaSize{(m_rect.anchorMax.x - m_rect.anchorMin.x) * p.x, (m_rect.anchorMax.y - m_rect.anchorMin.y) * p.y};
    return {areaMin.x + m_rect.pivot.x * areaSize.x + m_rect.anchoredPosition.x,
            areaMin.y + m_rect.pivot.y * areaSize.y + m_rect.anchoredPosition.y};
}

ScreenPlace Node::screenPlace() const
{
    if (m_parent) return placeIn(m_parent->screenPlace());
    Vec2 s = size();
    return {{m_rect.anchoredPosition.x + m_rect.pivot.x * s.x, m_rect.anchoredPosition.y + m_rect.pivot.y * s.y},
            {m_rect.scale.x, m_rect.scale.y},
            s};
}

ScreenPlace Node::placeIn(const ScreenPlace& parent) const
{
    Vec2 local = localPivotPosition(parent.size);
    // The offset is scaled by the parents' scale only; the node's own scale affects its rect and
    // its children. A parent at 100 with scale 2 puts a local 10 at 120.
    return {{parent.pivotAt.x + local.x * parent.scale.x, parent.pivotAt.y + local.y * parent.scale.y},
            {parent.scale.x * m_rect.scale.x, parent.scale.y * m_rect.scale.y},
            sizeIn(parent.size)};
}

Rect Node::rectAt(const ScreenPlace& place) const
{
    // `size` is unscaled, so it is scaled here: width 50 at scale 2 is 100, and a pivot of 0.5 at
    // 120 puts the left edge at 70.
    float w = place.size.x * place.scale.x;
    float h = place.size.y * place.scale.y;
    return {place.pivotAt.x - m_rect.pivot.x * w, place.pivotAt.y - m_rect.pivot.y * h, w, h};
}

Vec2 Node::screenScale() const { return screenPlace().scale; }

Vec2 Node::screenPosition() const { return screenPlace().pivotAt; }

void Node::setScreenPosition(Vec2 position)
{
    if (!m_parent) return;
    ScreenPlace parent = m_parent->screenPlace();
    Vec2 origin = parent.pivotAt;
    Vec2 scale = parent.scale;
    // Undoes `placeIn`. An axis scaled to zero cannot be undone, so it takes local 0 and avoids a
    // division by zero.
    Vec2 wantedLocal{scale.x != 0 ? (position.x - origin.x) / scale.x : 0,
                     scale.y != 0 ? (position.y - origin.y) / scale.y : 0};
    Vec2 current = localPivotPosition(parent.size);
    // The anchored position is a plain term of the local position, so adding the difference is
    // enough: anchored 5, current -95 and wanted -75 give 25.
    setAnchoredPosition(
        {m_rect.anchoredPosition.x + wantedLocal.x - current.x, m_rect.anchoredPosition.y + wantedLocal.y - current.y});
}

Rect Node::screenRect() const { return rectAt(screenPlace()); }

void Node::setAnchors(Vec2 min, Vec2 max)
{
    // Setting the same value again returns early, so code may repeat it without marking the
    // picture as changed.
    if (m_rect.anchorMin == min && m_rect.anchorMax == max) return;
    m_rect.anchorMin = min;
    m_rect.anchorMax = max;
    changed();
}

void Node::setPivot(Vec2 pivot)
{
    if (m_rect.pivot == pivot) return;
    m_rect.pivot = pivot;
    changed();
}

void Node::setAnchoredPosition(Vec2 position)
{
    if (m_rect.anchoredPosition == position) return;
    m_rect.anchoredPosition = position;
    changed();
}

void Node::setSizeDelta(Vec2 size)
{
    if (m_rect.sizeDelta == size) return;
    m_rect.sizeDelta = size;
    changed();
}

void Node::setSize(Vec2 size)
{
    Vec2 p = parentSize();
    if (!m_parent) {
        setSizeDelta(size);
        return;
    }
    // The reverse of `sizeIn`: 380 wide in a parent of 400 with anchors 0 to 1 stores -20. The
    // node follows later changes of the parent's size from there.
    setSizeDelta({size.x - (m_rect.anchorMax.x - m_rect.anchorMin.x) * p.x,
                  size.y - (m_rect.anchorMax.y - m_rect.anchorMin.y) * p.y});
}

void Node::setScale(Vec3 scale)
{
    if (m_rect.scale == scale) return;
    m_rect.scale = scale;
    changed();
}

void Node::setRotation(Vec3 degrees)
{
    if (m_rect.rotation == degrees) return;
    m_rect.rotation = degrees;
    changed();
}

void Node::stretchToParent()
{
    // Written straight to the rect, so that four fields cause one notice; pivot, scale and
    // rotation stay as they are.
    m_rect.anchorMin = {0, 0};
    m_rect.anchorMax = {1, 1};
    m_rect.anchoredPosition = {0, 0};
    m_rect.sizeDelta = {0, 0};
    changed();
}

// Components.

namespace {

// Makes the component on first use and hands it its node; a later call returns the same one and
// reports no change.
template <typename T>
T& ensure(std::unique_ptr<T>& slot, Node& node)
{
    if (!slot) {
        slot = std::make_unique<T>(node);
        node.changed();
    }
    return *slot;
}

}  // namespace

Text& Node::addText() { return ensure(m_text, *this); }
Image& Node::addImage() { return ensure(m_image, *this); }
Button& Node::addButton() { return ensure(m_button, *this); }
InputField& Node::addInputField() { return ensure(m_input, *this); }
Toggle& Node::addToggle() { return ensure(m_toggle, *this); }
Dropdown& Node::addDropdown() { return ensure(m_dropdown, *this); }
Slider& Node::addSlider() { return ensure(m_slider, *this); }
ScrollView& Node::addScrollView() { return ensure(m_scroll, *this); }
OneColumnGrid& Node::addGrid() { return ensure(m_grid, *this); }

bool Node::isControl() const { return m_button || m_toggle || m_input || m_dropdown || m_slider; }

bool Node::controlEnabled() const
{
    // The first kind present decides, in this order; a node without a control gives false.
    if (m_button) return m_button->interactable();
    if (m_toggle) return m_toggle->interactable();
    if (m_input) return m_input->interactable();
    if (m_dropdown) return m_dropdown->interactable();
    if (m_slider) return m_slider->interactable();
    return false;
}

Behaviour& Node::addBehaviour(std::unique_ptr<Behaviour> behaviour)
{
    Behaviour& added = *behaviour;
    // Set before the scene is told, so the behaviour already knows its node. The scene gets this
    // node again through `nodeAdded`, though it may have been in the tree for long.
    added.m_node = this;
    m_behaviours.push_back(std::move(behaviour));
    if (m_scene) m_scene->nodeAdded(*this);
    return added;
}

void Node::attachTo(Scene* scene)
{
    // Each node keeps its own scene pointer, so the whole subtree must be walked; a node left out
    // would count as not shown and report no changes.
    m_scene = scene;
    for (auto& c : m_children) c->attachTo(scene);
}

}  // namespace kv
