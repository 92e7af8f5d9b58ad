/*
 * Works out what a fleet order carries from a plain copy of the wizard's state, replacing whatever
 * the mission does not use with fixed values.
 */
#include "fleet/MissionOrder.h"

bool MissionOrder::carriesCargo(MissionType mission)
{
    return mission == transport || mission == station || mission == spaceTrip;
}

MissionOrder MissionOrder::of(const Wizard& wizard)
{
    MissionType mission = wizard.mission;
    bool trip = mission == spaceTrip;
    bool cargo = carriesCargo(mission);
    MissionOrder order;
    order.type = MissionModel::wireName(mission);
    // Espionage always flies one spy ship, whatever was chosen.
    order.ships = mission == espionage ? OrderedTextMap{{std::to_string(MissionModel::kSpyShip), "1"}} : wizard.ships;
    order.target = trip ? wizard.home : wizard.chosen;
    order.metal = cargo ? wizard.metal : "0";
    order.crystal = cargo ? wizard.crystal : "0";
    order.gas = cargo ? wizard.gas : "0";
    // Only a trip keeps its duration; an attack with 2 hours 30 minutes in the wizard still yields
    // "0" and "0".
    order.flightMinutes = std::to_string(trip ? wizard.flightMinutes : 0);
    order.flightHours = std::to_string(trip ? wizard.flightHours : 0);
    return order;
}
