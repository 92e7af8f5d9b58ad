// The registration view, the main menu and the welcome popup at a phone's size: every control a
// thumb can hit, every text readable, nothing off the screen.
#include <algorithm>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "account/DemoHint.h"
#include "platform/Node.h"
#include "support/ScriptedClientTest.h"

namespace {

// Visits the descendants depth first, each parent before its children, without passing the
// starting node itself. A hidden child is skipped with everything below it, so a panel must be
// opened before its contents can be checked.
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
        // Size and screen bounds are asked of controls, in canvas units; texts and input fields
        // below are held to a font size only.
        if (node.isControl()) {
            EXPECT_GE(rect.h, 110) << node.path() << " is a thumb-sized target";
            EXPECT_GE(rect.w, 110) << node.path();
            EXPECT_GE(rect.x, 0) << node.path();
            EXPECT_LE(rect.x + rect.w, kv::kCanvasWidth) << node.path();
            EXPECT_GE(rect.y, 0) << node.path();
            EXPECT_LE(rect.y + rect.h, kv::kCanvasHeight) << node.path();
        }
        // An empty text has nothing to read, so its font size does not matter.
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
    // The first pass skipped the race panel while it was hidden; opening its tab brings its
    // controls into a second pass.
    client->click("registrationView/Window/RaceTab");
    ASSERT_TRUE(shown("registrationView/Window/racePanel"));
    expectPhoneSized(*registration);
    registration->setActive(false);

    shell->EnableMenuView();
    ASSERT_TRUE(shown("menuView"));
    expectPhoneSized(*shell->menuView);
    shell->EnableMenuView();

    kv::Node* popup = find("StartingPopup");
    ASSERT_TRUE(popup && popup->shown());
    client->advance(0.5);
    expectPhoneSized(*popup);
}

// The demo hint comes on the demo universe only; where it shows, it keeps clear of every control of
// the login view.
TEST_F(AccountLayoutTest, TheDemoHintFitsUnderTheLoginPanelClearOfEveryControl)
{
    if (!ready()) GTEST_SKIP();
    kv::Node* hint = find("loginView/demoHint");
    ASSERT_TRUE(hint);
    EXPECT_FALSE(hint->shown()) << "the test configuration has no demo commander";
    find("StartingPopup")->setActive(false);
    // The hint is shown by hand because this configuration never brings it up.
    hint->behaviour<DemoHint>()->show({"commander", "demo-pass-2026"});
    ASSERT_TRUE(hint->shown());
    kv::Node* view = find("loginView");
    expectPhoneSized(*view);

    // Canvas units point up: a rect's y is its lower edge.
    kv::Rect panel = find("loginView/LoginPanel")->screenRect();
    kv::Rect under = hint->screenRect();
    // The hint's top edge is y + h: at y 300 and height 120 it is 420, so the panel must start at
    // 420 or higher.
    EXPECT_LE(under.y + under.h, panel.y) << "under the login panel";
    std::vector<kv::Node*> controls;
    forEachShown(*view, [&](kv::Node& node) {
        if (node.isControl()) controls.push_back(&node);
    });
    // Makes sure the walk really reached this button; without it the overlap check below could
    // pass without having looked at it.
    ASSERT_NE(std::find(controls.begin(), controls.end(), find("playDemo")), controls.end());
    // Starting j after i compares each pair once and no control with itself: four controls make
    // six pairs.
    for (std::size_t i = 0; i < controls.size(); i++)
        for (std::size_t j = i + 1; j < controls.size(); j++) {
            kv::Rect a = controls[i]->screenRect();
            kv::Rect b = controls[j]->screenRect();
            // Two rects are apart when they are separated along at least one axis. Touching edges
            // count as apart: spans 0 to 200 and 200 to 400 do not overlap.
            bool apart = a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
            EXPECT_TRUE(apart) << controls[i]->path() << " overlaps " << controls[j]->path();
        }
    kv::Rect message = find("messagePanelText")->screenRect();
    EXPECT_LE(message.y + message.h, under.y) << "a refused login's text stays readable under it";
}

}  // namespace
