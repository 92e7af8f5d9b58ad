#pragma once

#include "platform/Behaviour.h"

// The welcome popup of the first starts. Each start counts itself in the stored "startPopup";
// on the first five the popup grows open sideways from the horizontal scale the layout gives it
// (0: invisible until then). Its button "closeWelcome" closes it.
class StartingPopup_Parent : public kv::Behaviour {
public:
    static constexpr const char* kCounterKey = "startPopup";
    static constexpr long long kShownStarts = 5;
    // Horizontal scale gained per second while it opens.
    static constexpr float kGrowthPerSecond = 3;

    void onCreate() override;
    void onStart() override;
    void update(double dt) override;

    bool showPopup = false;

    void closeWindow();
};
