// The chat manager and its window against a fake games service: what it asks of the service, what
// it sends, and the entries, prompt and controls the player sees.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "chat/ChatManager.h"
#include "chat/ChatScreens.h"
#include "platform/InputEvent.h"
#include "platform/InputRouter.h"
#include "platform/Node.h"
#include "platform/PreferenceStore.h"
#include "platform/Text.h"
#include "shell/LanguageManager.h"
#include "support/LogCapture.h"
#include "support/ScriptedClientTest.h"
#include "ui/Tutorial_Button.h"

namespace {

using Entry = std::pair<std::string, std::string>;

// The fixture lets a test play both sides. Clicks and typed text stand for the player, while the
// fake service answers through finishSignIn, connectRoom and invite, or the manager's callbacks
// are called directly. Most effects on the window are checked after a frame; where a test looks
// earlier, it does so on purpose.
class ChatManagerTest : public kvtest::ScriptedClientTest {
protected:
    kvtest::FakeGamesService& games() { return client->test.games; }
    // Dereferenced without a check, which is why started() asserts the instance first.
    ChatManager& chat() { return *ChatManager::chatInstance(); }

    void started() override
    {
        ASSERT_TRUE(ChatManager::chatInstance());
        shell->showChatWindow();
        client->frame();
    }
    void frame() { client->frame(); }

    // The click has to come first: it makes the manager ask for authentication, and finishSignIn
    // then plays the service's answer to it.
    void signIn()
    {
        click("BtnCon");
        games().finishSignIn(true);
        frame();
    }
    // Leaves more behind than a connection: the dialog is open, the list holds Ana's own "Join
    // Chat" entry, and "0,Ana" has been sent. Tests that index entries or compare the last one
    // sent start from there.
    void joinRoom()
    {
        signIn();
        click("OnJOinRoomClick");
        games().connectRoom(true);
        frame();
    }
    // Hands the bytes straight to the manager's callback and runs no frame, so a test can look at
    // the list before its layout pass.
    void receive(const std::string& sender, const std::string& text)
    {
        chat().OnRealTimeMessageReceived(true, sender, std::vector<std::uint8_t>(text.begin(), text.end()));
    }
    // Lines "line <from>" to "line <to>" from bob, a frame after every ten.
    void receiveLines(int from, int to)
    {
        // The frame depends on the line's number, not on how many were sent: 1 to 20 gets frames
        // after 10 and 20, while 21 to 23 gets none and leaves the layout pass to the caller.
        for (int n = from; n <= to; ++n) {
            receive("bob", "1,Bob,line " + std::to_string(n));
            if (n % 10 == 0) frame();
        }
    }
    kv::Node& chatList() const { return *find("chatView/Window/ChatScroll"); }
    // Needs at least one entry, since back() on an empty list is undefined.
    kv::Node& newest() { return *chat().entries().back(); }
    // All of the entry lies inside the list, which clips the rest (half a unit of slack for rounding).
    bool wholeInList(const kv::Node& entry) const
    {
        kv::Rect list = chatList().screenRect();
        // The rectangle moves out by 0.5 and grows by 1, so every side gains half a unit: a list
        // from 10 to 110 accepts entries from 9.5 to 110.5.
        return kv::Rect{list.x - 0.5f, list.y - 0.5f, list.w + 1, list.h + 1}.covers(entry.screenRect());
    }
    // The oldest entry wholly in view: the one a player reading back has his eyes on.
    kv::Node* readEntry()
    {
        // Entries run from oldest to newest, so the first match is the topmost one fully visible.
        // The result is null when no entry fits whole, so callers assert it.
        for (kv::Node* entry : chat().entries())
            if (wholeInList(*entry)) return entry;
        return nullptr;
    }
    // The mouse wheel over the list; positive steps show older entries.
    void wheel(float steps)
    {
        kv::Rect list = chatList().screenRect();
        kv::InputEvent event;
        event.type = kv::InputEvent::Type::Wheel;
        // The event is aimed at the middle of the list so that the router delivers it there and
        // not to another part of the window.
        event.position = {list.x + list.w / 2, list.y + list.h / 2};
        event.delta = {0, steps};
        client->router->handle(event);
        frame();
    }
    std::vector<Entry> entries()
    {
        std::vector<Entry> list;
        // Reads the labels on screen instead of any stored message, so the comparisons cover what
        // the player really sees: the sender and the text.
        for (kv::Node* entry : chat().entries()) {
            auto* button = entry->behaviour<Tutorial_Button>();
            list.emplace_back(button->UserNameText->text(), button->MsgText->text());
        }
        return list;
    }
};

TEST_F(ChatManagerTest, StartingSetsTheServiceUpAndTheLoginViewInitialisesItToo)
{
    // GTEST_SKIP returns from the test body, so nothing below touches a client that did not start.
    if (!ready()) GTEST_SKIP();
    const auto& calls = games().calls;
    // Gives the index of the first such call, or the size of the list when there is none. A
    // missing "initialise" would therefore pass the order check below, and it is the count of 2
    // that catches it.
    auto at = [&](const std::string& call) { return std::find(calls.begin(), calls.end(), call) - calls.begin(); };
    ASSERT_TRUE(games().called("configure"));
    EXPECT_LT(at("configure"), at("initialise"));
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "initialise"), 2) << "the chat manager and the login view";
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "debugLog on"), 2);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "activate"), 2);
    EXPECT_TRUE(shown("BtnCon"));
    EXPECT_FALSE(shown("JoinRoom"));
    EXPECT_FALSE(shown("ChatUnavailable"));
}

