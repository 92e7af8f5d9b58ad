#include "platform/BehaviourRegistry.h"

#include "platform/Behaviour.h"

namespace kv {

void BehaviourRegistry::add(const std::string& type, Factory factory) { m_factories[type] = std::move(factory); }

std::unique_ptr<Behaviour> BehaviourRegistry::create(const std::string& type) const
{
    auto it = m_factories.find(type);
    if (it == m_factories.end()) return nullptr;
    auto behaviour = it->second();
    if (behaviour) behaviour->setTypeName(type);
    return behaviour;
}

std::vector<std::string> BehaviourRegistry::types() const
{
    std::vector<std::string> out;
    for (auto& [type, factory] : m_factories) out.push_back(type);
    return out;
}

}  // namespace kv
