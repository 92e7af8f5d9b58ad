#pragma once

#include <string_view>

// The names of the action view's lists; they are also the group names of each list's rows.
// COMMANDER_SHIPS names only the group of the commander ship rows, which appear in the ships
// list; FLIGHTS names no list.
struct C_ActionType {
    static constexpr const char* BUILDINGS = "Buildings";
    static constexpr const char* SHIPS = "Ships";
    static constexpr const char* COMMANDER_SHIPS = "CommanderShips";
    static constexpr const char* DEFENCES = "Defences";
    static constexpr const char* SCIENCES = "Sciences";
    static constexpr const char* UPGRADES = "Upgrades";
    static constexpr const char* FLIGHTS = "Flights";

    // The server queue ("process_type") of a list's items; empty for a list without one.
    static constexpr const char* processType(std::string_view list)
    {
        if (list == BUILDINGS) return "buildings";
        if (list == UPGRADES) return "shipsupgrades";
        if (list == SCIENCES) return "sciences";
        if (list == SHIPS) return "ships";
        if (list == DEFENCES) return "defence";
        return "";
    }
};