TEST_F(ChatManagerTest, AFailedSignInOnlyLogsAndASuccessfulOneOffersTheRooms)
{
    if (!ready()) GTEST_SKIP();
    // Made before the click so that the line logged on failure falls within the capture.
    kvtest::LogCapture log;
    click("BtnCon");
    EXPECT_TRUE(games().called("authenticate"));
    games().finishSignIn(false);
    frame();
    EXPECT_EQ(log.count("Auth failed!!"), 1);
    EXPECT_FALSE(dialogShown());
    EXPECT_TRUE(shown("BtnCon"));
    EXPECT_FALSE(shown("JoinRoom"));

    // The same button is pressed again, which shows that a failed attempt does not block the next
    // one.
    signIn();
    EXPECT_FALSE(shown("BtnCon"));
    EXPECT_TRUE(shown("JoinRoom"));
    EXPECT_TRUE(shown("Disconnect"));
}

TEST_F(ChatManagerTest, AConnectedRoomShowsAndAnnouncesThePlayerOnce)
{
    if (!ready()) GTEST_SKIP();
    signIn();
    click("OnJOinRoomClick");
    EXPECT_TRUE(games().called("quickRoom 1 2 0"));
    // Progress is reported more than once while a room is set up, but the waiting room must open
    // only on the first report.
    chat().OnRoomSetupProgress(20);
    chat().OnRoomSetupProgress(50);
    EXPECT_EQ(std::count(games().calls.begin(), games().calls.end(), "showWaitingRoom"), 1);

    games().connectRoom(true);
    frame();
    EXPECT_TRUE(dialogShown());
    EXPECT_EQ(dialogText(), ChatManager::kConnected);
    EXPECT_FALSE(shown("JoinRoom"));
    EXPECT_EQ(chat().myID, "Ana");
    EXPECT_EQ(entries(), (std::vector<Entry>{{"Ana", "Join Chat"}}));
    // The join message is "0," and the player's name. Chat lines travel as "1,name,text" and
    // method names as "6,position,method".
    EXPECT_EQ(games().sent(), std::vector<std::string>{"0,Ana"});

    // Called directly, as the service would on leaving; the room choices are back without a frame
    // in between.
    chat().OnLeftRoom();
    EXPECT_TRUE(games().called("leave"));
    EXPECT_TRUE(shown("JoinRoom")) << "out of the room, another can be joined";
}

TEST_F(ChatManagerTest, ARoomThatCannotBeHadSaysSoAndAddsNothing)
{
    if (!ready()) GTEST_SKIP();
    kvtest::LogCapture log;
    signIn();
    // Inviting is the other way into a room, and it ends in the same connection answer as a quick
    // room.
    click("OnInviteFriend");
    EXPECT_TRUE(games().called("invitationScreen 1 2 0"));
    games().connectRoom(false);
    frame();
    EXPECT_EQ(dialogText(), ChatManager::kNotConnected);
    EXPECT_EQ(log.count("Not connected to room"), 1);
    EXPECT_TRUE(entries().empty());
    EXPECT_TRUE(games().sent().empty());
}

