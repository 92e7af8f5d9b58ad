// The message icon, the messages window and the battle report buttons in the headless client
// against a scripted server.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "messages/Button_LoadBattleReport.h"
#include "messages/MessageView_Parent.h"
#include "messages/MessageWindow.h"
#include "platform/Node.h"
#include "support/LoggedInClientTest.h"
#include "support/ReplyGate.h"

namespace {

using nlohmann::ordered_json;

// Every folder with "new" 0, except those given.
std::string counts(const std::vector<std::pair<std::string, int>>& fresh = {})
{
    // All twelve folders are filled in because MessageCounts::hasUnread throws on a count reply
    // that has just one of them.
    ordered_json reply = ordered_json::object();
    for (int k = 0; k <= 11; ++k) reply[std::to_string(k)] = {{"new", 0}, {"total", 3}};
    // Only "new" changes, so "total" stays 3. A folder outside 0 to 11 would be added without a
    // total.
    for (const auto& [folder, n] : fresh) reply[folder]["new"] = n;
    return reply.dump();
}

ordered_json reportMessage(int id, const std::string& reportId)
{
    // `id` numbers the message, while `reportId` appears only inside the link. The button's name
    // and the opened page are made from the latter.
    return {{"id", id},
            {"subject", "Battle report"},
            {"date", "2026-05-01 12:00:00"},
            {"text_message", "Battle at 1:2:3"},
            {"full_message", "Battle at 1:2:3. <a href=\"/battleReport.php?id=" + reportId + "\">Report</a>"}};
}

// Drives the message icon and window through clicks and reads the resulting nodes. A test scripts
// the reply before the click that asks for it, waits with answered() or settle(), and only then
// looks at rows, buttons and recorded requests.
class MessagesTest : public kvtest::LoggedInClientTest {
protected:
    // The gate opens first, so a handler still blocked in gate.wait() can return even if an
    // assertion ended the test early. Then the scripted handler goes back in, because a handler
    // set by a test may use `gate`, which is destroyed before the base class.
    ~MessagesTest() override
    {
        gate.release();
        server.setHandler(script.handler());
    }

    void listFolder(const std::string& folder, const std::string& reply)
    {
        // Replies are scripted by method name, and the icon's count request uses the same method.
        // A count asked for after this would therefore get the folder's reply too, until the
        // script is set again.
        script.set("Player_Messages_fetch", {200, reply});
        click("mainMessageWindow/Window/Folders/" + folder);
        answered();
    }
    void openWindow()
    {
        click("messagesIcon");
        answered();
        // Forgets the requests made so far, so that later checks on the calls see only what the
        // test does with the open window.
        server.clearRequests();
    }
    std::vector<kv::Node*> childrenOf(const std::string& path) const
    {
        std::vector<kv::Node*> out;
        // A node queued for destruction can still be among the children; counting it would mix
        // rows of the previous folder into the new one.
        for (const auto& child : find(path)->children())
            if (!child->destroyQueued()) out.push_back(child.get());
        return out;
    }
    std::vector<kv::Node*> messageRows() const
    {
        return childrenOf("mainMessageWindow/Window/MessageScroll/Content/messageList");
    }
    std::vector<kv::Node*> reportButtons() const
    {
        // Report buttons have a holder of their own next to messageList, so listing reports leaves
        // messageRows() empty, and listing another folder leaves this one empty.
        return childrenOf("mainMessageWindow/Window/MessageScroll/Content/contentHolder");
    }
    kv::Color iconColor() const { return find("messagesIcon/Icon")->image()->color(); }
    std::vector<kvtest::RecordedRequest> folderCalls(const std::string& type) const
    {
        // Counts and folder lists share one method and differ in "type": an empty type finds the
        // icon's count requests, "1" the requests for the personal folder.
        std::vector<kvtest::RecordedRequest> found;
        for (const auto& call : callsTo("Player_Messages_fetch"))
            if (call.queryValue("type") == type) found.push_back(call);
        return found;
    }

