#pragma once

#include "api/ClientConfig.h"
#include "platform/Behaviour.h"

namespace kv {
class Text;
}

// Under the login panel, on the demo universe only: says that this is the demo universe, shows its
// seeded commander's name and password, and its button `playDemo` fills them into the login form
// and logs in. Without a demo commander in the configuration the node stays hidden.
//
// Its nodes, by name below its own: the texts `demoName` and `demoPassword`, the button `playDemo`.
class DemoHint : public kv::Behaviour {
public:
    explicit DemoHint(const ClientConfig& config) : m_config(config) {}

    void onCreate() override;
    // Shows the hint for `commander` (onCreate does, when the configuration has one).
    void show(const ClientConfig::DemoCommander& commander);
    void playDemo();

private:
    const ClientConfig& m_config;
    kv::Text* m_name = nullptr;
    kv::Text* m_password = nullptr;
    ClientConfig::DemoCommander m_commander;
};
