// The registration view, the main menu and the welcome popup at a phone's size: every control a
// thumb can hit, every text readable, nothing off the screen.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "support/ScriptedClientTest.h"

namespace {

// Goes depth first, each parent before its children. The starting node itself is not passed to fn,
// and a hidden child is skipped with everything below it.
void forEachShown(kv::Node& node, const std::function<void(kv::Node&)>& fn)
{
    for (auto& child : node.children()) {
        if (!child->shown()) continue;
        fn(*child);
        forEachShown(*child, fn);
    }
}

void expectPhoneSized(kv::Node& view)
{
    forEachShown(view, [](kv::Node& node) {
        kv::Rect rect = node.screenRect();
        // The width check alone would accept a control partly off the canvas, so both edges are
        // checked: a control 110 wide must start no further right than kCanvasWidth - 110.
        if (node.isControl()) {
            EXPECT_GE(rect.h, 110) << node.path() << " is a thumb-sized target";
            EXPECT_GE(rect.w, 110) << node.path();
            EXPECT_GE(rect.x, 0) << node.path();
            EXPECT_LE(rect.x + rect.w, kv::kCanvasWidth) << node.path();
            EXPECT_GE(rect.y, 0) << node.path();
            EXPECT_LE(rect.y + rect.h, kv::kCanvasHeight) << node.path();
        }
        // An empty text draws nothing to read, so its font size is free.
        if (node.text() && !node.text()->text().empty())
            EXPECT_GE(node.text()->fontSize(), 26) << node.path() << " is readable on a phone";
        if (node.inputField()) EXPECT_GE(node.inputField()->fontSize(), 36) << node.path();
    });
}

class AccountLayoutTest : public kvtest::ScriptedClientTest {};

TEST_F(AccountLayoutTest, EveryPanelIsMadeForThumbsAndEyes)
{
    if (!ready()) GTEST_SKIP();
    kv::Node* registration = find("registrationView");
    ASSERT_TRUE(registration);
    registration->setActive(true);
    expectPhoneSized(*registration);
    client->click("registrationView/Window/RaceTab");
    ASSERT_TRUE(shown("registrationView/Window/racePanel"));
    // Only shown nodes are measured, so the race panel needs this second pass with its tab open;
    // the first pass covers the view as it opens.
    expectPhoneSized(*registration);
    registration->setActive(false);

    shell->EnableMenuView();
    ASSERT_TRUE(shown("menuView"));
    expectPhoneSized(*shell->menuView);
    shell->EnableMenuView();

    kv::Node* popup = find("StartingPopup");
    ASSERT_TRUE(popup && popup->shown());
    // The popup is measured as it stands half a second later, not on its first frame.
    client->advance(0.5);
    expectPhoneSized(*popup);
}

}  // namespace