TEST_F(ChatManagerTest, ReceivedMessagesShowTheSenderTheRoomVouchesFor)
{
    if (!ready()) GTEST_SKIP();
    // Maps the sender's id to a display name: "bob" is shown as "Bob", while "zed", who is not
    // listed, is shown by his id.
    games().participants = {{"Ana", "Ana"}, {"bob", "Bob"}};
    joinRoom();
    struct Case {
        std::string sender;
        std::string text;
        std::vector<Entry> added;
    };
    // The name inside a message is never believed: "1,Ana,..." from bob still shows Bob. Only the
    // first two commas separate fields, so "hi, all" stays whole. Nothing is added for a method
    // call, an unknown or non-numeric kind, a chat line without its text field, or the player's
    // own echo.
    const Case cases[] = {
        {"bob", "1,Bob,hello", {{"Bob", "hello"}}},
        {"bob", "0,Bob", {{"Bob", "Join Chat"}}},
        {"bob", "1,Bob,hi, all", {{"Bob", "hi, all"}}},
        {"bob", "1,Ana,I am Ana now", {{"Bob", "I am Ana now"}}},
        {"zed", "1,Zed,gone already", {{"zed", "gone already"}}},
        {"bob", "6,3,Fire", {}},
        {"bob", "7,x", {}},
        {"bob", "x,Bob", {}},
        {"bob", "1,Bob", {}},
        {"Ana", "1,Ana,my own echo", {}},
    };
    for (const auto& c : cases) {
        auto before = entries();
        receive(c.sender, c.text);
        auto after = entries();
        // The entries past the old count are the new ones. This holds only while the list is below
        // its bound, because dropping old entries would shift the positions.
        std::vector<Entry> added(after.begin() + static_cast<long>(before.size()), after.end());
        EXPECT_EQ(added, c.added) << c.text;
    }
}

TEST_F(ChatManagerTest, SendingAddsTheLineAndSendsItEvenEmpty)
{
    if (!ready()) GTEST_SKIP();
    joinRoom();
    struct Case {
        std::string typed;
        std::string sent;
        std::string shown;
    };
    // An empty line is still sent, with nothing after the second comma. The control character 0x07
    // is gone from both the sent line and the entry, while the space after it stays.
    const Case cases[] = {
        {"", "1,Ana,", ""},
        {"hi, all", "1,Ana,hi, all", "hi, all"},
        {"bell\x07 gone", "1,Ana,bell gone", "bell gone"},
    };
    for (const auto& c : cases) {
        type("iField", c.typed);
        click("SendMsg");
        EXPECT_EQ(games().sent().back(), c.sent);
        EXPECT_EQ(entries().back(), Entry("Ana", c.shown));
        // Sending empties the field, so the next case starts clean.
        EXPECT_EQ(textOf("iField"), "");
    }
}

// The longest line the field sends wraps, and its entry grows to hold it: nothing overlaps.
TEST_F(ChatManagerTest, AnEntryIsAsTallAsItsText)
{
    if (!ready()) GTEST_SKIP();
    joinRoom();
    // Grows by six bytes at a time and stops before passing the limit: with a limit of 500 it ends
    // at 83 words, 498 bytes.
    std::string longLine;
    while (longLine.size() + 6 <= ChatManager::kLongestText) longLine += "words ";
    receive("bob", "1,Bob,short");
    receive("bob", "1,Bob," + longLine);
    receive("bob", "1,Bob,after");
    frame();
    // Index 0 is Ana's join entry from joinRoom, so the short, long and last lines are 1, 2 and 3.
    auto kept = chat().entries();
    ASSERT_EQ(kept.size(), 4u);
    kv::Node& shortEntry = *kept[1];
    kv::Node& longEntry = *kept[2];
    auto* message = longEntry.behaviour<Tutorial_Button>()->MsgText;
    EXPECT_GT(longEntry.size().y, shortEntry.size().y * 2) << "five lines or so, not one";
    // The y of a rectangle is its bottom edge, so this catches text that runs out below its entry.
    EXPECT_GE(message->node().screenRect().y, longEntry.screenRect().y) << "the text inside its entry";
    for (std::size_t i = 0; i + 1 < kept.size(); i++) {
        // Screen rectangles grow upwards from their y.
        kv::Rect upper = kept[i]->screenRect(), lower = kept[i + 1]->screenRect();
        // The later entry lies lower on the screen: its top edge, y plus height, may touch the
        // bottom edge of the one before but not pass it.
        EXPECT_LE(lower.y + lower.h, upper.y) << "entries " << i << " and " << i + 1 << " overlap";
    }
}

