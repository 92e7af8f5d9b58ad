#pragma once

#include <cstdint>
#include <unordered_set>
#include <vector>

namespace kv {

class Node;

// What may look different in a scene since its renderer last drew it: the nodes that changed
// (text, image, colour, rect, shown, children, scroll offset: whatever calls Node::changed) and
// the nodes freed since. The scene fills it; a renderer takes it when it draws, keeps what each
// node covered on its output and redraws only there. It knows nothing of pixels.
//
// What collected is good only for the renderer that took last: any other (a second target, a new
// window) must draw everything, and is told so. Nothing is collected before a first taker.
class SceneDamage {
public:
    struct Taken {
        std::unordered_set<const Node*> changed;
        // Addresses only, to forget what was recorded for them: the nodes are gone.
        std::vector<const Node*> destroyed;
        // False when the taker must draw everything: someone else took last, nobody took before,
        // or more piled up than is worth tracking.
        bool continues = false;
    };

    void changed(const Node& node);
    // `node` is about to be freed.
    void destroyed(const Node& node);
    // Hands over what collected since the last take to `reader` (a number from newReader()) and
    // starts collecting anew for it. `into` is cleared first; its storage is reused.
    void take(std::uint64_t reader, Taken& into);
    bool empty() const { return m_changed.empty() && m_destroyed.empty() && !m_overflow; }

    static std::uint64_t newReader();

private:
    void overflow();

    std::uint64_t m_reader = 0;
    bool m_overflow = false;
    std::unordered_set<const Node*> m_changed;
    std::vector<const Node*> m_destroyed;
};

}  // namespace kv
