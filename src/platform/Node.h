#pragma once

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Button.h"
#include "platform/Dropdown.h"
#include "platform/Geometry.h"
#include "platform/Image.h"
#include "platform/InputField.h"
#include "platform/OneColumnGrid.h"
#include "platform/ScrollView.h"
#include "platform/Slider.h"
#include "platform/Text.h"
#include "platform/Toggle.h"

namespace kv {

class Behaviour;
class Scene;

// Where a node sits inside its parent, as anchors, pivot, anchored position and size delta: the
// anchors pick a point (or a stretch) of the parent's rect, the pivot is the point of the node
// placed `anchoredPosition` away from it. The canvas's y axis points up.
struct RectTransform {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 sizeDelta{100, 100};
    Vec3 scale{1, 1, 1};
    Vec3 rotation;  // degrees about x, y, z
};

// Where a node lies on the canvas: the canvas position of its pivot, its scale times its parents'
// and its own size. Node::placeIn gives a child's from its parent's, so code that walks the tree
// from the top (the renderer) pays once a node instead of once a parent for each node.
struct ScreenPlace {
    Vec2 pivotAt;
    Vec2 scale{1, 1};
    Vec2 size;
};

// One element of the scene tree. It owns its children and its components; behaviours attached to
// it are owned too. Nodes are destroyed through Scene::destroy, at the end of the frame.
class Node {
public:
    explicit Node(std::string name = "");
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    const std::string& name() const { return m_name; }
    void setName(std::string name);
    const std::string& tag() const { return m_tag; }
    void setTag(std::string tag) { m_tag = std::move(tag); }
    const std::set<std::string>& groups() const { return m_groups; }
    void addGroup(const std::string& group) { m_groups.insert(group); }
    bool inGroup(const std::string& group) const { return m_groups.count(group) > 0; }

    // Its own flag; `shown` is true when it and every parent are active and it is in a scene.
    bool active() const { return m_active; }
    void setActive(bool active);
    bool shown() const;

    Node* parent() const { return m_parent; }
    Scene* scene() const { return m_scene; }
    const std::vector<std::unique_ptr<Node>>& children() const { return m_children; }
    std::size_t childCount() const { return m_children.size(); }
    Node* child(std::size_t index) const;
    std::size_t siblingIndex() const;

    // A new empty child (point anchors at the centre, size 0 x 0) at the end of the children.
    Node& createChild(std::string name = "");
    // Takes `node` (with its subtree and behaviours) as the last child.
    Node& addChild(std::unique_ptr<Node> node);
    // A detached copy of this subtree, as a layout file would have built it: names, tags, groups,
    // active flags, rects, the components' settings, and for each behaviour a fresh one of the
    // same class with the same parameters (Behaviour::freshCopy), not created yet. Listeners,
    // behaviours' state, focus and children queued for destruction stay behind. Meant for a tree
    // that was never in a scene (the loader's built templates): of one that was, nodes that code
    // added at run time would come along too.
    std::unique_ptr<Node> clone() const;
    // Moves this node under `newParent` as its last child; with `keepScreenPlace` its anchored
    // position changes so that it stays where it is on the screen.
    void setParent(Node& newParent, bool keepScreenPlace = true);
    void setSiblingIndex(std::size_t index);
    void setAsLastSibling();

    // A descendant by child path ("Info/Name"); each segment names a direct child (the first one
    // with that name). A segment may pick one of several: "Planet[2]" is the second child (from 1)
    // whose name is "Planet" or starts with "Planet_", so rows named after their item
    // ("Planet_123") are counted too. Null when absent.
    Node* find(std::string_view path) const;
    // The child that one such segment names; null when absent.
    Node* findChild(std::string_view segment) const;
    // This node's segment as the parent's child: its name, or "Name[k]" when a sibling has the same
    // name, so that findChild(segment()) is this node.
    std::string segment() const;
    // segment() of every child, in order, in one pass over them (a child queued for destruction
    // gets its name alone): what a walk over a list of thousands of rows needs.
    std::vector<std::string> childSegments() const;
    // The segments from the scene root's child down to this node; Scene::find resolves it to this
    // node.
    std::string addressPath() const;
    // The first descendant (depth first, this node excluded) with that name.
    Node* findDescendant(std::string_view name) const;
    // Slash-separated names from the scene root's child down to this node.
    std::string path() const;
    bool isDescendantOf(const Node& ancestor) const;

