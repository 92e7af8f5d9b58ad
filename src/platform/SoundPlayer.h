#pragma once

#include <string>
#include <vector>

namespace kv {

// Short sound effects, named by resource path ("Sounds/beep").
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    virtual void play(const std::string& clip) = 0;
};

// Plays nothing and remembers what it was asked to play; for tests and machines without audio.
class RecordingSoundPlayer : public SoundPlayer {
public:
    void play(const std::string& clip) override { m_played.push_back(clip); }
    const std::vector<std::string>& played() const { return m_played; }
    void clear() { m_played.clear(); }

private:
    std::vector<std::string> m_played;
};

}  // namespace kv
