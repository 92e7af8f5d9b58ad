#pragma once

#include "shell/LanguageManager.h"

#include <optional>
#include <string>

#include "shell/Defence.h"
#include "shell/Science.h"
#include "shell/Ship.h"
#include "shell/Upgrade.h"

// The help paragraphs of the action rows: what an item does, what it needs and the names the three
// races give it, by kind and id. The ship table also serves the ship upgrades, whose ids are ship
// kinds. An id without a text has no help. The costs are the row's to add.
class ItemHelp {
public:
    static std::optional<std::string> building(int id);
    static std::optional<std::string> ship(int id);
    static std::optional<std::string> science(int id);
    static std::optional<std::string> defence(int id);
    // A row's help: the item's text followed by its costs (and what else its kind needs); none
    // when the item has no text.
    static std::optional<std::string> withCosts(const Science& item);
    static std::optional<std::string> withCosts(const Ship& item);
    static std::optional<std::string> withCosts(const Defence& item);
    static std::optional<std::string> withCosts(const Upgrade& item);
    // The action view's help for a list, followed by the note every list shares.
    static std::string list(const std::string& actionType);
    static constexpr const char* kCommonNote = textId(
        "\n\nPress the planet name to refresh information.\n\nNote : All Items are in Queue. Acceleration of the "
        "chosen Item will accelerate its position in the Queue but will not be ready till the items before it "
        "are done.");
    // The commander ship help of a commander ship number 1 to 12.
    static std::optional<std::string> commanderShip(int id);
};
