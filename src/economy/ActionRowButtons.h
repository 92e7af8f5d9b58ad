#pragma once

#include <optional>

#include "shell/Building.h"
#include "shell/Defence.h"
#include "shell/Science.h"
#include "shell/Ship.h"
#include "shell/Upgrade.h"

// What an action row's refresh does to its buttons, from its record and the row's state: each
// button shown, hidden or left as it is, the build button white (can be ordered) or red, and which
// buttons can be pressed. No nodes in it; the row applies it.
struct ActionRowButtons {
    // What the row knows besides its record.
    struct Row {
        // Some row's order is on its way: the build buttons stay as the order left them.
        bool ordering = false;
        // The boost was used less than its delay ago: its button stays hidden.
        bool boostResting = false;
        int buyOptions = 1;
    };

    // nullopt: left as it is.
    std::optional<bool> build, build2, build3, boost, demolish, cancel;
    std::optional<bool> buildWhite;
    std::optional<bool> buildPressable, demolishPressable, cancelPressable;

    static ActionRowButtons building(const Building& item, const Row& row);
    static ActionRowButtons upgrade(const Upgrade& item, const Row& row);
    static ActionRowButtons science(const Science& item, const Row& row);
    static ActionRowButtons ship(const Ship& item, const Row& row);
    static ActionRowButtons defence(const Defence& item, const Row& row);

    bool operator==(const ActionRowButtons&) const = default;
};
