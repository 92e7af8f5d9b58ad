#pragma once

#include <memory>
#include <vector>

#include "api/FleetForm.h"
#include "platform/Behaviour.h"
#include "platform/NodeRef.h"
#include "shell/LanguageManager.h"

struct Ship;
namespace kv {
class ScrollView;
}

// The wizard's ships screen: one row per ship kind the mission offers, how many of each fly.
class MissionOptions_ShipsScreen : public kv::Behaviour {
public:
    static constexpr const char* kRowTemplate = "Prefabs/ShipItem";
    static constexpr const char* kNoShips = textId("Requires ships are not available.");

    void onCreate() override;
    void onShow() override;

    kv::Node* scrollContent = nullptr;
    kv::ScrollView* scroll = nullptr;
    std::vector<kv::NodeRef> shipItems;
    std::vector<std::shared_ptr<Ship>> ships;
    bool thereAreShips = false;

    // Next: the chosen counts, in row order, become the ships to send.
    void setShips();
    // Every ship at home but solar satellites; a space trip leaves at once with them.
    void setAllShips();
    void sendMission();
    bool shouldShipBeSet(const Ship& s) const;

    // The rows' chosen counts, in row order, leaving out rows at 0.
    OrderedTextMap chosenShips() const;

private:
    void destroyRows();
};
