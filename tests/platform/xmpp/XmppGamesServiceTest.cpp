// The games service against a real chat server: the karvost-server and Prosody that the CTest
// fixture "chat_server" started. Every test uses player names and a room tag of its own.
#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/xmpp/XmppAddress.h"
#include "support/ChatPeer.h"
#include "support/ChatServerConnection.h"
#include "support/LogCapture.h"

namespace {

using kvtest::ChatPeer;
using kvtest::ChatServerConnection;
using kvtest::pumpFor;
using kvtest::pumpUntil;

// Each test gets a new instance, so every peer it builds shares that test's one tag. Peers must be
// signed in before they ask for a room, which is why most tests begin with signedIn and leave bare
// accounts to the sign-in tests.
class XmppGamesServiceTest : public ::testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, so no test runs with a default-built
    // connection when the fixture server cannot be reached.
    void SetUp() override
    {
        std::string error;
        auto connection = ChatServerConnection::fromFixture(&error);
        ASSERT_TRUE(connection) << error;
        m_server = *connection;
        m_tag = ChatServerConnection::uniqueRoomTag();
    }

    kv::GamesAccount account(const std::string& name, const std::string& token, int world = 1)
    {
        // The scope is dereferenced unchecked, so callers must pass a world for which it yields a
        // value. Only the sign-in test asks for another world than 1.
        return {name, token, *kv::XmppAddress::scope(ChatServerConnection::kUniverse, world)};
    }

    // A new player of the demo universe, logged in to the game, with the chat service built.
    std::unique_ptr<ChatPeer> player(const std::string& stem)
    {
        std::string name = ChatServerConnection::uniqueName(stem);
        auto token = m_server.login(name);
        // Fatal assertions need a void function, so a failed login is only recorded here. The
        // empty token that replaces it is one the server refuses, and the test then fails at the
        // sign-in too.
        EXPECT_TRUE(token) << "no game login for " << name;
        return std::make_unique<ChatPeer>(m_server.settings(m_tag), account(name, token.value_or("")));
    }

    std::unique_ptr<ChatPeer> signedIn(const std::string& stem)
    {
        auto peer = player(stem);
        // Comparing with a filled optional makes an empty result fail just as a refusal does.
        EXPECT_EQ(peer->signIn(), std::optional<bool>(true)) << peer->account.userName;
        return peer;
    }

    // With these arguments a room connects as soon as two players are in it and holds three at
    // most, as the tests below rely on.
    static void quickRoom(ChatPeer& peer) { peer.service->createQuickRoom(1, 2, 0, peer.listener); }

    // The first waits alone in a quick room, the second joins him there.
    static bool meet(ChatPeer& first, ChatPeer& second)
    {
        // The second player asks only after the first is seen waiting. Two requests sent at once
        // would leave it open who opens the room and who joins it.
        quickRoom(first);
        if (!pumpUntil({&first, &second}, [&] { return first.listener.saw("progress 50"); })) return false;
        quickRoom(second);
        return pumpUntil({&first, &second}, [&] { return first.listener.connected && second.listener.connected; });
    }

    static std::vector<std::string> names(const std::vector<kv::GamesParticipant>& participants)
    {
        // Sorted, because the order in which the service lists participants is not part of what
        // the tests check. An expected list of several names has to be sorted as well.
        std::vector<std::string> list;
        for (const auto& p : participants) list.push_back(p.displayName);
        std::sort(list.begin(), list.end());
        return list;
    }

    ChatServerConnection m_server;
    // Goes into the settings of every peer of the test. Peers with different tags would not be
    // looking for the same quick rooms.
    std::string m_tag;
};

// Bob's token belongs to a real session, so its refusal for Ana shows that the token is checked
// against the name and not merely found to exist.
TEST_F(XmppGamesServiceTest, SignInNeedsThePlayersOwnCurrentSessionToken)
{
    std::string ana = ChatServerConnection::uniqueName("Ana");
    std::string bob = ChatServerConnection::uniqueName("Bob");
    auto anaToken = m_server.login(ana);
    auto bobToken = m_server.login(bob);
    ASSERT_TRUE(anaToken && bobToken);
    std::string wrongToken(64, 'a');

    struct Case {
        const char* what;
        kv::GamesAccount account;
        bool accepted;
    };
    // The first and fourth rows share name and token and differ only in the world, so the refusal
    // there comes from the scope alone.
    std::vector<Case> cases = {
        {"own token", account(ana, *anaToken), true},
        {"another player's token", account(ana, *bobToken), false},
        {"a made-up token", account(ana, wrongToken), false},
        {"own token in another world", account(ana, *anaToken, 2), false},
        {"no token", account(ana, ""), false},
    };
    for (const auto& c : cases) {
        // A new peer for each case, so that an accepted sign-in cannot carry over into the next
        // row. A refused one must leave no user name behind.
        ChatPeer peer(m_server.settings(m_tag), c.account);
        EXPECT_EQ(peer.signIn(), std::optional<bool>(c.accepted)) << c.what;
        EXPECT_EQ(peer.service->localUserName(), c.accepted ? ana : "") << c.what;
    }
}