// The field takes what the chat server relays of a line: 500 bytes of UTF-8, whole characters only.
TEST_F(ChatManagerTest, TheMessageFieldTakes500BytesOfWholeCharacters)
{
    if (!ready()) GTEST_SKIP();
    joinRoom();
    struct Case {
        const char* what;
        std::string typed;
        std::string kept;
    };
    const std::string cyrillic = "ж";  // two bytes
    std::string cyrillic250, cyrillic300;
    for (int i = 0; i < 250; i++) cyrillic250 += cyrillic;
    // Here substr counts bytes: 100 bytes are 50 more characters, which makes 300 characters in
    // 600 bytes.
    cyrillic300 = cyrillic250 + cyrillic250.substr(0, 100);
    // The last two cases would both end at byte 501: 499 + 2 and 497 + 4. The character that does
    // not fit is dropped whole, never split, so 499 and 497 bytes remain.
    const Case cases[] = {
        {"500 one-byte characters", std::string(500, 'a'), std::string(500, 'a')},
        {"600 one-byte characters", std::string(600, 'a'), std::string(500, 'a')},
        {"two-byte characters: 250 fit", cyrillic300, cyrillic250},
        {"a two-byte character that would end at byte 501", std::string(499, 'a') + cyrillic, std::string(499, 'a')},
        {"a rocket of four bytes after 497", std::string(497, 'a') + "\xF0\x9F\x9A\x80", std::string(497, 'a')},
    };
    kv::InputField& field = *find("iField")->inputField();
    for (const auto& c : cases) {
        field.setText("");
        field.insert(c.typed);
        EXPECT_EQ(field.text(), c.kept) << c.what;
        click("SendMsg");
        // The limit applies to the text alone; the "1,Ana," in front of it comes on top of the 500
        // bytes.
        EXPECT_EQ(games().sent().back(), "1,Ana," + c.kept) << c.what;
    }
}

TEST_F(ChatManagerTest, ALineTheServerRefusedShowsItsReason)
{
    if (!ready()) GTEST_SKIP();
    joinRoom();
    chat().OnMessageRefused("Slow down.");
    frame();
    EXPECT_TRUE(dialogShown());
    EXPECT_EQ(dialogText(), "Slow down.") << "the server's own words";
}

TEST_F(ChatManagerTest, TheListFollowsTheNewestEntryFromTheFrameItAppears)
{
    if (!ready()) GTEST_SKIP();
    joinRoom();
    // Starts at 2 because joining has already added the first entry, so n is also the number of
    // entries in the list.
    for (int n = 2; n <= 20; ++n) {
        receive("bob", "1,Bob,line " + std::to_string(n));
        EXPECT_TRUE(wholeInList(newest())) << "entry " << n << " before the layout pass";
        frame();
        EXPECT_TRUE(wholeInList(newest())) << "entry " << n << " after it";
    }
    // Guards the test itself: if all twenty entries fitted, the checks above would pass without
    // any scrolling.
    EXPECT_FALSE(wholeInList(*chat().entries().front())) << "the list overflows the window";

    type("iField", "my own line");
    click("SendMsg");
    EXPECT_TRUE(wholeInList(newest()));
    EXPECT_EQ(entries().back(), Entry("Ana", "my own line"));
    kv::Rect field = find("iField")->screenRect();
    EXPECT_GE(newest().screenRect().y, field.y + field.h) << "no part of it under the message field";
}

