#include "platform/Behaviour.h"

#include <cxxabi.h>

#include <cstdlib>
#include <exception>
#include <typeinfo>

#include <spdlog/spdlog.h>

#include "platform/Node.h"
#include "platform/Platform.h"
#include "platform/Scene.h"

namespace kv {

namespace {

std::string demangled(const char* name)
{
    int status = 0;
    char* plain = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    std::string out = status == 0 && plain ? plain : name;
    // The demangler allocates its result with malloc, so it is freed here once copied; on failure
    // it is null, which free accepts.
    std::free(plain);
    return out;
}

// Every node below `from` (itself excluded) called `name`, up to two.
void collectNamed(const Node& from, std::string_view name, std::vector<Node*>& out)
{
    for (const auto& child : from.children()) {
        if (out.size() >= 2) return;
        // Skips the whole subtree, so a replacement can reuse a name while the old node still
        // awaits destruction.
        if (child->destroyQueued()) continue;
        if (child->name() == name) out.push_back(child.get());
        collectNamed(*child, name, out);
    }
}

}  // namespace

Behaviour::Behaviour() : m_life(std::make_shared<const Behaviour*>(this)) {}

Behaviour::~Behaviour()
{
    *m_life = nullptr;
    m_connections.clear();
    if (m_node && m_node->scene()) m_node->scene()->platform().scheduler.cancelAll(this);
}

Scene& Behaviour::scene() const { return *m_node->scene(); }

Platform& Behaviour::platform() const { return scene().platform(); }

std::string Behaviour::typeName() const
{
    if (!m_typeName.empty()) return m_typeName;
    if (m_class) return m_class->name;
    return demangled(typeid(*this).name());
}

std::unique_ptr<Behaviour> Behaviour::freshCopy() const
{
    // Also null when the factory itself yields nothing, so callers must check the result.
    if (!m_class || !m_class->make) return nullptr;
    std::unique_ptr<Behaviour> copy = m_class->make();
    if (!copy) return nullptr;
    copy->m_class = m_class;
    copy->m_typeName = m_typeName;
    copy->m_params = m_params;
    return copy;
}

const std::map<std::string, std::string>& Behaviour::params() const
{
    static const std::map<std::string, std::string> none;
    return m_params ? *m_params : none;
}

void Behaviour::setParams(std::map<std::string, std::string> params)
{
    // Installs a new map instead of editing the old one, so copies from freshCopy keep the values
    // they share.
    m_params = std::make_shared<const std::map<std::string, std::string>>(std::move(params));
}

std::string Behaviour::param(const std::string& key, const std::string& fallback) const
{
    if (!m_params) return fallback;
    auto it = m_params->find(key);
    // A key present with an empty value returns that empty value, not the fallback.
    return it == m_params->end() ? fallback : it->second;
}

bool Behaviour::isAlive(const LifeToken& token)
{
    // The token outlives the behaviour, whose destructor nulls the pointer inside, so this never
    // reads a destroyed object. An unattached behaviour counts as not alive.
    const Behaviour* self = token ? *token : nullptr;
    return self && self->m_node && self->m_node->alive();
}

Node* Behaviour::lookUp(std::string_view name, bool inScene)
{
    const Node& from = inScene ? scene().root() : *m_node;
    std::vector<Node*> found;
    collectNamed(from, name, found);
    // The search stops at two matches, enough to tell a unique name from a repeated one.
    if (found.size() == 1) return found.front();
    recordMissing(name, found.empty() ? (inScene ? "is not on the screen" : "is missing") : "is not unique");
    return nullptr;
}

void Behaviour::recordMissing(std::string_view name, const std::string& why)
{
    std::string where = m_node->path().empty() ? "(canvas)" : m_node->path();
    spdlog::error("Layout: {} on '{}' needs the node '{}', which {}", typeName(), where, name, why);
    missingNodes().push_back(where + " -> " + std::string(name) + ": " + why);
}

Node& Behaviour::standIn(std::string_view name)
{
    m_standIns.push_back(std::make_unique<Node>(std::string(name)));
    return *m_standIns.back();
}

std::vector<std::string>& Behaviour::missingNodes()
{
    static std::vector<std::string> missing;
    return missing;
}

void Behaviour::wire(std::string_view name, std::function<void()> fn) { wire(require<Button>(name), std::move(fn)); }

void Behaviour::wire(Button* button, std::function<void()> fn)
{
    // Copied into the handler so that logging a failure does not depend on the button.
    std::string control = button->node().name();
    keep(button->onClick.add(
        whileAlive([this, control, fn = std::move(fn)] { guarded(("click on " + control).c_str(), fn); })));
}

void Behaviour::guarded(const char* what, const std::function<void()>& fn)
{
    try {
        fn();
    } catch (const std::exception& error) {
        spdlog::error("{} on '{}': {} failed: {}", typeName(), m_node ? m_node->path() : "", what, error.what());
    } catch (...) {
        spdlog::error("{} on '{}': {} failed: unknown exception", typeName(), m_node ? m_node->path() : "", what);
    }
}

Scheduler::Id Behaviour::invoke(double delay, std::function<void()> fn)
{
    // Passing `this` as the owner is what lets cancelInvoke and the destructor find the
    // invocation.
    return platform().scheduler.invoke(this, delay,
                                       whileAlive([this, fn = std::move(fn)] { guarded("scheduled invocation", fn); }));
}

Scheduler::Id Behaviour::invokeRepeating(double delay, double period, std::function<void()> fn)
{
    return platform().scheduler.invokeRepeating(
        this, delay, period, whileAlive([this, fn = std::move(fn)] { guarded("repeating invocation", fn); }));
}

void Behaviour::cancelInvoke() { platform().scheduler.cancelAll(this); }

void Behaviour::cancelInvoke(Scheduler::Id id) { platform().scheduler.cancel(id); }

bool Behaviour::isInvoking() const { return platform().scheduler.isInvoking(this); }

}  // namespace kv
