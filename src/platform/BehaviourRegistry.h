/*
 * Keeps a map from type name to a shared, immutable record holding that type's factory; create
 * looks the name up and gives null for an unknown one.
 */
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kv {

class Behaviour;
struct BehaviourClass;

// Which behaviour class a layout's <behaviour type="..."> names.
class BehaviourRegistry {
public:
    using Factory = std::function<std::unique_ptr<Behaviour>()>;

    void add(const std::string& type, Factory factory);
    // T must be default-constructible and derive from Behaviour.
    template <typename T>
    void add(const std::string& type)
    {
        add(type, [] { return std::make_unique<T>(); });
    }
    bool has(const std::string& type) const { return m_classes.count(type) > 0; }
    std::unique_ptr<Behaviour> create(const std::string& type) const;
    // Names come out in ascending order, because the map is sorted.
    std::vector<std::string> types() const;

private:
    std::map<std::string, std::shared_ptr<const BehaviourClass>> m_classes;
};

}  // namespace kv