    kvtest::ReplyGate gate;
};

TEST_F(MessagesTest, TheIconAsksAtOnceThenEveryFiftySecondsAndNeverWithoutASession)
{
    if (!ready()) GTEST_SKIP();
    // Scripted before logIn, because the first count request goes out as soon as the game view
    // appears.
    script.set("Player_Messages_fetch", {200, counts({{"10", 1}})});
    logIn();
    EXPECT_TRUE(shown("messagesIcon"));
    EXPECT_EQ(iconColor(), MessageView_Parent::kUnreadColor) << "asked at once when the game view showed it";

    // This reply must turn the icon from unread back to read, so the colour check below also
    // proves that the second answer was applied.
    script.set("Player_Messages_fetch", {200, counts({{"7", 3}})});
    client->advance(49);
    EXPECT_TRUE(folderCalls("").empty()) << "not before 50 seconds";
    client->advance(1);
    settle();
    ASSERT_EQ(folderCalls("").size(), 1u);
    const kvtest::RecordedRequest call = folderCalls("")[0];
    EXPECT_EQ(call.query, (kv::FormFields{{"method", "Player_Messages_fetch"},
                                          {"game_id", "borealis"},
                                          {"world_id", "1"},
                                          {"action", ""},
                                          {"type", ""}}));
    EXPECT_EQ(call.header("Authorization"), std::string("Basic: ") + kToken);
    EXPECT_EQ(iconColor(), MessageView_Parent::kReadColor) << "payments do not light it";

    // The icon stays with the planet view and goes on asking.
    shell->ChangeView(shell->gameView, shell->planetView);
    server.clearRequests();
    // 51 seconds cover one interval of 50 but not two, so exactly one request is due.
    client->advance(51);
    settle();
    EXPECT_EQ(folderCalls("").size(), 1u);

    // The log-out of a forced re-login: the token goes, and with it the icon and its poll.
    shell->onResetLogOut.fire();
    EXPECT_FALSE(find("messagesIcon")->active());
    server.clearRequests();
    // At the old pace two requests would fall into 120 seconds, so an empty list means the poll
    // has stopped and is not merely waiting.
    client->advance(120);
    settle();
    EXPECT_TRUE(folderCalls("").empty());
}

TEST_F(MessagesTest, TheWindowShowsTheCountsAndHidesTheSearchIconWhileOpen)
{
    if (!ready()) GTEST_SKIP();
    // The eight counted folders get eight different numbers, so a count written to a neighbouring
    // field cannot go unnoticed.
    script.set("Player_Messages_fetch",
               {200, counts({{"1", 4}, {"2", 1}, {"3", 2}, {"4", 7}, {"5", 3}, {"9", 5}, {"10", 6}, {"11", 8}})});
    logIn({{.id = "12", .name = "Aurora"}});
    shell->ChangeView(shell->gameView, shell->planetView);
    client->frame();
    // Drops the sounds of logging in and changing views, leaving only the one the icon's click
    // plays.
    client->test.sound.clear();
    click("messagesIcon");
    answered();
    EXPECT_EQ(client->test.sound.played(), std::vector<std::string>{"Sounds/comm"});
    EXPECT_TRUE(shown("mainMessageWindow"));
    EXPECT_FALSE(find("searchIcon")->active());
    struct Count {
        const char* field;
        const char* shows;
    };
    // The fields stand for folders 2, 3 and so on after msgPersonal for folder 1: folder 4 has 7
    // unread, so msgFleet shows 7.
    for (const auto& [field, shows] :
         {Count{"msgPersonal", "4"}, Count{"msgAdmin", "1"}, Count{"msgReport", "2"}, Count{"msgFleet", "7"},
          Count{"msgAlliance", "3"}, Count{"msgAchieve", "5"}, Count{"msgArena", "6"}, Count{"msgTeam", "8"}})
        EXPECT_EQ(textOf(field), shows) << field;
    EXPECT_EQ(iconColor(), MessageView_Parent::kUnreadColor);

    click("closeMessagesWindow");
    EXPECT_FALSE(shown("mainMessageWindow"));
    EXPECT_TRUE(find("searchIcon")->active()) << "back with the planet view";
    // The scripted counts still hold unread messages, so this colour comes from closing the window
    // and not from a new reply.
    EXPECT_EQ(iconColor(), MessageView_Parent::kReadColor);

    shell->ChangeView(shell->planetView, shell->gameView);
    click("messagesIcon");
    click("closeMessagesWindow");
    EXPECT_FALSE(find("searchIcon")->active()) << "not over the game view";
}

TEST_F(MessagesTest, AFolderListsOneRowPerMessageInTheChosenWorld)
{
    if (!ready()) GTEST_SKIP();
    logIn();
    // Changed after the log-in to a world other than the default "1", so the request below shows
    // that the world is read when the folder is asked for.
    network->server = "2";
    openWindow();
    ordered_json reply = ordered_json::array();
    reply.push_back({{"id", 15}, {"subject", "Hello"}, {"text_message", "Welcome, \"commander\""}});
    reply.push_back({{"id", 9}, {"subject", "Fleet"}, {"text_message", "Your fleet is home."}});
    listFolder("Folder_Personal", reply.dump());

    auto calls = folderCalls("1");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].query, (kv::FormFields{{"method", "Player_Messages_fetch"},
                                              {"game_id", "borealis"},
                                              {"world_id", "2"},
                                              {"action", "viewMessages"},
                                              {"type", "1"}}));
    auto rows = messageRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->name(), "Message_15");
    EXPECT_EQ(rows[0]->find("Text")->text()->text(), R"("Welcome, \"commander\"")") << "the message's JSON text";
    EXPECT_EQ(rows[1]->name(), "Message_9");
    // Screen y grows upwards: the top of the second row, y + h, must lie under the bottom of the
    // first, y, so the rows do not overlap.
    EXPECT_LT(rows[1]->screenRect().y + rows[1]->screenRect().h, rows[0]->screenRect().y) << "below the first";
    // Each message's JSON text is followed by a line break, a dashed line and another break, and
    // the last message is no exception.
    EXPECT_EQ(MessageWindow::instance->messages,
              "\"Welcome, \\\"commander\\\"\"\n-----------\n\"Your fleet is home.\"\n-----------\n");
    EXPECT_EQ(textOf("textInfo"), "");
    EXPECT_FALSE(shell->loadingSpinnyThing->shown());
    EXPECT_TRUE(reportButtons().empty());
}