TEST_F(ChatManagerTest, APlayerReadingOlderLinesKeepsHisPlaceUntilHeScrollsBackDown)
{
    if (!ready()) GTEST_SKIP();
    // No room is joined here, so the list holds only bob's lines.
    receiveLines(1, 20);
    frame();
    wheel(3);
    kv::Node* read = readEntry();
    ASSERT_TRUE(read);
    ASSERT_FALSE(wholeInList(newest())) << "scrolled up, the newest is out of view";
    // Taken before new lines arrive. Comparing the same entry's screen position later shows
    // whether the view moved under the reader.
    float readAt = read->screenRect().y;

    // None of these numbers is a multiple of ten, so no frame runs and the next check really comes
    // before the layout pass.
    receiveLines(21, 23);
    EXPECT_FLOAT_EQ(read->screenRect().y, readAt) << "before the layout pass";
    frame();
    EXPECT_FLOAT_EQ(read->screenRect().y, readAt) << "after it";
    EXPECT_FALSE(wholeInList(newest()));

    // Far more steps than the list is long; the scroll has to stop at the bottom, from where
    // following resumes.
    wheel(-100);
    receive("bob", "1,Bob,back at the bottom");
    EXPECT_TRUE(wholeInList(newest())) << "at the bottom again, the list follows";
}

TEST_F(ChatManagerTest, PastTheBoundTheOldestEntriesGoWithoutTheirNamesComingBack)
{
    if (!ready()) GTEST_SKIP();
    const int bound = static_cast<int>(ChatManager::kMostEntries);
    // Without a join entry, entry numbers match line numbers. Five lines past the bound push out 1
    // to 5, so the oldest kept is "ChatEntry_6", and numbering goes on instead of reusing freed
    // names.
    receiveLines(1, bound + 5);
    frame();
    auto kept = chat().entries();
    ASSERT_EQ(kept.size(), ChatManager::kMostEntries);
    EXPECT_EQ(kept.front()->name(), "ChatEntry_6");
    EXPECT_EQ(entries().front(), Entry("bob", "line 6"));
    EXPECT_EQ(newest().name(), "ChatEntry_" + std::to_string(bound + 5));
    EXPECT_TRUE(wholeInList(newest()));
    kv::Node& content = *find("chatView/Window/ChatScroll/Content");
    std::set<std::string> names;
    for (const auto& child : content.children()) names.insert(child->name());
    EXPECT_EQ(content.childCount(), ChatManager::kMostEntries + 1) << "the hidden template and the kept entries";
    // A set drops duplicates, so equal sizes mean that all the names differ.
    EXPECT_EQ(names.size(), content.childCount()) << "no name twice";
    EXPECT_FALSE(names.count("ChatEntry_5"));

    // Dropping the oldest moves the rest up: a player reading them sees them stay put.
    wheel(5);
    kv::Node* read = readEntry();
    ASSERT_TRUE(read);
    float readAt = read->screenRect().y;
    // Three more lines push out entries 6 to 8, leaving "ChatEntry_9" in front. The entry being
    // read must not be one of those three, since its position is compared afterwards.
    receiveLines(bound + 6, bound + 8);
    frame();
    EXPECT_EQ(chat().entries().front()->name(), "ChatEntry_9");
    EXPECT_FLOAT_EQ(read->screenRect().y, readAt);
}

TEST_F(ChatManagerTest, AMethodNameGoesWithTheStoredPlayerPosition)
{
    if (!ready()) GTEST_SKIP();
    joinRoom();
    chat().SendMethodName("Fire");
    EXPECT_EQ(games().sent().back(), "6,0,Fire");
    // Changed between two sends to show that the position is read from the preferences at every
    // send; with nothing stored it was 0.
    client->test.preferences->setInt("myPlayerPos", 4);
    chat().SendMethodName("Fire");
    EXPECT_EQ(games().sent().back(), "6,4,Fire");
}

TEST_F(ChatManagerTest, TheInvitationPromptIsClearedByAcceptAndByDecline)
{
    if (!ready()) GTEST_SKIP();
    signIn();
    games().invite({"room-1", "Bob", 0}, false);
    frame();
    EXPECT_TRUE(shown("InvitationPrompt"));
    EXPECT_EQ(textOf("InvitationPromptText"), "Bob is challenging you to a race!");
    click("UpdateInvitation");
    EXPECT_TRUE(games().called("inbox")) << "not auto-accepted: the inbox";
    click("AcceptInvitation");
    EXPECT_TRUE(games().called("accept room-1"));
    frame();
    EXPECT_FALSE(shown("InvitationPrompt"));
    EXPECT_FALSE(chat().mIncomingInvitation);

    // An empty inviter name must give "Someone" rather than a sentence that starts with a blank.
    games().invite({"room-2", "", 0}, false);
    frame();
    EXPECT_EQ(textOf("InvitationPromptText"), "Someone is challenging you to a race!");
    click("DeclineInvitation");
    EXPECT_TRUE(games().called("decline room-2"));
    frame();
    EXPECT_FALSE(shown("InvitationPrompt"));
    // Comparing the total catches any call to the service, not just another "inbox", which is
    // already in the list from the first invitation.
    std::size_t calls = games().calls.size();
    click("UpdateInvitation");
    EXPECT_EQ(games().calls.size(), calls) << "no invitation left: nothing";
}

