/*
 * Makes behaviours by type name: add wraps a factory in a shared class record, and create runs
 * that factory and ties the new object to the record.
 */
#include "platform/BehaviourRegistry.h"

#include "platform/Behaviour.h"

namespace kv {

void BehaviourRegistry::add(const std::string& type, Factory factory)
{
    // Adding a type a second time replaces its record.
    m_classes[type] = std::make_shared<const BehaviourClass>(BehaviourClass{type, std::move(factory)});
}

std::unique_ptr<Behaviour> BehaviourRegistry::create(const std::string& type) const
{
    auto it = m_classes.find(type);
    if (it == m_classes.end()) return nullptr;
    auto behaviour = it->second->make();
    // A factory may return null, which is then passed on to the caller.
    if (behaviour) behaviour->setBehaviourClass(it->second);
    return behaviour;
}

std::vector<std::string> BehaviourRegistry::types() const
{
    std::vector<std::string> out;
    for (auto& [type, behaviourClass] : m_classes) out.push_back(type);
    return out;
}

}  // namespace kv