TEST_F(MessagesTest, ReportButtonsStandAHundredApartAfterTheSampleAndGoWithTheNextFolder)
{
    if (!ready()) GTEST_SKIP();
    logIn();
    openWindow();
    struct Case {
        int reports;
        std::vector<float> positions;
    };
    // The sample button is there even with no reports, so n reports make n + 1 buttons, each 100
    // below the one before: 1100, 1000, 900. The cases share one window, so buttons left over from
    // the previous listing would spoil the count.
    for (const auto& c : {Case{0, {1100}}, Case{1, {1100, 1000}}, Case{2, {1100, 1000, 900}}}) {
        ordered_json reply = ordered_json::array();
        for (int k = 0; k < c.reports; ++k) reply.push_back(reportMessage(40 + k, "a1b2c" + std::to_string(k)));
        listFolder("Folder_Reports", reply.dump());
        auto buttons = reportButtons();
        ASSERT_EQ(buttons.size(), c.positions.size()) << c.reports << " reports";
        for (std::size_t k = 0; k < buttons.size(); ++k) {
            EXPECT_EQ(buttons[k]->anchoredPosition().y, c.positions[k]) << k;
            EXPECT_EQ(buttons[k]->scale(), (kv::Vec3{1, 1, 1}));
        }
        EXPECT_EQ(buttons[0]->name(), "SampleBattle");
        EXPECT_EQ(buttons[0]->find("Label")->text()->text(), MessageWindow::kSampleLabel);
        // Index 0 is the sample, so index 2 is the second report, the one built with k = 1.
        if (c.reports == 2) EXPECT_EQ(buttons[2]->name(), "BattleReport_a1b2c1");
        // The position must return to the start after each listing, or the next listing would
        // begin further down.
        EXPECT_EQ(MessageWindow::instance->buttonLinkPos, MessageWindow::kFirstButtonPos) << "back at rest";
        EXPECT_EQ(textOf("textInfo"), MessageWindow::kReportHint);
        EXPECT_TRUE(messageRows().empty());
    }
    listFolder("Folder_Personal", "[]");
    EXPECT_TRUE(reportButtons().empty()) << "the report buttons go when another folder is listed";
    EXPECT_EQ(textOf("textInfo"), "");
}

