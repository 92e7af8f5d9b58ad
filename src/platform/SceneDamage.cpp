#include "platform/SceneDamage.h"

#include <atomic>

namespace kv {

namespace {

// Past this many entries between two draws, a full redraw is cheaper than tracking them (and a
// scene whose renderer went away stops growing here).
constexpr std::size_t kMaxEntries = 1 << 16;

}  // namespace

std::uint64_t SceneDamage::newReader()
{
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

void SceneDamage::changed(const Node& node)
{
    if (m_reader == 0 || m_overflow) return;
    m_changed.insert(&node);
    if (m_changed.size() > kMaxEntries) overflow();
}

void SceneDamage::destroyed(const Node& node)
{
    if (m_reader == 0 || m_overflow) return;
    m_changed.erase(&node);
    m_destroyed.push_back(&node);
    if (m_destroyed.size() > kMaxEntries) overflow();
}

void SceneDamage::overflow()
{
    m_overflow = true;
    m_changed.clear();
    m_destroyed.clear();
}

void SceneDamage::take(std::uint64_t reader, Taken& into)
{
    into.changed.clear();
    into.destroyed.clear();
    into.continues = reader == m_reader && !m_overflow;
    std::swap(into.changed, m_changed);
    std::swap(into.destroyed, m_destroyed);
    m_reader = reader;
    m_overflow = false;
}

}  // namespace kv
