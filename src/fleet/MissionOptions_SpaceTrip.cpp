/*
 * Reads the length of a space trip from two text fields, stores it in PlayerManager and opens the
 * ships screen, which passes it on when the trip is sent.
 */
#include "fleet/MissionOptions_SpaceTrip.h"

#include "api/FleetForm.h"
#include "fleet/MissionOptions_Parent.h"
#include "platform/InputField.h"
#include "platform/Node.h"
#include "shell/PlayerManager.h"

void MissionOptions_SpaceTrip::onCreate()
{
    hours = require<kv::InputField>("tripHours");
    minutes = require<kv::InputField>("tripMinutes");
    wire("tripConfirm", [this] { sendOnMission(); });
    wire("tripClose", [this] { closeWindow(); });
}

void MissionOptions_SpaceTrip::sendOnMission()
{
    auto h = FleetForm::wholeNumber(hours->text());
    auto m = FleetForm::wholeNumber(minutes->text());
    // Checked before anything is stored, so valid hours with unreadable minutes leave the earlier
    // time untouched.
    if (!h || !m || !PlayerManager::instance) return;
    PlayerManager::instance->missionHr = static_cast<int>(*h);
    PlayerManager::instance->missionMin = static_cast<int>(*m);
    if (MissionOptions_Parent::instance) MissionOptions_Parent::instance->goToShips();
}

void MissionOptions_SpaceTrip::closeWindow()
{
    node().setActive(false);
    // The container goes as well, which ends the wizard and not just this screen.
    if (MissionOptions_Parent::instance) MissionOptions_Parent::instance->node().setActive(false);
}