// The demo's own chat server starts in the background: a sign-in meanwhile waits for it.
TEST_F(XmppGamesServiceTest, ASignInWaitsForAServerStillStartingAndFailsForOneThatDidNotComeUp)
{
    // Both outcomes of the start take the same path: the sign-in is asked for first, stays open,
    // and is settled by the promise.
    for (bool comesUp : {true, false}) {
        std::string name = ChatServerConnection::uniqueName("Early");
        auto token = m_server.login(name);
        ASSERT_TRUE(token);
        std::promise<bool> up;
        kv::XmppSettings settings = m_server.settings(m_tag);
        // A shared_future can be copied along with the settings, which a plain future would not
        // allow.
        settings.serverReady = up.get_future().share();
        ChatPeer peer(settings, account(name, *token));
        std::optional<bool> result;
        peer.service->authenticate([&result](bool success) { result = success; });
        // Time for a premature answer to show itself. Without this pumping the empty result below
        // would prove nothing.
        pumpFor({&peer}, 0.3);
        EXPECT_FALSE(result) << "no answer while the server is starting";
        up.set_value(comesUp);
        // Waits for any answer, since false is the right one in the second round. The value is
        // compared afterwards.
        EXPECT_TRUE(pumpUntil({&peer}, [&] { return result.has_value(); }));
        EXPECT_EQ(result, std::optional<bool>(comesUp));
        EXPECT_EQ(peer.service->signedIn(), comesUp);
    }
}

TEST_F(XmppGamesServiceTest, TwoPlayersMeetInOneQuickRoomAndHearEachOtherInOrder)
{
    auto ana = signedIn("Ana");
    auto bob = signedIn("Bob");
    quickRoom(*ana);
    ASSERT_TRUE(pumpUntil({ana.get()}, [&] { return ana->listener.saw("progress 50"); }));
    // The optional is still empty here: neither a yes nor a no has been reported.
    EXPECT_FALSE(ana->listener.connected) << "alone is not a room to play in";

    quickRoom(*bob);
    ASSERT_TRUE(pumpUntil({ana.get(), bob.get()}, [&] { return ana->listener.connected && bob->listener.connected; }));
    // The wait above ends at any answer, even a refusal, because it only tests that the optionals
    // are filled. These two lines check that the answer was yes.
    EXPECT_EQ(*ana->listener.connected, true);
    EXPECT_EQ(*bob->listener.connected, true);
    // Each player's own name belongs in the list, as connectedParticipants counts him too.
    std::vector<std::string> both{ana->account.userName, bob->account.userName};
    std::sort(both.begin(), both.end());
    EXPECT_EQ(names(ana->service->connectedParticipants()), both);
    EXPECT_EQ(names(bob->service->connectedParticipants()), both);
    ASSERT_TRUE(bob->service->self());
    EXPECT_EQ(bob->service->self()->displayName, bob->account.userName);

    auto send = [](ChatPeer& peer, const std::string& text) {
        peer.service->sendToAll(true, std::vector<std::uint8_t>(text.begin(), text.end()));
    };
    send(*ana, "0," + ana->account.userName);
    send(*bob, "0," + bob->account.userName);
    for (int i = 1; i <= 5; i++) send(*ana, "1," + ana->account.userName + ",line " + std::to_string(i));
    ASSERT_TRUE(pumpUntil({ana.get(), bob.get()},
                          [&] { return bob->listener.messages.size() == 6 && ana->listener.messages.size() == 1; }));
    // The listener keeps each message as "sender: text" in order of arrival. Comparing whole lists
    // therefore checks sender, text and order at once.
    std::vector<std::string> expected{ana->account.userName + ": 0," + ana->account.userName};
    for (int i = 1; i <= 5; i++)
        expected.push_back(ana->account.userName + ": 1," + ana->account.userName + ",line " + std::to_string(i));
    EXPECT_EQ(bob->listener.messages, expected);
    EXPECT_EQ(ana->listener.messages, std::vector<std::string>{bob->account.userName + ": 0," + bob->account.userName})
        << "each hears the other, and not his own echo";

    // The two sides hear different things: the one who stays is told who is gone, the one who
    // leaves gets "left".
    bob->service->leaveRoom();
    ASSERT_TRUE(pumpUntil({ana.get(), bob.get()}, [&] {
        return ana->listener.saw("gone " + bob->account.userName) && bob->listener.saw("left");
    }));
    EXPECT_TRUE(ana->listener.saw("participant left " + bob->account.userName));
    EXPECT_EQ(names(ana->service->connectedParticipants()), std::vector<std::string>{ana->account.userName});
}

