#pragma once

#include <optional>
#include <span>

#include "fleet/MissionModel.h"

// What the galaxy search offers for what stands at a position: its mission buttons 1 to 4 with
// their captions. The first buttons show with the position's information; "more" (when there are
// more) shows the rest and hides the buttons the object has not. No views in it.
class GalaxyMissions {
public:
    struct Button {
        MissionType mission;
        const char* caption;  // a text ID
    };
    struct Offer {
        std::span<const Button> buttons;  // button 1 first
        std::size_t shownFirst = 0;       // how many show with the information
        bool hasMore() const { return buttons.size() > shownFirst; }
    };

    static Offer of(GalaxyObject object);
    // The mission of button 1..4; none for a button the object does not offer.
    static std::optional<MissionType> mission(GalaxyObject object, int button);
};
