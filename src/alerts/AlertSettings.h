#pragma once

#include <vector>

#include "alerts/AlertRules.h"
#include "platform/Behaviour.h"

namespace kv {
class PreferenceStore;
class Toggle;
}  // namespace kv

// The alert switches of the main menu, one per kind, kept in the preferences ("alertAttack",
// "alertQueue", "alertFleet", "alertMail": 1 on, 0 off, all on until the player switches one off).
//
// Its nodes, by name below it: the toggles `alertAttack`, `alertQueue`, `alertFleet`, `alertMail`.
class AlertSettings : public kv::Behaviour {
public:
    static constexpr const char* kAttackKey = "alertAttack";
    static constexpr const char* kQueueKey = "alertQueue";
    static constexpr const char* kFleetKey = "alertFleet";
    static constexpr const char* kMailKey = "alertMail";

    void onCreate() override;
    void onShow() override;

    static AlertRules::Toggles load(const kv::PreferenceStore& preferences);

private:
    void bind(const char* key);

    struct Switch {
        const char* key;
        kv::Toggle* toggle;
    };
    std::vector<Switch> m_switches;
};