TEST_F(ChatManagerTest, AnInvitationAcceptedInTheInboxTakesItsPromptAlong)
{
    if (!ready()) GTEST_SKIP();
    signIn();
    games().invite({"room-1", "Bob", 0}, false);
    // The later invitation takes over the prompt, so from here on the prompt belongs to room-2.
    games().invite({"room-2", "Cid", 0}, false);
    frame();
    ASSERT_EQ(textOf("InvitationPromptText"), "Cid is challenging you to a race!");
    std::vector<std::string> accepted;
    // Only records the id, so a prompt that disappears was not cleared by this callback.
    auto accept = [&](const std::string& id) { accepted.push_back(id); };
    ChatScreens::instance->showInbox({{"room-1", "Bob", 0}, {"room-2", "Cid", 0}}, accept);
    frame();
    click("AcceptInvitation_1");
    frame();
    EXPECT_EQ(accepted, std::vector<std::string>{"room-1"});
    EXPECT_TRUE(shown("InvitationPrompt")) << "Cid's invitation is still open";

    // Rows are numbered from 1 each time the inbox is shown, so the same button name now stands
    // for room-2, the invitation in the prompt.
    ChatScreens::instance->showInbox({{"room-2", "Cid", 0}}, accept);
    frame();
    click("AcceptInvitation_1");
    frame();
    EXPECT_EQ(accepted.back(), "room-2");
    EXPECT_FALSE(shown("InvitationPrompt"));
    EXPECT_FALSE(chat().mIncomingInvitation);
}

TEST_F(ChatManagerTest, LeaveLeavesTheRoomAndBringsTheRoomChoicesBack)
{
    if (!ready()) GTEST_SKIP();
    joinRoom();
    EXPECT_TRUE(shown("LeaveRoom"));
    EXPECT_FALSE(shown("JoinRoom"));
    chat().OnParticipantLeft({"bob", "Bob"});
    EXPECT_EQ(entries().back(), Entry("Bob", ChatManager::kLeaveChat)) << "another who leaves says so";

    click("LeaveRoom");
    EXPECT_TRUE(games().called("leave"));
    frame();
    EXPECT_FALSE(shown("LeaveRoom"));
    EXPECT_TRUE(shown("JoinRoom"));
    EXPECT_TRUE(shown("OnJOinRoomClick"));
    EXPECT_EQ(chat().myID, "");
    click("OnJOinRoomClick");
    // Looks at the last call and its beginning, since joinRoom has already left an earlier
    // "quickRoom" in the list that called() would find.
    EXPECT_EQ(games().calls.back().rfind("quickRoom", 0), 0u) << "a room can be had again";
}

TEST_F(ChatManagerTest, AnAutoAcceptedInvitationWaitsForTheRealConnection)
{
    if (!ready()) GTEST_SKIP();
    signIn();
    // With the second argument true, the click below accepts the invitation directly instead of
    // opening the inbox. Accepting is not yet being connected: the dialog, the join entry and the
    // sent message wait for connectRoom.
    games().invite({"room-3", "Bob", 0}, true);
    click("UpdateInvitation");
    EXPECT_TRUE(games().called("accept room-3"));
    frame();
    EXPECT_FALSE(shown("InvitationPrompt"));
    EXPECT_FALSE(dialogShown()) << "not connected yet";
    EXPECT_TRUE(entries().empty());
    EXPECT_TRUE(games().sent().empty());

    games().connectRoom(true);
    frame();
    EXPECT_EQ(dialogText(), ChatManager::kConnected);
    EXPECT_EQ(entries(), (std::vector<Entry>{{"Ana", "Join Chat"}}));
}

