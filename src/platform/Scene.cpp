/*
 * Drives the node tree of a screen and the lifecycle of its behaviours. nodeAdded() creates and
 * shows new behaviours and queues them in m_startQueue; update() starts what is queued and then
 * updates what is shown. destroy() only hides and queues a node, and flushDestroyed() frees it
 * later, so the raw pointers gathered for a round of callbacks stay valid as long as no callback
 * flushes. Tree walks use an explicit stack, with children pushed in reverse where siblings must
 * be visited in order.
 */
#include "platform/Scene.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "platform/Behaviour.h"
#include "platform/LayoutLoader.h"
#include "platform/Platform.h"
#include "platform/Scheduler.h"

namespace kv {

template <typename Fn>
void Scene::call(Behaviour& behaviour, const char* what, Fn&& fn)
{
    behaviour.guarded(what, std::forward<Fn>(fn));
}

Scene::Scene(Platform& platform) : m_platform(platform), m_root(std::make_unique<Node>("Canvas"))
{
    m_root->setTag("Canvas");
    m_root->m_rect.sizeDelta = {kCanvasWidth, kCanvasHeight};
    m_root->m_rect.pivot = {0.5f, 0.5f};
    m_root->m_rect.anchoredPosition = {0, 0};
    m_root->attachTo(this);
}

Scene::~Scene()
{
    // Behaviours may still own invocations; the scheduler outlives the scene.
    forEachNode([this](Node& node) {
        for (auto& b : node.m_behaviours) m_platform.scheduler.cancelAll(b.get());
    });
}

// Visits parents before children, including inactive nodes and those queued for destruction.
// Children are read after `fn` returns, so ones it adds to the current node are visited too.
void Scene::forEachNode(const std::function<void(Node&)>& fn)
{
    std::vector<Node*> stack{m_root.get()};
    while (!stack.empty()) {
        Node* node = stack.back();
        stack.pop_back();
        fn(*node);
        for (auto it = node->m_children.rbegin(); it != node->m_children.rend(); ++it) stack.push_back(it->get());
    }
}

Node* Scene::find(std::string_view pathOrName) const
{
    if (pathOrName.find('/') != std::string_view::npos) return m_root->find(pathOrName);
    // A hit here wins without a uniqueness check; only a miss leads to the search of the whole
    // tree.
    if (Node* direct = m_root->find(pathOrName)) return direct;
    Node* found = nullptr;
    int count = 0;
    std::vector<Node*> stack{m_root.get()};
    // A second match already makes the name ambiguous, so the walk ends there.
    while (!stack.empty() && count < 2) {
        Node* node = stack.back();
        stack.pop_back();
        for (auto& c : node->m_children) {
            // Skips the whole subtree, so a node about to go cannot make a name ambiguous with its
            // replacement.
            if (c->m_destroyQueued) continue;
            if (c->m_name == pathOrName) {
                found = c.get();
                count++;
            }
            stack.push_back(c.get());
        }
    }
    return count == 1 ? found : nullptr;
}

Node* Scene::findByName(std::string_view name) const
{
    if (m_root->m_name == name) return m_root.get();
    return m_root->findDescendant(name);
}

Node* Scene::findWithTag(std::string_view tag) const
{
    auto all = findAllWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

namespace {

// Appends matches parent first and siblings in order, which is why findWithTag() can take the
// front as the first in the tree. Inactive nodes count; subtrees queued for destruction do not.
void collect(Node* node, const std::function<bool(const Node&)>& match, std::vector<Node*>& out)
{
    if (node->destroyQueued()) return;
    if (match(*node)) out.push_back(node);
    for (auto& c : node->children()) collect(c.get(), match, out);
}

}  // namespace

std::vector<Node*> Scene::findAllWithTag(std::string_view tag) const
{
    std::vector<Node*> out;
    collect(
        m_root.get(), [tag](const Node& n) { return n.tag() == tag; }, out);
    return out;
}

std::vector<Node*> Scene::findInGroup(std::string_view group) const
{
    std::vector<Node*> out;
    std::string key(group);
    collect(
        m_root.get(), [&key](const Node& n) { return n.inGroup(key); }, out);
    return out;
}

// Lifecycle.

void Scene::nodeChanged(const Node& node)
{
    markChanged();
    m_damage.changed(node);
}

void Scene::nodeAdded(Node& node)
{
    node.attachTo(this);
    m_damage.changed(node);
    // Collected before any callback runs, since an onCreate may add nodes and change the very
    // vectors being walked.
    std::vector<Behaviour*> fresh;
    std::vector<Node*> stack{&node};
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        for (auto& b : n->m_behaviours)
            if (!b->m_created) fresh.push_back(b.get());
        for (auto it = n->m_children.rbegin(); it != n->m_children.rend(); ++it) stack.push_back(it->get());
    }
    for (Behaviour* b : fresh) {
        // Set before the call, so a nested nodeAdded() from within onCreate does not create this
        // behaviour again.
        b->m_created = true;
        call(*b, "onCreate", [b] { b->onCreate(); });
    }
    // A second pass, so every behaviour collected here has had its onCreate before the first
    // onShow. Visibility is read now, after onCreate may have changed it.
    for (Behaviour* b : fresh) {
        if (b->m_node->shown()) {
            call(*b, "onShow", [b] { b->onShow(); });
            m_startQueue.push_back(b);
        }
    }
    markChanged();
}

void Scene::activeChanged(Node& node, bool wasShown)
{
    bool nowShown = node.shown();
    // Under a hidden parent, switching a node on leaves it hidden (false before and after), so
    // nobody is told.
    if (wasShown == nowShown) return;
    // Every node below whose own chain (up to `node`) is active changes with it.
    std::vector<Behaviour*> affected;
    std::vector<Node*> stack{&node};
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        // `node` itself is exempt: when it has just been switched off its own flag is false, yet
        // its subtree must still hear of it.
        if (n != &node && !n->m_active) continue;
        if (n->m_destroyQueued) continue;
        for (auto& b : n->m_behaviours)
            if (b->m_created) affected.push_back(b.get());
        for (auto it = n->m_children.rbegin(); it != n->m_children.rend(); ++it) stack.push_back(it->get());
    }
    for (Behaviour* b : affected) {
        if (nowShown) {
            call(*b, "onShow", [b] { b->onShow(); });
            // May queue a behaviour twice; update() skips the entry once m_started is set.
            if (!b->m_started) m_startQueue.push_back(b);
        } else {
            b->m_tasks.stopAll();
            call(*b, "onHide", [b] { b->onHide(); });
        }
    }
}

