/*
 * Links the alert toggles to integer preferences. A change of a toggle is written at once, showing
 * the view reads the values back, and load() hands the same values to the alert rules without
 * needing the view.
 */
#include "alerts/AlertSettings.h"

#include "platform/Platform.h"
#include "platform/PreferenceStore.h"
#include "platform/Toggle.h"

namespace {

// A key that was never written counts as on, and so does any value but 0.
bool isOn(const kv::PreferenceStore& preferences, const char* key)
{
    return !preferences.has(key) || preferences.getInt(key) != 0;
}

}  // namespace

void AlertSettings::onCreate()
{
    for (const char* key : {kAttackKey, kQueueKey, kFleetKey, kMailKey}) bind(key);
}

void AlertSettings::bind(const char* key)
{
    kv::Toggle* toggle = require<kv::Toggle>(key);
    m_switches.push_back({key, toggle});
    keep(toggle->onValueChanged.add(
        whileAlive([this, key](bool on) { platform().preferences.setInt(key, on ? 1 : 0); })));
}

void AlertSettings::onShow()
{
    // Set without notifying, or reading a value would run the listener and write it back.
    for (const auto& entry : m_switches) entry.toggle->setIsOnWithoutNotify(isOn(platform().preferences, entry.key));
}

AlertRules::Toggles AlertSettings::load(const kv::PreferenceStore& preferences)
{
    AlertRules::Toggles toggles;
    toggles.attack = isOn(preferences, kAttackKey);
    toggles.queue = isOn(preferences, kQueueKey);
    toggles.fleet = isOn(preferences, kFleetKey);
    toggles.mail = isOn(preferences, kMailKey);
    return toggles;
}
