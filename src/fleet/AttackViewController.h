#pragma once

#include <string>
#include <vector>

#include "fleet/Opponent.h"
#include "platform/Behaviour.h"
#include "platform/JsonValue.h"
#include "platform/SingleInstance.h"

// The mission view's way back to the planet view.
class AttackViewController : public kv::Behaviour, public kv::SingleInstance<AttackViewController> {
public:
    void onCreate() override;
    void onDestroy() override;

    kv::Node* shipSelector = nullptr;
    std::vector<Opponent> opponents;
    std::string attackType;

    // The mission buttons stay unusable until the chooser has a ship list again.
    void backToPlanetView();
    void attackScreenToPlanetView();
    void setMissionSpaceTrip();
    void SetAttackType(const std::string& type) { attackType = type; }
    void OnOpponentsInfo(const kv::JsonValue& response);
};