void Scene::destroy(Node* node)
{
    // The root can't be destroyed this way, and a node already queued is not queued again.
    if (!node || node == m_root.get() || node->m_destroyQueued) return;
    bool wasShown = node->shown();
    std::vector<Node*> stack{node};
    std::vector<Behaviour*> hiding;
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        // Gathered before the flag below is set, so it reflects what was shown until now; nodes
        // already hidden get no second onHide.
        if (wasShown && n->shown())
            for (auto& b : n->m_behaviours) hiding.push_back(b.get());
        for (auto& c : n->m_children) stack.push_back(c.get());
    }
    // Set before the onHide calls, so a destroy() of the same node from one of them returns at
    // once.
    node->m_destroyQueued = true;
    m_destroyQueue.push_back(node);
    m_damage.changed(*node);
    for (Behaviour* b : hiding) {
        b->m_tasks.stopAll();
        if (b->m_created) call(*b, "onHide", [b] { b->onHide(); });
    }
    markChanged();
}

void Scene::flushDestroyed()
{
    // One at a time: destroying a node drops queued entries of its subtree, and an onDestroy may
    // queue more.
    while (!m_destroyQueue.empty()) {
        // Taken off the queue before destroyNow(), which edits the same queue.
        Node* node = m_destroyQueue.front();
        m_destroyQueue.erase(m_destroyQueue.begin());
        destroyNow(*node);
    }
}

