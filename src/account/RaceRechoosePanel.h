#pragma once

#include "platform/Behaviour.h"
#include "platform/JsonValue.h"

// The race window that the game view opens for a player who has no race yet: the buttons
// "chooseRace1".."chooseRace3" below it each send their race; the window closes once the server
// accepts one and stays open for another try otherwise.
class RaceRechoosePanel : public kv::Behaviour {
public:
    void onCreate() override;

    // PlayerManager's race holds `x` from the click on, whatever the server answers.
    void chooseRace(int x);
    void raceCallback(const kv::JsonValue& response);
};
