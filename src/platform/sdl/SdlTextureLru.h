#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <unordered_map>
#include <utility>

struct SDL_Texture;

namespace kv {

// Frees a texture kept by an SdlTextureLru (defined beside it, so this header needs no SDL).
void destroyCachedTexture(SDL_Texture* texture);

// Textures by key, dropped least recently used first once they take more than a memory budget.
// Nothing used since the last trim is dropped, so a frame that needs more than the budget still
// gets all it needs. `Value` carries an `SDL_Texture* texture` (null for a remembered failure);
// the cache owns it.
template <typename Key, typename Value, typename Hash = std::hash<Key>>
class SdlTextureLru {
public:
    explicit SdlTextureLru(std::size_t budgetBytes) : m_budget(budgetBytes) {}
    ~SdlTextureLru()
    {
        for (auto& [key, slot] : m_slots) destroyCachedTexture(slot.value.texture);
    }
    SdlTextureLru(const SdlTextureLru&) = delete;
    SdlTextureLru& operator=(const SdlTextureLru&) = delete;

    // The value for `key`, now the most recently used; null when absent.
    const Value* find(const Key& key)
    {
        auto found = m_slots.find(key);
        if (found == m_slots.end()) return nullptr;
        touch(found->second);
        return &found->second.value;
    }
    // Keeps `value` (which must not be there yet), counted as `bytes`.
    const Value& insert(const Key& key, Value value, std::size_t bytes)
    {
        auto [it, fresh] = m_slots.try_emplace(key);
        Slot& slot = it->second;
        if (!fresh) {
            destroyCachedTexture(slot.value.texture);
            m_bytes -= slot.bytes;
            m_order.erase(slot.order);
        }
        slot.value = std::move(value);
        slot.bytes = bytes;
        m_bytes += bytes;
        m_order.push_front(&it->first);
        slot.order = m_order.begin();
        slot.lastUsed = m_generation;
        return slot.value;
    }
    // Drops the least recently used values until the rest fit the budget, but none used since
    // the last trim.
    void trim()
    {
        while (m_bytes > m_budget && !m_order.empty()) {
            auto found = m_slots.find(*m_order.back());
            if (found->second.lastUsed == m_generation) break;  // so is everything more recent
            destroyCachedTexture(found->second.value.texture);
            m_bytes -= found->second.bytes;
            m_order.pop_back();
            m_slots.erase(found);
        }
        ++m_generation;
    }
    std::size_t size() const { return m_slots.size(); }
    std::size_t bytes() const { return m_bytes; }
    std::size_t budget() const { return m_budget; }

private:
    struct Slot {
        Value value{};
        std::size_t bytes = 0;
        std::uint64_t lastUsed = 0;
        typename std::list<const Key*>::iterator order;
    };
    void touch(Slot& slot)
    {
        m_order.splice(m_order.begin(), m_order, slot.order);
        slot.lastUsed = m_generation;
    }

    std::size_t m_budget;
    std::size_t m_bytes = 0;
    std::uint64_t m_generation = 1;  // moves at each trim
    std::unordered_map<Key, Slot, Hash> m_slots;
    std::list<const Key*> m_order;  // most recently used first
};

}  // namespace kv