TEST_F(MessagesTest, AReportOpensItsPageForTheChosenWorldAndABrokenOneSaysSo)
{
    if (!ready()) GTEST_SKIP();
    logIn();
    network->server = "3";
    // The battle-report icon opens the window on the reports.
    ordered_json reply = ordered_json::array();
    reply.push_back(reportMessage(7, "c0ffee42"));
    reply.push_back({{"id", 8}, {"text_message", "x"}, {"full_message", "A report that lost its link somewhere."}});
    // The link breaks off after 123, so no quote ends the id and ReportLink::of gives an empty
    // address. The message before it gives "NO LINK" instead, and both results must lead to the
    // same error dialog.
    reply.push_back({{"id", 9}, {"text_message", "y"}, {"full_message", "<a href=\"/battleReport.php?id=123"}});
    script.set("Player_Messages_fetch", {200, reply.dump()});
    click("gameView/IconBar/battleReportIcon");
    answered();
    EXPECT_TRUE(shown("mainMessageWindow"));
    ASSERT_EQ(folderCalls("3").size(), 1u);
    auto buttons = reportButtons();
    // The sample and three reports: a message with a broken link still gets its button and fails
    // only when clicked.
    ASSERT_EQ(buttons.size(), 4u);

    // Held by reference, so the size checks below see each address as it is added.
    auto& opened = client->test.system.opened;
    client->click(buttons[1]->addressPath());
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], client->config.battleReportPage + "c0ffee42&game_id=borealis&world_id=3&lang=en");
    // The sample has no report behind it and opens the configured demo video.
    client->click(buttons[0]->addressPath());
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1], client->config.demoVideo);

    // No "batt" at all, and a link that never ends: neither reaches the browser.
    for (std::size_t k : {2u, 3u}) {
        // Closes a dialog left from the previous round, so that dialogShown() can be true only
        // because of this click.
        shell->DisableDynamicView();
        client->click(buttons[k]->addressPath());
        EXPECT_TRUE(dialogShown()) << k;
        EXPECT_EQ(dialogText(), Button_LoadBattleReport::kErrorMessage);
        EXPECT_EQ(opened.size(), 2u);
    }

    // No browser takes the page: the dialog says so and shows the address to copy.
    shell->DisableDynamicView();
    client->test.system.noBrowser = true;
    client->click(buttons[1]->addressPath());
    EXPECT_FALSE(dialogShown()) << "not before the browser gave up";
    // The failed opening is reported with the next frame, which is why the same check was false
    // just before.
    client->frame();
    EXPECT_TRUE(dialogShown());
    EXPECT_EQ(dialogText(), std::string(Button_LoadBattleReport::kNoBrowserMessage) + "\n" + opened.back());
}

TEST_F(MessagesTest, AReplyToAnEarlierFolderChoiceIsDropped)
{
    if (!ready()) GTEST_SKIP();
    logIn();
    openWindow();
    ordered_json personal = ordered_json::array();
    personal.push_back({{"id", 1}, {"text_message", "late"}});
    // The personal folder's answer is held back, and is a message whenever it comes.
    server.setHandler([this, late = personal.dump()](const kvtest::RecordedRequest& request) {
        // Only the personal folder has to wait. Other requests go straight to the script, which
        // lets the reports overtake it. `late` is the handler's own copy of the text, since the
        // handler stays in place after the test body ends, until the destructor replaces it.
        if (request.queryValue("type") != std::string("1")) return script.answer(request);
        gate.wait();
        return kvtest::ScriptedReply{200, late};
    });
    script.set("Player_Messages_fetch", {200, "[]"});
    click("Folder_Personal");
    client->frame();
    click("Folder_Reports");
    // The reports reply is empty, so the sample button alone shows that it has been handled. The
    // personal folder's answer is still held at the gate at that moment.
    ASSERT_TRUE(client->runUntil([&] { return reportButtons().size() == 1; }));
    gate.release();
    // Lets the late answer arrive before the checks; without this they could pass merely because
    // it had not come yet.
    settle();
    EXPECT_TRUE(messageRows().empty()) << "the personal folder came too late";
    EXPECT_EQ(reportButtons().size(), 1u);
    EXPECT_EQ(textOf("textInfo"), MessageWindow::kReportHint);
}

}  // namespace