    // Rect.
    const RectTransform& rect() const { return m_rect; }
    void setAnchors(Vec2 min, Vec2 max);
    void setPivot(Vec2 pivot);
    Vec2 anchoredPosition() const { return m_rect.anchoredPosition; }
    void setAnchoredPosition(Vec2 position);
    Vec2 sizeDelta() const { return m_rect.sizeDelta; }
    void setSizeDelta(Vec2 size);
    // The node's own size in its parent's units (stretching anchors included).
    Vec2 size() const;
    // Gives the node this size, whatever its anchors.
    void setSize(Vec2 size);
    Vec3 scale() const { return m_rect.scale; }
    void setScale(Vec3 scale);
    Vec3 rotation() const { return m_rect.rotation; }
    void setRotation(Vec3 degrees);
    // Fills the parent: anchors (0,0)-(1,1), no offsets.
    void stretchToParent();

    // Where the node is on the canvas, scales of its parents included.
    Rect screenRect() const;
    // Canvas position of its pivot.
    Vec2 screenPosition() const;
    void setScreenPosition(Vec2 position);
    Vec2 screenScale() const;
    ScreenPlace screenPlace() const;
    // Its place when its parent's place is `parentPlace`.
    ScreenPlace placeIn(const ScreenPlace& parentPlace) const;
    // Its canvas rect when it is at `place`.
    Rect rectAt(const ScreenPlace& place) const;

    // Components: each kind at most once; `addX` returns the existing one if there is one.
    Text* text() const { return m_text.get(); }
    Text& addText();
    Image* image() const { return m_image.get(); }
    Image& addImage();
    Button* button() const { return m_button.get(); }
    Button& addButton();
    InputField* inputField() const { return m_input.get(); }
    InputField& addInputField();
    Toggle* toggle() const { return m_toggle.get(); }
    Toggle& addToggle();
    Dropdown* dropdown() const { return m_dropdown.get(); }
    Dropdown& addDropdown();
    Slider* slider() const { return m_slider.get(); }
    Slider& addSlider();
    ScrollView* scrollView() const { return m_scroll.get(); }
    ScrollView& addScrollView();
    OneColumnGrid* grid() const { return m_grid.get(); }
    OneColumnGrid& addGrid();
    // A control a tap acts on: button, toggle, input field, dropdown or slider.
    bool isControl() const;
    // Whether its control (if any) takes input.
    bool controlEnabled() const;

    // Behaviours.
    Behaviour& addBehaviour(std::unique_ptr<Behaviour> behaviour);
    const std::vector<std::unique_ptr<Behaviour>>& behaviours() const { return m_behaviours; }
    template <typename T>
    T* behaviour() const
    {
        for (auto& b : m_behaviours)
            if (auto* t = dynamic_cast<T*>(b.get())) return t;
        return nullptr;
    }

    bool destroyQueued() const { return m_destroyQueued; }
    // Neither it nor a parent is queued for destruction (a node not in a scene counts as alive).
    bool alive() const;
    // The cell a NodeRef reads; it holds null once this node is freed.
    std::shared_ptr<Node* const> lifeCell() const;

    // An overlay (an open dropdown list, say) is drawn after the rest of the screen and takes taps
    // before it, wherever it sits in the tree.
    bool overlay() const { return m_overlay; }
    void setOverlay(bool on);

    // Tells the scene the picture changed (setters call it).
    void changed() const;

private:
    friend class Scene;
    Vec2 parentSize() const;
    Vec2 sizeIn(Vec2 parentSize) const;
    // Pivot relative to the parent's pivot, in the parent's units.
    Vec2 localPivotPosition(Vec2 parentSize) const;
    void attachTo(Scene* scene);
    template <typename T>
    static void copyComponent(const std::unique_ptr<T>& from, std::unique_ptr<T>& to, Node& owner);
    void collectShown(bool parentShown, std::vector<std::pair<Node*, bool>>& states);

    std::string m_name;
    std::string m_tag;
    std::set<std::string> m_groups;
    bool m_active = true;
    bool m_destroyQueued = false;
    bool m_overlay = false;
    Node* m_parent = nullptr;
    Scene* m_scene = nullptr;
    std::vector<std::unique_ptr<Node>> m_children;
    RectTransform m_rect;

    std::unique_ptr<Text> m_text;
    std::unique_ptr<Image> m_image;
    std::unique_ptr<Button> m_button;
    std::unique_ptr<InputField> m_input;
    std::unique_ptr<Toggle> m_toggle;
    std::unique_ptr<Dropdown> m_dropdown;
    std::unique_ptr<Slider> m_slider;
    std::unique_ptr<ScrollView> m_scroll;
    std::unique_ptr<OneColumnGrid> m_grid;
    std::vector<std::unique_ptr<Behaviour>> m_behaviours;
    mutable std::shared_ptr<Node*> m_lifeCell;
};

}  // namespace kv