TEST_F(ChatManagerTest, DisconnectBringsTheSignInButtonBack)
{
    if (!ready()) GTEST_SKIP();
    // Signing out from inside a room must also forget the player's id and, unlike leaving, hide
    // the room choices.
    joinRoom();
    click("Disconnect");
    EXPECT_TRUE(games().called("signOut"));
    frame();
    EXPECT_TRUE(shown("BtnCon"));
    EXPECT_FALSE(shown("JoinRoom"));
    EXPECT_FALSE(shown("Disconnect"));
    EXPECT_EQ(chat().myID, "");
}

TEST_F(ChatManagerTest, TheInvitePanelHandsOverTheTypedNames)
{
    if (!ready()) GTEST_SKIP();
    auto* screens = ChatScreens::instance;
    ASSERT_TRUE(screens);
    std::vector<std::vector<std::string>> chosen;
    screens->showInvitationScreen(1, 2, [&](const std::vector<std::string>& names) { chosen.push_back(names); });
    frame();
    EXPECT_TRUE(shown("InvitePanel"));
    click("SendInvites");
    EXPECT_TRUE(chosen.empty()) << "no name yet: the panel stays";
    // Spaces around a name are trimmed before it is handed over, but the one inside "Old Cid"
    // stays.
    type("InviteName1", "  Bob  ");
    type("InviteName2", "Old Cid");
    click("SendInvites");
    EXPECT_EQ(chosen, (std::vector<std::vector<std::string>>{{"Bob", "Old Cid"}}));
    frame();
    EXPECT_FALSE(shown("InvitePanel"));

    std::vector<std::string> accepted;
    screens->showInbox({{"room-7", "Bob", 0}, {"room-8", "", 0}},
                       [&](const std::string& id) { accepted.push_back(id); });
    frame();
    // Both rows have an InviterText, so the full path is needed to pick the second one.
    EXPECT_EQ(textOf("chatView/Window/InboxPanel/InboxList/Content/Invitation_2/InviterText"), "Someone invites you");
    click("AcceptInvitation_1");
    EXPECT_EQ(accepted, std::vector<std::string>{"room-7"});
    frame();
    EXPECT_FALSE(shown("InboxPanel"));
}

// The client's own chat texts follow the language; names and what players say stay as they are.
TEST_F(ChatManagerTest, TheClientsOwnChatTextsReadInBulgarian)
{
    if (!ready()) GTEST_SKIP();
    // Loaded before joining, so that the connection dialog and Ana's own join entry are already
    // made in Bulgarian.
    ASSERT_TRUE(LanguageManager::Instance().LoadLanguage("bg"));
    joinRoom();
    EXPECT_EQ(dialogText(), "Свързахте се със стаята.");
    receive("bob", "0,Bob");
    // Typed by a player, this equals the client's own English join text; only the join message on
    // the line before may be translated.
    receive("bob", "1,Bob,Join Chat");
    chat().OnParticipantLeft({"bob", "Bob"});
    // The senders differ in case because no participants are set: received messages fall back to
    // the id "bob", while OnParticipantLeft brings the name "Bob" with it.
    EXPECT_EQ(entries(),
              (std::vector<Entry>{
                  {"Ana", "Влезе в чата"}, {"bob", "Влезе в чата"}, {"bob", "Join Chat"}, {"Bob", "Напусна чата"}}))
        << "a player's own line is not looked up";

    games().invite({"room-1", "Bob", 0}, false);
    frame();
    EXPECT_EQ(textOf("InvitationPromptText"), "Bob ви предизвиква на надпревара!");
    click("DeclineInvitation");
    games().invite({"room-2", "", 0}, false);
    frame();
    EXPECT_EQ(textOf("InvitationPromptText"), "Някой ви предизвиква на надпревара!");

    ChatScreens::instance->showInbox({{"room-7", "Bob", 0}, {"room-8", "", 0}}, [](const std::string&) {});
    frame();
    EXPECT_EQ(textOf("chatView/Window/InboxPanel/InboxList/Content/Invitation_1/InviterText"), "Bob ви кани");
    EXPECT_EQ(textOf("chatView/Window/InboxPanel/InboxList/Content/Invitation_2/InviterText"), "Някой ви кани");
}

}  // namespace
