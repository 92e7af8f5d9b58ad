/*
 * Decides from a record and its row's state what a refresh does to each button. Each function
 * starts with all members unset and fills in only what it decides, so an unset one means the row
 * keeps what it has. Ships are judged by their QueueId, the other kinds mainly by InProgress.
 */
#include "economy/ActionRowButtons.h"

namespace {

// Sciences and ship upgrades are never demolished: the button shows, faded.
void notDemolished(ActionRowButtons& b, bool canUpgrade)
{
    b.boost = false;
    b.demolish = true;
    b.demolishPressable = false;
    // Only red is decided here; white is left to the caller, so an upgrade that can be ordered
    // keeps its colour.
    if (!canUpgrade) b.buildWhite = false;
}

// Cancel shows on every row; it can be pressed while the item runs or waits in the queue.
template <typename Record>
void cancelFor(ActionRowButtons& b, const Record& item)
{
    b.cancel = true;
    b.cancelPressable = item.InProgress || !item.QueueId.empty();
}

}  // namespace

ActionRowButtons ActionRowButtons::building(const Building& item, const Row& row)
{
    ActionRowButtons b;
    if (item.InProgress) {
        b.build2 = b.build3 = false;
        b.boost = !row.boostResting;
        b.demolish = false;
    } else {
        if (!row.ordering) {
            b.build = true;
            b.buildWhite = item.CanUpgrade;
        }
        // Any other number of options leaves the two extra buttons as they are; it does not hide
        // them.
        if (row.buyOptions == 3) b.build2 = b.build3 = true;
        b.boost = false;
        b.demolish = true;
    }
    cancelFor(b, item);
    return b;
}

ActionRowButtons ActionRowButtons::upgrade(const Upgrade& item, const Row& row)
{
    ActionRowButtons b;
    if (item.InProgress) {
        b.build2 = b.build3 = false;
        b.boost = !row.boostResting;
        b.demolish = false;
    } else {
        if (row.buyOptions == 3) b.build = b.build2 = b.build3 = true;
        notDemolished(b, item.CanUpgrade);
    }
    cancelFor(b, item);
    return b;
}

ActionRowButtons ActionRowButtons::science(const Science& item, const Row& row)
{
    ActionRowButtons b;
    if (item.InProgress) {
        // Unlike buildings and upgrades, a running science shows its boost whatever
        // row.boostResting says.
        b.boost = true;
        b.demolish = false;
    } else {
        if (!row.ordering) {
            b.build = true;
            b.buildWhite = item.CanUpgrade;
        }
        notDemolished(b, item.CanUpgrade);
    }
    cancelFor(b, item);
    return b;
}

ActionRowButtons ActionRowButtons::ship(const Ship& item, const Row& row)
{
    ActionRowButtons b;
    b.demolish = false;
    b.cancel = true;
    b.build = true;
    // Tested before CanConstruct, so a queued ship stays white even when another could not be
    // built.
    bool queued = !item.QueueId.empty();
    if (queued) {
        b.buildWhite = true;
        b.build2 = b.build3 = false;
        b.boost = !row.boostResting;
    } else if (item.CanConstruct) {
        b.buildWhite = true;
        b.buildPressable = true;
        b.boost = false;
    } else {
        b.buildWhite = false;
    }
    b.cancelPressable = queued;
    return b;
}

ActionRowButtons ActionRowButtons::defence(const Defence& item, const Row&)
{
    ActionRowButtons b;
    b.build = true;
    b.demolish = false;
    cancelFor(b, item);
    // An idle defence keeps the colour it had.
    if (item.InProgress) b.buildWhite = true;
    b.boost = item.InProgress;
    return b;
}
