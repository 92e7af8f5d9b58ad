#pragma once

#include <functional>
#include <utility>

namespace kv {

// A listener's or observer's registration, held by whoever the listener refers to: it disconnects
// when it goes out of scope, so a callback never outlives the object it captures. Moving it moves
// the registration; disconnecting twice, or after the source is gone, is harmless.
class [[nodiscard]] Connection {
public:
    Connection() = default;
    explicit Connection(std::function<void()> disconnect) : m_disconnect(std::move(disconnect)) {}
    ~Connection() { disconnect(); }
    Connection(Connection&& other) noexcept : m_disconnect(std::exchange(other.m_disconnect, {})) {}
    Connection& operator=(Connection&& other) noexcept
    {
        if (this != &other) {
            disconnect();
            m_disconnect = std::exchange(other.m_disconnect, {});
        }
        return *this;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void disconnect()
    {
        if (auto fn = std::exchange(m_disconnect, {})) fn();
    }
    bool connected() const { return static_cast<bool>(m_disconnect); }
    // Gives up the handle: the listener then lives as long as its source. Only for a listener that
    // refers to nothing but the source's own node (a control wiring its own parts).
    void release() { m_disconnect = {}; }

private:
    std::function<void()> m_disconnect;
};

}  // namespace kv
