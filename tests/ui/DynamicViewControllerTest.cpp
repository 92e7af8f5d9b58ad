// The message dialog inside the whole headless client on the real screen layout, opened through
// the shell's two entries and driven by taps on its buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/InputEvent.h"
#include "platform/InputRouter.h"
#include "platform/Node.h"
#include "platform/Scene.h"
#include "shell/GameManager.h"
#include "support/HeadlessClient.h"
#include "support/NullHttpClient.h"
#include "ui/DynamicPopUp.h"
#include "ui/DynamicViewController.h"

namespace {

// Paths of the dialog's two buttons in the screen layout; renaming a node there breaks the lookups
// here.
constexpr const char* kLeft = "dynamicView/Window/leftBtnUI";
constexpr const char* kRight = "dynamicView/Window/rightBtnUI";

// Runs the client with an HTTP client that records requests, so tests can look at what was sent.
// http is declared before client because client is built on it.
class DynamicViewControllerTest : public ::testing::Test {
protected:
    DynamicViewControllerTest()
    {
        // GameManager::instance is read only after a first frame has run. A constructor cannot use
        // ASSERT, so a missing dialog is recorded as a failure and left null, and each test begins
        // with ASSERT_TRUE(dialog) to stop before using it.
        client.frame();
        shell = GameManager::instance;
        if (shell && shell->dynamicView) dialog = shell->dynamicView->behaviour<DynamicViewController>();
        if (!dialog) ADD_FAILURE() << "no dialog on the screen layout";
        // Sounds from the start of the client are dropped, so the counts in a test begin at zero.
        client.test.sound.clear();
    }

    bool shown() const { return shell->dynamicView->shown(); }
    kv::Node* left() const { return client.find(kLeft); }
    kv::Node* right() const { return client.find(kRight); }
    // The label is the text node that is the button's first child, and it can be read while the
    // button is hidden.
    static std::string label(kv::Node* button) { return button->child(0)->text()->text(); }
    std::string message() const { return dialog->textUI->text(); }
    long comms() const
    {
        const auto& played = client.test.sound.played();
        return std::count(played.begin(), played.end(), "Sounds/comm");
    }

    kvtest::NullHttpClient http;
    kvtest::HeadlessClient client{http, "http://127.0.0.1:9"};
    GameManager* shell = nullptr;
    DynamicViewController* dialog = nullptr;
};

}  // namespace

TEST_F(DynamicViewControllerTest, MessageTypesSetButtonsAndLabels)
{
    ASSERT_TRUE(dialog);
    struct Case {
        const char* type;
        const char* leftLabel;
        bool rightShown;
        const char* rightLabel;
    };
    // The order of the rows matters, because one dialog is reused and keeps its state.
    // notEnoughResources sets "Close" on the button it hides, although speedUp had left "No"
    // there. oneButtonError leaves the label alone, so the "No" of the second speedUp row remains.
    // An unknown type falls back to "OK" and "Close" with both buttons shown.
    const Case cases[] = {
        {"noConnection", "Retry", true, "Close"},
        {"speedUp", "Yes", true, "No"},
        {"notEnoughResources", "OK", false, "Close"},
        {"speedUp", "Yes", true, "No"},
        // Its hidden right button keeps the label of the type before.
        {"oneButtonError", "OK", false, "No"},
        {"noConnection", "Retry", true, "Close"},
        {"OneButtonError", "OK", true, "Close"},  // types compare case-sensitively
        {"whatever", "OK", true, "Close"},
    };
    for (const auto& c : cases) {
        shell->EnableDynamicView(std::string("text of ") + c.type, c.type);
        ASSERT_TRUE(shown()) << c.type;
        EXPECT_EQ(message(), std::string("text of ") + c.type);
        EXPECT_EQ(dialog->type, c.type);
        EXPECT_TRUE(left()->shown()) << c.type;
        EXPECT_EQ(label(left()), c.leftLabel) << c.type;
        EXPECT_EQ(right()->shown(), c.rightShown) << c.type;
        EXPECT_EQ(label(right()), c.rightLabel) << c.type;
    }
}

