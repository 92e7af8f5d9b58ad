#include "platform/Behaviour.h"

#include <spdlog/spdlog.h>

#include "platform/Node.h"
#include "platform/Platform.h"
#include "platform/Scene.h"

namespace kv {

Behaviour::~Behaviour()
{
    if (m_node && m_node->scene()) m_node->scene()->platform().scheduler.cancelAll(this);
}

Scene& Behaviour::scene() const { return *m_node->scene(); }

Platform& Behaviour::platform() const { return scene().platform(); }

std::string Behaviour::param(const std::string& key, const std::string& fallback) const
{
    auto it = m_params.find(key);
    return it == m_params.end() ? fallback : it->second;
}

Node* Behaviour::require(const std::string& path) const
{
    Node* found = !path.empty() && path[0] == '/' ? scene().root().find(path.substr(1)) : m_node->find(path);
    if (!found) {
        std::string where = m_node->path().empty() ? "(canvas)" : m_node->path();
        spdlog::error("Layout: '{}' needs the node '{}', which is missing", where, path);
        missingNodes().push_back(where + " -> " + path);
    }
    return found;
}

std::vector<std::string>& Behaviour::missingNodes()
{
    static std::vector<std::string> missing;
    return missing;
}

Scheduler::Id Behaviour::invoke(double delay, std::function<void()> fn)
{
    return platform().scheduler.invoke(this, delay, std::move(fn));
}

Scheduler::Id Behaviour::invokeRepeating(double delay, double period, std::function<void()> fn)
{
    return platform().scheduler.invokeRepeating(this, delay, period, std::move(fn));
}

void Behaviour::cancelInvoke() { platform().scheduler.cancelAll(this); }

void Behaviour::cancelInvoke(Scheduler::Id id) { platform().scheduler.cancel(id); }

bool Behaviour::isInvoking() const { return platform().scheduler.isInvoking(this); }

}  // namespace kv
