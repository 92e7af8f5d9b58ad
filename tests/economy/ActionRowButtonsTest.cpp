// What a row's refresh does to its buttons, kind by kind, from its record and the row's state.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "economy/ActionRowButtons.h"

namespace {

using Row = ActionRowButtons::Row;

// Shown buttons as letters: B build, 2 and 3 the extra build buttons, S boost (speed up),
// D demolish, C cancel; lower case hidden, absent left as it is. Then the build colour (W white,
// R red) and the pressable ones (b, d, c; "!" before one that cannot be pressed).
std::string describe(const ActionRowButtons& b)
{
    // Builds a compact text from the optional settings, so that one string comparison covers the
    // whole result and a failure prints both sides readably.
    std::string out;
    // An optional without a value adds nothing, which keeps "leave this button alone" apart from
    // "hide it".
    auto shown = [&](std::optional<bool> on, char letter) {
        if (on) out += *on ? letter : static_cast<char>(std::tolower(letter));
    };
    shown(b.build, 'B');
    shown(b.build2, '2');
    shown(b.build3, '3');
    shown(b.boost, 'S');
    shown(b.demolish, 'D');
    shown(b.cancel, 'C');
    // This space is written even when no colour follows. With the space each pressable part brings
    // along, a result without a colour has two in a row, as in "sDC  !c".
    out += " ";
    if (b.buildWhite) out += *b.buildWhite ? "W" : "R";
    auto pressable = [&](std::optional<bool> on, const char* name) {
        if (on) out += std::string(" ") + (*on ? "" : "!") + name;
    };
    pressable(b.buildPressable, "b");
    pressable(b.demolishPressable, "d");
    pressable(b.cancelPressable, "c");
    return out;
}

struct Case {
    const char* what;
    // Held as a function, so the buttons are worked out in the loop at the end. The lambdas
    // capture the row states by reference, so they must not outlive the test body.
    std::function<ActionRowButtons()> buttons;
    std::string expected;
};

// An empty queue id stands for a building with no queue entry; a filled one makes cancel pressable
// in the cases below.
Building building(bool inProgress, bool canUpgrade, std::string queue = "")
{
    Building b;
    b.InProgress = inProgress;
    b.CanUpgrade = canUpgrade;
    b.QueueId = std::move(queue);
    return b;
}

// Serves the upgrade and science records, which share these three field names. The record type
// appears only in the return type, so callers must name it, as in levelled<Science>(false, true).
template <typename Record>
Record levelled(bool inProgress, bool canUpgrade, std::string queue = "")
{
    Record r;
    r.InProgress = inProgress;
    r.CanUpgrade = canUpgrade;
    r.QueueId = std::move(queue);
    return r;
}

// Ships are given no in-progress flag here: a filled queue id alone makes the cases below count as
// training.
Ship ship(bool canConstruct, std::string queue = "")
{
    Ship s;
    s.CanConstruct = canConstruct;
    s.QueueId = std::move(queue);
    return s;
}

// Defences are given no "can build" flag, and being queued and being in training are separate
// cases.
Defence defence(bool inProgress, std::string queue = "")
{
    Defence d;
    d.InProgress = inProgress;
    d.QueueId = std::move(queue);
    return d;
}

TEST(ActionRowButtonsTest, EachKindShowsWhatItsRecordAllows)
{
    // The flags are, in order, an order on its way and a boost just made; the number is how many
    // build buttons the row has.
    const Row idle{}, ordering{true, false, 1}, resting{false, true, 1}, three{false, false, 3};
    // Read "BsDC W !c" as build, demolish and cancel shown, boost hidden, build white, cancel not
    // pressable. Build's own pressable setting is left alone there, so no "b" appears. A queue id
    // of "7" turns "!c" into "c". The resting state hides boost for a building under way ("S"
    // becomes "s") but not for a science or a defence. Ships in training stay white even when
    // CanConstruct is false.
    const std::vector<Case> cases = {
        {"a building that can be built", [&] { return ActionRowButtons::building(building(false, true), idle); },
         "BsDC W !c"},
        {"a building too dear", [&] { return ActionRowButtons::building(building(false, false), idle); }, "BsDC R !c"},
        {"a building while another order is on its way",
         [&] { return ActionRowButtons::building(building(false, true), ordering); }, "sDC  !c"},
        {"a building queued", [&] { return ActionRowButtons::building(building(false, false, "7"), idle); },
         "BsDC R c"},
        {"a building under way", [&] { return ActionRowButtons::building(building(true, false, "7"), idle); },
         "23SdC  c"},
        {"a building under way just after a boost",
         [&] { return ActionRowButtons::building(building(true, false, "7"), resting); }, "23sdC  c"},
        {"a building with three build buttons",
         [&] { return ActionRowButtons::building(building(false, true), three); }, "B23sDC W !c"},
        {"an upgrade that can be ordered",
         [&] { return ActionRowButtons::upgrade(levelled<Upgrade>(false, true), idle); }, "sDC  !d !c"},
        {"an upgrade too dear", [&] { return ActionRowButtons::upgrade(levelled<Upgrade>(false, false), idle); },
         "sDC R !d !c"},
        {"an upgrade under way",
         [&] { return ActionRowButtons::upgrade(levelled<Upgrade>(true, false, "9"), resting); }, "23sdC  c"},
        {"a science that can be researched",
         [&] { return ActionRowButtons::science(levelled<Science>(false, true), idle); }, "BsDC W !d !c"},
        {"a science too dear", [&] { return ActionRowButtons::science(levelled<Science>(false, false), idle); },
         "BsDC R !d !c"},
        {"a science while another order is on its way",
         [&] { return ActionRowButtons::science(levelled<Science>(false, true), ordering); }, "sDC  !d !c"},
        {"a science under way, boosted or not",
         [&] { return ActionRowButtons::science(levelled<Science>(true, false, "3"), resting); }, "SdC  c"},
        {"ships that can be built", [&] { return ActionRowButtons::ship(ship(true), idle); }, "BsdC W b !c"},
        {"ships that cannot be built", [&] { return ActionRowButtons::ship(ship(false), idle); }, "BdC R !c"},
        {"ships in training", [&] { return ActionRowButtons::ship(ship(false, "5"), idle); }, "B23SdC W c"},
        {"ships in training just after a boost", [&] { return ActionRowButtons::ship(ship(true, "5"), resting); },
         "B23sdC W c"},
        {"a defence", [&] { return ActionRowButtons::defence(defence(false), idle); }, "BsdC  !c"},
        {"a defence queued", [&] { return ActionRowButtons::defence(defence(false, "4"), idle); }, "BsdC  c"},
        {"a defence in training", [&] { return ActionRowButtons::defence(defence(true, "4"), resting); }, "BSdC W c"},
    };
    // A mismatch does not stop the loop, so one run reports each failing kind by its description.
    for (const Case& c : cases) EXPECT_EQ(describe(c.buttons()), c.expected) << c.what;
}

}  // namespace
