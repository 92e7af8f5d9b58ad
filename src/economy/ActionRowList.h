#pragma once

#include <string>

#include "platform/JsonValue.h"

namespace kv {
class Node;
}

// What a row of the action view asks of the list it belongs to. The view hands each row it makes a
// weak reference to one of these, so a row never reaches for the view itself and does nothing once
// the view is gone.
class ActionRowList {
public:
    virtual ~ActionRowList() = default;

    // The planet the list shows, and the player's first planet (sciences and upgrades are ordered
    // there); empty when the list has none.
    virtual std::string currentPlanetId() const = 0;
    virtual std::string firstPlanetId() const = 0;
    // Where the list's rows sit while the list is shown; null when it is not.
    virtual kv::Node* shownContainer() const = 0;
    // An order, a cancel or a boost changed stocks and queues: the list is fetched again.
    virtual void refreshList() = 0;
    // The queue of the list's planet, for rows that poll it: the rows asking in one frame share one
    // request, whose reply goes to every row of the list (CreateActionElement::onGetQueCallback).
    virtual void askQueue() = 0;
    // A row's remaining time, added to the list's display.
    virtual void addRemainingTime(int hours, int minutes, int seconds) = 0;
    // The reply to a commander ship order (training, repair, upgrade or a cancel of one).
    virtual void commanderShipOrdered(const kv::JsonValue& response) = 0;
};