// A lone button sits in the middle of the band the two buttons share, with no empty half.
TEST_F(DynamicViewControllerTest, ALoneButtonIsCentredWhereBothButtonsWouldBe)
{
    ASSERT_TRUE(dialog);
    auto centreY = [](kv::Node* button) { return button->screenRect().y + button->screenRect().h / 2; };
    shell->EnableDynamicView("two", "noConnection");
    // The two-button layout is measured first as the reference. With centres at 300 and 200, for
    // example, a lone button belongs at 250.
    float leftY = centreY(left()), rightY = centreY(right());
    float leftX = left()->screenRect().x;
    // Two lone types in a row are followed by two types with both buttons. A position moved
    // relative to the last one, not set from the original, would drift here.
    for (const char* type : {"oneButtonError", "notEnoughResources", "noConnection", "speedUp"}) {
        shell->EnableDynamicView("text", type);
        bool alone = !right()->shown();
        EXPECT_FLOAT_EQ(centreY(left()), alone ? (leftY + rightY) / 2 : leftY) << type;
        EXPECT_FLOAT_EQ(left()->screenRect().x, leftX) << type;
    }
    // Confirmations come through the shell's other entry, which must also undo the centring left
    // by a lone button.
    shell->EnableDynamicView("alone", "oneButtonError");
    shell->EnableDynamicViewForObject("confirm?", "confirmOzone", nullptr);
    EXPECT_FLOAT_EQ(centreY(left()), leftY) << "a confirmation has both buttons again";
}

TEST_F(DynamicViewControllerTest, PlainButtonsOnlyCloseTheDialog)
{
    ASSERT_TRUE(dialog);
    const std::pair<const char*, const char*> cases[] = {
        {"oneButtonError", kLeft}, {"notEnoughResources", kLeft}, {"whatever", kLeft}, {"whatever", kRight}};
    // Each type is opened anew for its button, since the click before has closed the dialog.
    for (const auto& [type, button] : cases) {
        shell->EnableDynamicView("Success!", type);
        client.click(button);
        EXPECT_FALSE(shown()) << type << " " << button;
    }
    // A confirmation type without an action of its own still gets its labels, and OK just closes
    // it.
    shell->EnableDynamicViewForObject("Are you sure?", "confirmSomethingElse", nullptr);
    EXPECT_EQ(label(left()), "OK");
    EXPECT_EQ(label(right()), "Close");
    client.click(kLeft);
    EXPECT_FALSE(shown());
    // Closing with the right button quits only for noConnection, and the "whatever" case above
    // must not have done so.
    EXPECT_EQ(client.test.system.quitCalls, 0);
}

TEST_F(DynamicViewControllerTest, NoConnectionRetriesOrQuits)
{
    ASSERT_TRUE(dialog);
    shell->EnableDynamicView("No Internet Connection", "noConnection");
    // The client may have sent requests while starting, so the new one is counted from here.
    auto sentBefore = http.sent.size();
    client.click(kLeft);
    EXPECT_FALSE(shown());
    // Exactly one request more, and it goes to the probe address from the client's configuration.
    ASSERT_EQ(http.sent.size(), sentBefore + 1) << "Retry starts a new probe";
    EXPECT_EQ(http.sent.back().url, client.config.probeUrl);
    EXPECT_EQ(client.test.system.quitCalls, 0);

    shell->EnableDynamicView("No Internet Connection", "noConnection");
    client.click(kRight);
    EXPECT_EQ(client.test.system.quitCalls, 1);
}

TEST_F(DynamicViewControllerTest, SpeedUpYesRunsTheEventBeforeClosingAndNoRunsNothing)
{
    ASSERT_TRUE(dialog);
    std::vector<bool> shownWhenRun;
    // Records whether the dialog is still visible at the moment the event runs, which shows the
    // order of the event and the closing.
    auto event = [&] { shownWhenRun.push_back(shown()); };
    shell->EnableDynamicView("Speed up for 5 credits?", "speedUp", event);
    client.click(kRight);
    EXPECT_FALSE(shown());
    EXPECT_TRUE(shownWhenRun.empty());

    // The event is passed again with each opening. The earlier No only closed the dialog.
    shell->EnableDynamicView("Speed up for 5 credits?", "speedUp", event);
    client.click(kLeft);
    EXPECT_FALSE(shown());
    // One entry means that the event ran once, although it was handed over twice; its value true
    // means it ran before the dialog was hidden.
    EXPECT_EQ(shownWhenRun, std::vector<bool>{true});
}

