#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Connection.h"
#include "platform/Geometry.h"
#include "platform/Listeners.h"
#include "platform/Node.h"
#include "platform/SceneDamage.h"

namespace kv {

struct Platform;
class LayoutLoader;

// The screen: a root node (the canvas, tag "Canvas", the reference size) and everything below it.
// It sends the behaviours their lifecycle calls, keeps destroys until the end of the frame, counts
// changes so that an unchanged frame need not be drawn again, and collects which nodes changed so
// that a changed frame is drawn again only where it changed.
class Scene {
public:
    explicit Scene(Platform& platform);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Node& root() { return *m_root; }
    const Node& root() const { return *m_root; }
    Platform& platform() const { return m_platform; }
    Vec2 screenSize() const { return {kCanvasWidth, kCanvasHeight}; }

    // A node by slash path from the root ("loginView/login"), or by name when the text names
    // exactly one node. Null when absent (or when a bare name is ambiguous).
    Node* find(std::string_view pathOrName) const;
    // The first node with this name, depth first.
    Node* findByName(std::string_view name) const;
    Node* findWithTag(std::string_view tag) const;
    std::vector<Node*> findAllWithTag(std::string_view tag) const;
    std::vector<Node*> findInGroup(std::string_view group) const;

    // Queues `node` (and its subtree) for destruction at the end of the frame. It is hidden from
    // then on (no clicks, not drawn); destroying twice is harmless.
    void destroy(Node* node);
    void flushDestroyed();
    std::size_t pendingDestroys() const { return m_destroyQueue.size(); }

    // Starts behaviours that are due and updates every shown one.
    void update(double dt);
    // Lays out grids; the frame loop calls it before drawing.
    void layout();

    // Templates ("Prefabs/RowPrefab") are built by the layout loader; null when it fails (logged).
    void setLayoutLoader(LayoutLoader* loader) { m_loader = loader; }
    Node* instantiate(const std::string& prefabPath, Node& parent);
    // Moves the children and behaviours of `top` (a built screen layout) under the root, then
    // creates all their behaviours at once.
    void adoptScreen(std::unique_ptr<Node> top);

    // A counter that moves whenever something visible may have changed.
    std::uint64_t revision() const { return m_revision; }
    void markChanged() { ++m_revision; }
    // Which nodes changed, for the renderer.
    SceneDamage& damage() { return m_damage; }

    // Node setters call it.
    void nodeChanged(const Node& node);

    // Node lifecycle (Node calls these).
    void nodeAdded(Node& node);
    void activeChanged(Node& node, bool wasShown);

    void forEachNode(const std::function<void(Node&)>& fn);
    // Called for every node just before it is freed (the input router forgets it), for as long as
    // the connection is kept.
    Connection addDestroyObserver(std::function<void(Node&)> observer);

private:
    void sendShowHide(Node& node, bool parentShown, bool show);
    void createBehaviours(Node& node);
    void destroyNow(Node& node);
    // A lifecycle call; what it throws is logged with the behaviour and its node.
    template <typename Fn>
    static void call(Behaviour& behaviour, const char* what, Fn&& fn);

    Platform& m_platform;
    std::unique_ptr<Node> m_root;
    LayoutLoader* m_loader = nullptr;
    std::vector<Node*> m_destroyQueue;
    std::vector<Behaviour*> m_startQueue;
    std::vector<Behaviour*> m_updateList;  // kept between frames so a frame allocates nothing
    std::vector<Node*> m_walkStack;
    Listeners<Node&> m_destroyObservers;
    std::uint64_t m_revision = 1;
    SceneDamage m_damage;
};

}  // namespace kv