// Each arrival is awaited before the next player asks, so the places fill in a known order. Cid
// has to come before the room's settle time is over, since a started match would turn him away as
// the next test shows.
TEST_F(XmppGamesServiceTest, AFourthPlayerDoesNotLandInAFullRoom)
{
    auto ana = signedIn("Ana");
    auto bob = signedIn("Bob");
    auto cid = signedIn("Cid");
    auto dan = signedIn("Dan");
    std::vector<ChatPeer*> all{ana.get(), bob.get(), cid.get(), dan.get()};
    quickRoom(*ana);
    ASSERT_TRUE(pumpUntil(all, [&] { return ana->listener.saw("progress 50"); }));
    quickRoom(*bob);
    ASSERT_TRUE(pumpUntil(all, [&] { return bob->listener.connected.has_value(); }));
    quickRoom(*cid);
    // Ana's view has to include Cid before her participants are counted. Cid's own answer may come
    // before that.
    ASSERT_TRUE(pumpUntil(
        all, [&] { return ana->listener.saw("joined " + cid->account.userName) && cid->listener.connected; }));
    EXPECT_EQ(cid->listener.connected, std::optional<bool>(true));
    EXPECT_EQ(ana->service->connectedParticipants().size(), 3u);

    quickRoom(*dan);
    ASSERT_TRUE(pumpUntil(all, [&] { return dan->listener.saw("progress 50"); }));
    // A late join to the full room would show up within this time.
    pumpFor(all, 0.3);
    EXPECT_FALSE(dan->listener.connected) << "Dan waits alone in the next room";
    EXPECT_EQ(ana->service->connectedParticipants().size(), 3u);
    EXPECT_FALSE(ana->listener.saw("joined " + dan->account.userName));

    // Eve shows that Dan's room is an ordinary one that fills in its turn. She must be added to
    // the list, or she would not be pumped with the others.
    auto eve = signedIn("Eve");
    all.push_back(eve.get());
    quickRoom(*eve);
    ASSERT_TRUE(pumpUntil(all, [&] { return dan->listener.connected && eve->listener.connected; }));
    EXPECT_EQ(names(eve->service->connectedParticipants()).size(), 2u);
}

// Two players leave the third place free, so only the started match can keep Cid out. The wait
// runs half a second past the settle time to be clear of its edge.
TEST_F(XmppGamesServiceTest, ARoomWhoseMatchHasStartedTakesNoNewcomer)
{
    auto ana = signedIn("Ana");
    auto bob = signedIn("Bob");
    auto cid = signedIn("Cid");
    std::vector<ChatPeer*> all{ana.get(), bob.get(), cid.get()};
    quickRoom(*ana);
    ASSERT_TRUE(pumpUntil(all, [&] { return ana->listener.saw("progress 50"); }));
    quickRoom(*bob);
    ASSERT_TRUE(pumpUntil(all, [&] { return ana->listener.connected && bob->listener.connected; }));
    // The server's settle time passes: the room's match has started.
    pumpFor(all, ChatServerConnection::kQuickSettleSeconds + 0.5);

    quickRoom(*cid);
    ASSERT_TRUE(pumpUntil(all, [&] { return cid->listener.saw("progress 50"); }));
    pumpFor(all, 0.3);
    EXPECT_FALSE(cid->listener.connected);
    EXPECT_EQ(ana->service->connectedParticipants().size(), 2u);
}