TEST_F(DynamicViewControllerTest, OnlyMessagesPlayTheCommSound)
{
    ASSERT_TRUE(dialog);
    shell->EnableDynamicView("one", "oneButtonError");
    // The dialog is already visible here, so the sound belongs to the message and not to the
    // change from hidden to shown.
    shell->EnableDynamicView("two", "whatever");  // while shown: again
    EXPECT_EQ(comms(), 2);
    shell->EnableDynamicViewForObject("Confirm Ozone purchase?", "confirmOzone", nullptr);
    shell->DisableDynamicView();
    // Confirmations stay silent both over a visible dialog and when they open a hidden one.
    shell->EnableDynamicViewForObject("Confirm Ozone purchase?", "confirmOzone", nullptr);
    EXPECT_EQ(comms(), 2);
    // The total is compared too, so a sound of another name would also be noticed.
    EXPECT_EQ(client.test.sound.played().size(), 2u);
}

TEST_F(DynamicViewControllerTest, ConfirmationsRunTheirActionThenClose)
{
    ASSERT_TRUE(dialog);
    std::vector<std::string> calls;
    // Each hook only notes its name, so calls shows which one ran and with which number.
    auto& hooks = dialog->hooks;
    hooks.buyProtection = [&] { calls.push_back("protection"); };
    hooks.buyVacation = [&] { calls.push_back("vacation"); };
    hooks.buyPackage = [&](int n) { calls.push_back("package " + std::to_string(n)); };
    hooks.buyResource = [&](int n) { calls.push_back("resource " + std::to_string(n)); };
    hooks.confirmedOzone = [&] { calls.push_back("ozone"); };
    hooks.confiremedResource = [&] { calls.push_back("resource"); };
    // Types ending in a digit reach a hook with that number: confirmPremium2 calls buyPackage(2).
    // confirmResource1 and confirmResource differ only in the digit but lead to different hooks,
    // buyResource(1) and confiremedResource.
    const std::pair<const char*, const char*> cases[] = {
        {"confirmProtection", "protection"}, {"confirmVacation", "vacation"},    {"confirmPremium1", "package 1"},
        {"confirmPremium2", "package 2"},    {"confirmResource1", "resource 1"}, {"confirmOzone", "ozone"},
        {"confirmResource", "resource"},
    };
    for (const auto& [type, action] : cases) {
        shell->EnableDynamicView("before", "oneButtonError");  // hides the right button
        shell->EnableDynamicViewForObject("Are you sure?", type, nullptr);
        EXPECT_TRUE(right()->shown()) << type;
        EXPECT_EQ(label(left()), "OK") << type;
        EXPECT_EQ(label(right()), "Close") << type;
        // Close is tried first and must run nothing. calls is emptied after each row, so an entry
        // here could only come from this click.
        client.click(kRight);
        EXPECT_FALSE(shown()) << type;
        EXPECT_TRUE(calls.empty()) << type;

        shell->EnableDynamicViewForObject("Are you sure?", type, nullptr);
        client.click(kLeft);
        EXPECT_FALSE(shown()) << type;
        // The dialog was opened twice for this type. Exactly one call shows that the handler of
        // the first opening was replaced and not kept beside the new one.
        EXPECT_EQ(calls, std::vector<std::string>{action}) << type;
        calls.clear();
    }
}

TEST_F(DynamicViewControllerTest, ConfirmationWhoseActionReopensTheDialog)
{
    ASSERT_TRUE(dialog);
    int resourceBuys = 0, confirmedResources = 0;
    dialog->hooks.buyResource = [&](int package) {
        EXPECT_EQ(package, 1);
        resourceBuys++;
        // Opens the next confirmation from inside the click on the left button, so that button's
        // handlers are replaced while one of them is running.
        shell->EnableDynamicViewForObject("Confirm resource purchase?", "confirmResource", nullptr);
    };
    dialog->hooks.confiremedResource = [&] { confirmedResources++; };
    shell->EnableDynamicViewForObject("Are you sure you want this resource package?", "confirmResource1", nullptr);
    client.click(kLeft);
    // The hide step of the same click closes the new confirmation.
    EXPECT_FALSE(shown());
    EXPECT_EQ(resourceBuys, 1);
    EXPECT_EQ(confirmedResources, 0);
    // Though hidden again, the dialog holds the type and text of the second confirmation, not of
    // the one that was clicked.
    EXPECT_EQ(dialog->type, "confirmResource");
    EXPECT_EQ(message(), "Confirm resource purchase?");
    // One handler: the new one took the place of the old instead of joining it.
    EXPECT_EQ(left()->button()->onClick.size(), 1u);

    // The handlers wired during that click are the ones of the next click.
    shell->dynamicView->setActive(true);
    // setActive shows the dialog without passing through the shell's entry, so this click uses
    // what the last click wired: confirmedResources rises to 1 and resourceBuys stays at 1.
    client.click(kLeft);
    EXPECT_EQ(resourceBuys, 1);
    EXPECT_EQ(confirmedResources, 1);
    EXPECT_FALSE(shown());
}

