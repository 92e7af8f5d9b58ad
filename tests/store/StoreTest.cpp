// The store in the headless client against a scripted server: its confirmations, the form calls
// they end in, the planet chooser, the info box and the live credits label.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Node.h"
#include "shell/PlayerManager.h"
#include "store/Storeview_Parent.h"
#include "support/LogCapture.h"
#include "support/LoggedInClientTest.h"
#include "ui/DynamicViewController.h"

namespace {

using kvtest::ScriptedPlanet;

// The dialog's left button confirms and its right one closes; the tests reach both by path.
constexpr const char* kOk = "dynamicView/Window/leftBtnUI";
constexpr const char* kClose = "dynamicView/Window/rightBtnUI";

// Aurora has both ozone flags set, Brine just the warning and Cinder neither, which covers the
// three texts of the chooser. Brine and Cinder leave out their resources and get the defaults of
// ScriptedPlanet.
const std::vector<ScriptedPlanet> kPlanets = {
    {.id = "31",
     .name = "Aurora",
     .metal = 1200,
     .crystal = 900,
     .gas = 40,
     .ozoneWarning = true,
     .ozoneProblem = true},
    {.id = "32", .name = "Brine", .ozoneWarning = true},
    {.id = "33", .name = "Cinder"},
};

class StoreTest : public kvtest::LoggedInClientTest {
protected:
    // The store asks for its packages and plays a sound on opening. Both records are emptied
    // afterwards, so a test sees just what its own clicks cause.
    void openStore()
    {
        network->server = "2";
        click("gameView/IconBar/shoppingView/shopIcon");
        answered();
        server.clearRequests();
        client->test.sound.clear();
    }
    // Skips rows queued for destruction, which may still be children of the list right after it
    // was rebuilt.
    std::vector<kv::Node*> chooserRows() const
    {
        std::vector<kv::Node*> rows;
        for (const auto& child : find("planetChooseListContent")->children())
            if (!child->destroyQueued()) rows.push_back(child.get());
        return rows;
    }
    // The one call of `method` since the requests were last forgotten, as its form fields.
    kv::FormFields onlyCallTo(const std::string& method) const
    {
        // A wrong number of calls is reported here, but the test goes on. Without a call the form
        // comes back empty, so the caller's comparison fails as well instead of reading past the
        // end.
        auto calls = callsTo(method);
        EXPECT_EQ(calls.size(), 1u) << method;
        return calls.empty() ? kv::FormFields{} : calls[0].form;
    }
    // Puts the two fields common to the store's calls in front of the given ones. The order
    // matters, because the forms are compared as sequences.
    static kv::FormFields fields(std::initializer_list<std::pair<std::string, std::string>> rest)
    {
        kv::FormFields all{{"game_id", "borealis"}, {"world_id", "2"}};
        all.insert(all.end(), rest.begin(), rest.end());
        return all;
    }
};

TEST_F(StoreTest, OpeningPlaysItsSoundAndAsksForTheOzonePackages)
{
    if (!ready()) GTEST_SKIP();
    logIn();
    network->server = "2";
    click("gameView/IconBar/shoppingView/shopIcon");
    answered();
    EXPECT_TRUE(shown("storeWindow"));
    EXPECT_EQ(onlyCallTo("Dev_Premium"), fields({{"action", "showOzonePackages"}}));
    EXPECT_EQ(callsTo("Dev_Premium")[0].header("Authorization"), std::string("Basic: ") + kToken);
    // Logging in may leave other sounds in the record, so panelOpen is counted instead of
    // comparing the whole list.
    const auto& sounds = client->test.sound.played();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "Sounds/panelOpen"), 1);
    client->test.sound.clear();
    click("OzoneTab");
    // The comparison yields true for one name only, so the loop checks both that the ozone panel
    // is shown and that the other four are hidden.
    for (const char* panel : {"PremiumPanel", "ProtectionPanel", "OzonePanel", "ResourcesPanel", "CreditsPanel"})
        EXPECT_EQ(shown(panel), std::string(panel) == "OzonePanel") << panel;
    click("closeStore");
    EXPECT_FALSE(shown("storeWindow"));
    // The record was emptied after the opening, so it covers just the press on the tab and the
    // closing, in the order they were heard.
    EXPECT_EQ(client->test.sound.played(),
              (std::vector<std::string>{"Sounds/beep", "Sounds/beep", "Sounds/panelClose"}));
}