TEST_F(XmppGamesServiceTest, AnInvitationIsAcceptedByOneAndDeclinedByAnother)
{
    auto ana = signedIn("Ana");
    auto bob = signedIn("Bob");
    auto cid = signedIn("Cid");
    std::vector<ChatPeer*> all{ana.get(), bob.get(), cid.get()};
    // Set up before anything is sent, because the decline is looked for in the log and not at a
    // listener.
    kvtest::LogCapture log;
    // Stands in for the player's choice on the invitation screen and so has to be filled before
    // the screen is asked for.
    ana->screens.inviteNames = {bob->account.userName, cid->account.userName};
    ana->service->createWithInvitationScreen(1, 2, 0, ana->listener);
    ASSERT_TRUE(pumpUntil(all, [&] { return !bob->invitations.empty() && !cid->invitations.empty(); }));
    EXPECT_EQ(bob->invitations.front().inviterName, ana->account.userName);
    ASSERT_EQ(bob->service->invitations().size(), 1u);
    EXPECT_FALSE(ana->listener.connected) << "nobody has come yet";

    cid->service->declineInvitation(cid->invitations.front().id);
    // Checked without pumping: the invitation is dropped from the service's list at once, not when
    // the server answers.
    EXPECT_TRUE(cid->service->invitations().empty());
    ASSERT_TRUE(pumpUntil(all, [&] { return log.count(cid->account.userName + " declined the invitation") == 1; }));

    bob->service->acceptInvitation(bob->invitations.front().id, bob->listener);
    EXPECT_TRUE(bob->service->invitations().empty());
    ASSERT_TRUE(pumpUntil(all, [&] { return ana->listener.connected && bob->listener.connected; }));
    EXPECT_TRUE(*ana->listener.connected && *bob->listener.connected);
    EXPECT_EQ(names(ana->service->connectedParticipants()), names(bob->service->connectedParticipants()));
    EXPECT_EQ(ana->service->connectedParticipants().size(), 2u);
    EXPECT_FALSE(cid->listener.connected);

    // An invitation that is gone cannot be accepted again.
    bob->service->acceptInvitation(bob->invitations.front().id, cid->listener);
    // The peer's own record still holds the old id although the service has dropped it. Cid's
    // listener is used because it is still empty, while Bob's already holds the yes of his first
    // acceptance and could not show a new answer.
    ASSERT_TRUE(pumpUntil(all, [&] { return cid->listener.connected.has_value(); }));
    EXPECT_FALSE(*cid->listener.connected);
}

TEST_F(XmppGamesServiceTest, MessagesArriveWholeWithCommasAndUtf8AndNothingXmlCannotCarry)
{
    auto ana = signedIn("Ana");
    auto bob = signedIn("Bob");
    std::vector<ChatPeer*> both{ana.get(), bob.get()};
    ASSERT_TRUE(meet(*ana, *bob));

    struct Case {
        std::string sent;
        std::string received;
    };
    // XML 1.0 has no place for control characters such as 07 and 01, so they are dropped, while a
    // tab is allowed and stays. The lone C3 byte starts a UTF-8 sequence that never ends and
    // arrives as U+FFFD, the bytes EF BF BD. The space after each hex escape also ends the escape.
    std::vector<Case> cases = {
        {"1,Ana,hi, all", "1,Ana,hi, all"},
        {"1,Zoë,привет, 🚀 <b>&amp;</b>", "1,Zoë,привет, 🚀 <b>&amp;</b>"},
        {std::string("1,Ana,bell\x07 and nul\x01 gone"), "1,Ana,bell and nul gone"},
        {"1,Ana,tab\tkept", "1,Ana,tab\tkept"},
        {"1,Ana,cut \xC3 byte", "1,Ana,cut \xEF\xBF\xBD byte"},
    };
    // The longest line the chat window sends: 500 bytes of text.
    cases.push_back({"1,Ana," + std::string(500, 'w'), "1,Ana," + std::string(500, 'w')});
    for (const auto& c : cases) ana->service->sendToAll(true, std::vector<std::uint8_t>(c.sent.begin(), c.sent.end()));
    // One longer than the server relays is not sent, and the stream goes on.
    for (const std::string& text : {"1,Ana," + std::string(700, 'x'), std::string("1,Ana,after")})
        ana->service->sendToAll(true, std::vector<std::uint8_t>(text.begin(), text.end()));
    // This row is only compared, never sent, as the sending loop has already run. It makes seven
    // expected messages: five rows, the 500-byte line and "after". Had the 700-byte line been
    // relayed, it would stand in the place of "after".
    cases.push_back({"", "1,Ana,after"});
    ASSERT_TRUE(pumpUntil(both, [&] { return bob->listener.messages.size() == cases.size(); }));
    for (std::size_t i = 0; i < cases.size(); i++)
        EXPECT_EQ(bob->listener.messages[i], ana->account.userName + ": " + cases[i].received) << i;
    // The stream survived all of it.
    EXPECT_TRUE(bob->service->signedIn());
    EXPECT_TRUE(ana->service->signedIn());
}

TEST_F(XmppGamesServiceTest, SigningOutLeavesTheRoomAndASecondSignInWorks)
{
    auto ana = signedIn("Ana");
    auto bob = signedIn("Bob");
    std::vector<ChatPeer*> both{ana.get(), bob.get()};
    ASSERT_TRUE(meet(*ana, *bob));

    bob->service->signOut();
    // Both are cleared by signOut itself, before any pumping.
    EXPECT_FALSE(bob->service->self());
    EXPECT_EQ(bob->service->localUserName(), "");
    ASSERT_TRUE(pumpUntil(both, [&] { return ana->listener.saw("gone " + bob->account.userName); }));
    EXPECT_FALSE(bob->listener.saw("left")) << "who signs out knows";
    // The same peer is used again, so signing out must not leave it in a state that blocks a new
    // sign-in.
    EXPECT_EQ(bob->signIn(), std::optional<bool>(true));
}

}  // namespace