TEST_F(DynamicViewControllerTest, CancelConfirmationActsOnTheRowItWasOpenedFor)
{
    ASSERT_TRUE(dialog);
    std::vector<kv::Node*> cancelled;
    // Keeps the address of the row it is given, so the test can tell the two rows apart.
    dialog->hooks.cancelRow = [&](kv::Node& row) { cancelled.push_back(&row); };
    kv::Node& rows = client.scene->root().createChild("rows");
    kv::Node& first = rows.createChild("row1");
    kv::Node& second = rows.createChild("row2");

    shell->EnableDynamicViewForObject("Are you sure you want to cancel?", "confirmCancelBuilding", &first);
    // A type that needs no row leaves gameObjectRef untouched, even when another node is passed
    // with it.
    shell->EnableDynamicViewForObject("Confirm Ozone purchase?", "confirmOzone", &second);  // keeps the row
    EXPECT_EQ(dialog->gameObjectRef, &first);
    shell->EnableDynamicViewForObject("Are you sure you want to cancel?", "confirmCancelBuilding", &second);
    client.click(kLeft);
    // The last cancel question decides: the row is second, although the reference held first until
    // then.
    EXPECT_EQ(cancelled, std::vector<kv::Node*>{&second});
    EXPECT_FALSE(shown());

    // A list rebuilt while the question is up: the row is gone, nothing is cancelled.
    shell->EnableDynamicViewForObject("Are you sure you want to cancel?", "confirmCancelBuilding", &first);
    // Destroying the parent takes row1 with it. After the next frame the dialog's reference reads
    // null, so the click finds no row and the count stays at the 1 from above.
    client.scene->destroy(&rows);
    client.frame();
    EXPECT_EQ(dialog->gameObjectRef, nullptr);
    client.click(kLeft);
    EXPECT_EQ(cancelled.size(), 1u);
    EXPECT_FALSE(shown());
}

TEST_F(DynamicViewControllerTest, LogoutAcceptShowsTheLoginView)
{
    ASSERT_TRUE(dialog);
    // Goes from the login view to the game view first; otherwise the change back made by
    // LogoutAccept could not be seen.
    shell->ChangeView(shell->loginView, shell->gameView);
    dialog->LogoutAccept();
    EXPECT_FALSE(shell->gameView->shown());
    EXPECT_TRUE(shell->loginView->shown());
    EXPECT_EQ(shell->CurrentView, shell->loginView);
}

TEST_F(DynamicViewControllerTest, OpensOverAPopupAndTakesTheTap)
{
    ASSERT_TRUE(dialog);
    // The popup is added to the root after the dialog and covers the screen with its overlay, so
    // the dialog must come to the front when it opens.
    auto popup = std::make_shared<DynamicPopUp>(*client.scene);
    popup->Create();
    popup->SetName("UniversePopup");
    popup->GetBounds(*popup->mainContainer);
    popup->SetBackground();
    popup->FinishDrawing();
    shell->EnableDynamicView("Cannot connect to server", "noConnection");
    // The last child of the root lies on top, so the dialog has to be moved behind the popup in
    // the list.
    EXPECT_EQ(client.scene->root().children().back().get(), shell->dynamicView);

    kv::Rect close = right()->screenRect();
    // The tap is sent through the router by position, so the topmost node at that point receives
    // it.
    kv::Vec2 at{close.x + close.w / 2, close.y + close.h / 2};
    kv::InputEvent event;
    event.position = at;
    for (auto type : {kv::InputEvent::Type::PointerDown, kv::InputEvent::Type::PointerUp}) {
        event.type = type;
        client.router->handle(event);
    }
    // The noConnection Close button got the tap and asked to quit. Had the popup's overlay taken
    // it, the popup would be queued for destruction.
    EXPECT_EQ(client.test.system.quitCalls, 1);
    EXPECT_FALSE(popup->baseObject->destroyQueued());
}