TEST_F(StoreTest, EachPurchaseIsConfirmedAndSendsItsFormFields)
{
    if (!ready()) GTEST_SKIP();
    logIn(kPlanets);
    openStore();
    struct Case {
        const char* tab;
        const char* button;
        const char* text;  // none: bought without a confirmation
        const char* type;
        const char* chooserRow;  // a planet to choose first
        const char* method;
        kv::FormFields sent;
    };
    // A row with a chooserRow goes through the planet chooser first, and its planet_id must match
    // the row pressed. The credits purchase has neither chooser nor confirmation and is sent to a
    // different server method.
    const Case cases[] = {
        {"PremiumTab", "Premium_1_Buy", Storeview_Parent::kConfirmPremium1, "confirmPremium1", nullptr, "Dev_Premium",
         fields({{"packageType", "1"}, {"action", "buyPackage"}})},
        {"PremiumTab", "Premium_2_Buy", Storeview_Parent::kConfirmPremium2, "confirmPremium2", nullptr, "Dev_Premium",
         fields({{"packageType", "2"}, {"action", "buyPackage"}})},
        {"ProtectionTab", "Protection_Buy", Storeview_Parent::kConfirmProtection, "confirmProtection", nullptr,
         "Dev_Premium", fields({{"action", "getProtection"}})},
        {"ProtectionTab", "Vacation_Buy", Storeview_Parent::kConfirmVacation, "confirmVacation", nullptr, "Dev_Premium",
         fields({{"action", "getVacation"}})},
        {"OzoneTab", "Ozone_2_Buy", Storeview_Parent::kConfirmOzone, "confirmOzone", "ChooserPlanet_32", "Dev_Premium",
         fields({{"packageId", "2"}, {"action", "buyOzone"}, {"planet_id", "32"}})},
        {"OzoneTab", "Ozone_3_Buy", Storeview_Parent::kConfirmOzone, "confirmOzone", "ChooserPlanet_33", "Dev_Premium",
         fields({{"packageId", "3"}, {"action", "buyOzone"}, {"planet_id", "33"}})},
        {"ResourcesTab", "Resource_1_Buy", Storeview_Parent::kConfirmResource, "confirmResource", "ChooserPlanet_31",
         "Dev_Premium",
         fields({{"packageId", "1"}, {"currencyType", "credits"}, {"action", "buyResources"}, {"planet_id", "31"}})},
        {"CreditsTab", "Credits_3_Buy", nullptr, nullptr, nullptr, "Dev_IAP",
         fields({{"productId", "3"}, {"purchaseToken", "Quibsar"}, {"buyUserName", "Tester"}, {"action", "IAP"}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        click(c.tab);
        click(c.button);
        if (c.chooserRow) {
            EXPECT_TRUE(shown("planetChooserPanel"));
            // The confirmation may not appear until a planet is picked, because the order it leads
            // to needs the planet's id.
            EXPECT_FALSE(dialogShown()) << "the planet comes first";
            // The row is looked up under the chooser's list and pressed by its address. The null
            // check must come before that address is read.
            kv::Node* row = find("planetChooseListContent")->findChild(c.chooserRow);
            ASSERT_TRUE(row);
            click(row->addressPath());
        }
        if (c.text) {
            ASSERT_TRUE(dialogShown());
            EXPECT_EQ(dialogText(), c.text);
            EXPECT_EQ(dialog->type, c.type);
            // Pending requests are given time to finish before the check, so that an order sent
            // too early would be in the record by then.
            answered();
            EXPECT_TRUE(callsTo(c.method).empty()) << "nothing before the confirmation";
            click(kOk);
            EXPECT_FALSE(dialogShown());
        }
        answered();
        EXPECT_EQ(onlyCallTo(c.method), c.sent);
        if (c.chooserRow) {
            EXPECT_TRUE(shown("planetChooserPanel")) << "the chooser stays open";
            // The purchase doesn't close the chooser, so it is closed here; left open, it would
            // still be there for the next case.
            click("closePlanetChooser");
        }
        // The answer to a purchase can bring up a dialog of its own. It is put away and the
        // requests are forgotten, so that the next case again finds no dialog and exactly one
        // call.
        shell->DisableDynamicView();
        server.clearRequests();
    }

    // "Close" buys nothing.
    click("PremiumTab");
    click("Premium_1_Buy");
    // The dialog's close button is the other way out: after it, no premium call may be recorded,
    // not even once pending requests are done.
    click(kClose);
    answered();
    EXPECT_TRUE(callsTo("Dev_Premium").empty());
}

TEST_F(StoreTest, NumbersWithoutAPackageOnlyBeep)
{
    if (!ready()) GTEST_SKIP();
    logIn();
    openStore();
    // Called directly on the store. Neither number has a confirmation text, so each call plays its
    // beep and stops there, with no dialog and no request.
    Storeview_Parent& store = *Storeview_Parent::instance;
    store.confirmPackage(3);
    store.confirmResource(2);
    EXPECT_FALSE(dialogShown());
    EXPECT_EQ(client->test.sound.played(), (std::vector<std::string>{"Sounds/beep", "Sounds/beep"}));
    answered();
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(StoreTest, ThePlayerReadsWhatTheServerAnsweredAPurchase)
{
    if (!ready()) GTEST_SKIP();
    logIn();
    openStore();
    struct Case {
        const char* reply;
        const char* shown;
    };
    // The player reads a short text and not the server's own words. A reply without a message,
    // like the first, counts as an order sent, while the two known messages are each turned into a
    // shorter one.
    const Case cases[] = {
        {R"({"success":true,"premium_until":"2026-06-01 12:00:00"})", "Order successfully sent!"},
        {R"({"isSystemError":false,"message":"You do not have enough Credits in your account. You can purchase Credits in the store."})",
         "Not enough credits."},
        {R"({"message":"You successfully activated Protection mode."})", "Protection mode activated."},
    };
    for (const auto& c : cases) {
        script.set("Dev_Premium", {200, c.reply});
        click("ProtectionTab");
        click("Protection_Buy");
        click(kOk);
        answered();
        // The confirmation was closed by the OK press, so a dialog shown now can only have come
        // from the reply.
        EXPECT_TRUE(dialogShown()) << c.reply;
        EXPECT_EQ(dialogText(), c.shown);
        shell->DisableDynamicView();
    }
}

TEST_F(StoreTest, TheChooserIsBuiltAnewEachTimeItOpens)
{
    if (!ready()) GTEST_SKIP();
    logIn(kPlanets);
    openStore();
    // Opened twice on purpose: if the rows of the first opening stayed, the second would find six
    // instead of three.
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE(opening);
        click("OzoneTab");
        click("Ozone_1_Buy");
        client->frame();
        auto rows = chooserRows();
        ASSERT_EQ(rows.size(), 3u);
        // The rows run down in steps of 200, in the order of the player's planets, and start again
        // at 550 on the second opening.
        const float positions[] = {550, 350, 150};
        const char* names[] = {"ChooserPlanet_31", "ChooserPlanet_32", "ChooserPlanet_33"};
        for (std::size_t k = 0; k < 3; ++k) {
            EXPECT_EQ(rows[k]->anchoredPosition().y, positions[k]);
            EXPECT_EQ(rows[k]->name(), names[k]);
        }
        // Both flags are set for Aurora, yet only the problem is named: it takes precedence over
        // the warning. The crystal amount of 900 appears under the label "Mineral".
        EXPECT_EQ(rows[0]->find("planetInfo")->text()->text(),
                  "Planet: Aurora\nMetal: 1200\nMineral: 900\nGas: 40\nThere is an ozone problem.");
        EXPECT_EQ(rows[1]->find("planetInfo")->text()->text(),
                  "Planet: Brine\nMetal: 1000\nMineral: 800\nGas: 300\nThere is an ozone warning.");
        EXPECT_NE(rows[2]->find("planetInfo")->text()->text().find("Ozone is good."), std::string::npos);
        click("closePlanetChooser");
        EXPECT_FALSE(shown("planetChooserPanel"));
    }
}

TEST_F(StoreTest, InfoButtonsShowTheirTextInTheInfoBox)
{
    if (!ready()) GTEST_SKIP();
    logIn();
    openStore();
    struct Case {
        const char* tab;
        const char* button;
        std::string text;
    };
    // Two of the texts are taken from the store's own functions, so those cases show that the
    // button is wired to the right text, while the written-out ones also check the wording.
    const Case cases[] = {
        {"PremiumTab", "Premium_2_Info", Storeview_Parent::packageInfo(2)},
        {"ProtectionTab", "Protection_Info",
         "You can protect your planets from hostile attacks for 72 hours. Note that you cannot attack active "
         "players too while the mode is active.\n\nThe first mode is free and the price of each subsequent one "
         "will become bigger until it reaches the maximum of 300 credits. You have used this option 1 times so "
         "far.\n\nRemember that you can use this mode 1 time(s) in a month and at least 48 hours after the last "
         "protection mode has ended."},
        {"ResourcesTab", "Resource_1_Info", Storeview_Parent::resourceInfo(1)},
        {"ResourcesTab", "ResourceIncome_Info", "10X Your hourly resource production."},
    };
    for (const auto& c : cases) {
        click(c.tab);
        click(c.button);
        EXPECT_TRUE(shell->dynamicBoxBoxView->shown()) << c.button;
        EXPECT_EQ(textOf("dynamicBoxBoxView/Window/textObject"), c.text) << c.button;
        click("closeInfo");
    }
    // The case above compares packageInfo with itself, so the start of its text is pinned here
    // against a literal.
    EXPECT_EQ(Storeview_Parent::packageInfo(2).rfind("ADDS 30 DAYS OF THE FOLLOWING ADVANTAGES\n\n*You get 2", 0), 0u);
    // There is no package 7, but the box still opens. Its text must be empty, not what the last
    // info button left there.
    Storeview_Parent::instance->infoOnPackage(7);
    EXPECT_TRUE(shell->dynamicBoxBoxView->shown());
    EXPECT_EQ(textOf("dynamicBoxBoxView/Window/textObject"), "");
}

// The balance label of the planet view, tested apart from the store window: showing the view
// starts the requests, and hiding it must stop them.
class CreditsLabelTest : public kvtest::LoggedInClientTest {
protected:
    void openPlanet()
    {
        logIn({{.id = "12", .name = "Aurora"}});
        // The balance is scripted before the view is shown, because showing it sends the first
        // request at once.
        script.set("Dev_IAP", {200, R"({"credits":1234})"});
        shell->ChangeView(shell->gameView, shell->planetView);
    }
    std::string label() const { return textOf("planetCredits"); }
    std::size_t creditCalls() const { return callsTo("Dev_IAP").size(); }
};

TEST_F(CreditsLabelTest, ShowsThePrefixedBalanceAndKeepsTheBareOneForThePlayer)
{
    if (!ready()) GTEST_SKIP();
    openPlanet();
    // Nothing has been answered yet, so the label stands without a number. With the reply the
    // colon gives way to a line break and the balance.
    EXPECT_EQ(label(), "CREDITS:");
    answered();
    client->frame();
    EXPECT_EQ(label(), "CREDITS\n1234");
    EXPECT_EQ(PlayerManager::instance->Credits, "1234") << "no prefix in the player's data";
    ASSERT_GE(creditCalls(), 1u);
    // World 1 is expected here, as this fixture doesn't change the server the way the store tests
    // do.
    EXPECT_EQ(callsTo("Dev_IAP")[0].form,
              (kv::FormFields{{"game_id", "borealis"}, {"world_id", "1"}, {"action", "credits"}}));
    // The planet view's own credits box shows the same bare balance at its next refresh.
    client->advance(10.5);
    settle();
    EXPECT_EQ(textOf("CreditsAmount"), "1234");
}

TEST_F(CreditsLabelTest, AReplyWithoutABalanceChangesNothing)
{
    if (!ready()) GTEST_SKIP();
    struct Case {
        const char* reply;
        int nullLogs;
    };
    // A null balance and a reply that is null as a whole are each logged once. A missing balance
    // or one that is no number is passed over without that log line. In all four cases the label
    // and the player's data stay as they were.
    for (const auto& c : {Case{R"({"credits":null})", 1}, Case{"null", 1}, Case{R"({"balance":70})", 0},
                          Case{R"({"credits":"lots"})", 0}}) {
        SCOPED_TRACE(c.reply);
        openPlanet();
        script.set("Dev_IAP", {200, c.reply});
        // The capture begins before the replies are handled, so that a line logged by the callback
        // is counted. It is new for each case and its count starts at zero.
        kvtest::LogCapture log;
        answered();
        client->frame();
        EXPECT_EQ(label(), "CREDITS:");
        // 500 is the balance the player had from the login; a reply that can't be used must not
        // clear it or set it to zero.
        EXPECT_EQ(PlayerManager::instance->Credits, "500");
        EXPECT_EQ(log.count("CREDITS CALLBACK IS NULL"), c.nullLogs);
        // Leaving the planet view lets the next case show it anew, which brings the label back to
        // its text without a number.
        shell->ChangeView(shell->planetView, shell->gameView);
        client->frame();
    }
}

TEST_F(CreditsLabelTest, AsksOnceASecondWhileShownWithOnePollHoweverOftenShown)
{
    if (!ready()) GTEST_SKIP();
    openPlanet();
    // The view has now been shown four times. If each showing started a poll of its own without
    // ending the last, five seconds would bring about twenty calls instead of five.
    for (int k = 0; k < 3; ++k) {
        shell->ChangeView(shell->planetView, shell->gameView);
        shell->ChangeView(shell->gameView, shell->planetView);
    }
    answered();
    server.clearRequests();
    // Five whole seconds and a little more, so the fifth call is clearly due and the sixth is not.
    client->advance(5.05);
    settle();
    EXPECT_EQ(creditCalls(), 5u);

    shell->ChangeView(shell->planetView, shell->gameView);
    // Requests sent before the view was hidden are forgotten, so even one call in the next five
    // seconds would mean the poll had gone on.
    server.clearRequests();
    client->advance(5);
    settle();
    EXPECT_EQ(creditCalls(), 0u) << "not while hidden";
}

}  // namespace