// Runs onDestroy and the observers for the whole subtree, parents before their children, while all
// its nodes still exist; the memory goes in one step at the end.
void Scene::destroyNow(Node& node)
{
    std::vector<Node*> all;
    std::vector<Node*> stack{&node};
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        all.push_back(n);
        for (auto& c : n->m_children) stack.push_back(c.get());
    }
    for (Node* n : all) {
        for (auto& b : n->m_behaviours) {
            m_platform.scheduler.cancelAll(b.get());
            b->m_tasks.stopAll();
            if (b->m_created) call(*b, "onDestroy", [&b] { b->onDestroy(); });
            // Cancels again because onDestroy may have scheduled something new, which would
            // otherwise fire on a freed behaviour.
            m_platform.scheduler.cancelAll(b.get());
            // The start queue holds raw pointers, so an entry left behind would dangle at the next
            // update().
            std::erase(m_startQueue, b.get());
        }
        m_destroyObservers.fire(*n);
        m_damage.destroyed(*n);
    }
    // Drop any later queue entries that point into this subtree.
    std::erase_if(m_destroyQueue, [&all](Node* n) { return std::find(all.begin(), all.end(), n) != all.end(); });
    Node* parent = node.m_parent;
    if (!parent) return;
    auto& siblings = parent->m_children;
    auto it = std::find_if(siblings.begin(), siblings.end(), [&node](auto& c) { return c.get() == &node; });
    // Erasing the owning pointer frees `node` with everything below it; neither may be touched
    // afterwards.
    if (it != siblings.end()) siblings.erase(it);
    markChanged();
}

void Scene::update(double dt)
{
    if (!m_startQueue.empty()) {
        std::vector<Behaviour*> starting;
        // Swapped out because onStart may show or add nodes and so push to m_startQueue during the
        // loop.
        starting.swap(m_startQueue);
        for (Behaviour* b : starting) {
            // A behaviour hidden meanwhile is dropped here; activeChanged() queues it again when
            // it is next shown.
            if (b->m_started || !b->m_node->shown()) continue;
            b->m_started = true;
            call(*b, "onStart", [b] { b->onStart(); });
        }
    }
    // The list is complete before the first update call, so nodes added by a callback get their
    // first update in the next frame.
    m_updateList.clear();
    std::vector<Node*>& stack = m_walkStack;
    stack.clear();
    stack.push_back(m_root.get());
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        if (!n->m_active || n->m_destroyQueued) continue;
        for (auto& b : n->m_behaviours)
            if (b->m_created) m_updateList.push_back(b.get());
        for (auto it = n->m_children.rbegin(); it != n->m_children.rend(); ++it) stack.push_back(it->get());
    }
    for (Behaviour* b : m_updateList) {
        // Checked again, since an earlier update in this loop may have hidden or destroyed the
        // node.
        if (!b->m_node->shown()) continue;
        // Catches behaviours that came up during the onStart round above; their queue entry is
        // then skipped next frame.
        if (!b->m_started) {
            b->m_started = true;
            call(*b, "onStart", [b] { b->onStart(); });
        }
        call(*b, "update", [b, dt] { b->update(dt); });
    }
}

// Lays out a parent's grid before those of its children and skips inactive subtrees. Shares
// m_walkStack with update(), so neither may run inside the other's walk.
void Scene::layout()
{
    std::vector<Node*>& stack = m_walkStack;
    stack.clear();
    stack.push_back(m_root.get());
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        if (!n->m_active) continue;
        if (n->m_grid) n->m_grid->layout();
        for (auto& c : n->m_children) stack.push_back(c.get());
    }
}

Node* Scene::instantiate(const std::string& prefabPath, Node& parent)
{
    if (!m_loader) {
        spdlog::error("No layout loader to build {}", prefabPath);
        return nullptr;
    }
    return m_loader->instantiate(prefabPath, parent);
}

void Scene::adoptScreen(std::unique_ptr<Node> top)
{
    for (auto& child : top->m_children) {
        // Reparents by hand without nodeAdded(), so no behaviour runs while the screen is only
        // partly moved.
        child->m_parent = m_root.get();
        m_root->m_children.push_back(std::move(child));
    }
    top->m_children.clear();
    for (auto& b : top->m_behaviours) {
        b->m_node = m_root.get();
        m_root->m_behaviours.push_back(std::move(b));
    }
    top->m_behaviours.clear();
    // Walks from the root, but m_created keeps behaviours that were there before from being
    // created twice. Each onCreate can already find every node of the screen.
    nodeAdded(*m_root);
}

Connection Scene::addDestroyObserver(std::function<void(Node&)> observer)
{
    return m_destroyObservers.add(std::move(observer));
}

}  // namespace kv
