// What the chat server itself enforces, tried with a bare XMPP client as an attacker with a valid
// account of his own would: the games service never asks for these, but another program could.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/xmpp/XmppAddress.h"
#include "server/DemoServer.h"
#include "server/chat/ChatServer.h"
#include "server/core/ManualClock.h"
#include "support/ChatPeer.h"
#include "support/ChatServerConnection.h"
#include "support/RawChatClient.h"
#include "support/TestPaths.h"

namespace {

using kvtest::ChatPeer;
using kvtest::ChatServerConnection;
using kvtest::pumpUntil;
using kvtest::RawChatClient;

// The characters pass through unsigned char because tolower is undefined for negative values,
// which a plain char can hold.
std::string lowerCase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Each test gets the shared server's connection and a room tag of its own, so its rooms do not mix
// with those of other tests. A test first makes a Player by logging in to the game, then brings
// him to the chat either as a raw client, which can send what it likes, or as a peer that goes
// through the games service.
class ChatRoomRulesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        auto connection = ChatServerConnection::fromFixture(&error);
        ASSERT_TRUE(connection) << error;
        m_server = *connection;
        m_tag = ChatServerConnection::uniqueRoomTag();
    }

    // One login in three forms: the name shown in rooms, the token that serves as the chat
    // password, and the account's node, which is built from world and name.
    struct Player {
        std::string name;
        std::string token;
        std::string node;
    };

    Player player(const std::string& stem)
    {
        // The real name differs from the stem, so tests have to use the returned name in nicknames
        // and messages.
        std::string name = ChatServerConnection::uniqueName(stem);
        auto token = m_server.login(name);
        // A failed login is recorded but does not stop the test here: the player then has an empty
        // token and his sign-in fails as well.
        EXPECT_TRUE(token) << "no game login for " << name;
        return {name, token.value_or(""), *kv::XmppAddress::accountNode("andromeda.1", name)};
    }

    std::unique_ptr<RawChatClient> signedIn(const Player& who)
    {
        auto client = std::make_unique<RawChatClient>(m_server, who.node, who.token);
        EXPECT_TRUE(client->signIn()) << who.name;
        return client;
    }

    std::unique_ptr<ChatPeer> peer(const Player& who)
    {
        auto peer =
            std::make_unique<ChatPeer>(m_server.settings(m_tag), kv::GamesAccount{who.name, who.token, "andromeda.1"});
        // Comparing with a filled optional makes a missing answer fail just as a refusal does.
        EXPECT_EQ(peer->signIn(), std::optional<bool>(true)) << who.name;
        return peer;
    }

    // Two players of the games service meet in a quick room.
    static bool meet(ChatPeer& first, ChatPeer& second)
    {
        // The second player asks only after the first has reported progress, so a room is already
        // waiting for him. Both are pumped throughout, since either may have traffic to handle.
        first.service->createQuickRoom(1, 2, 0, first.listener);
        if (!pumpUntil({&first, &second}, [&] { return first.listener.saw("progress 50"); })) return false;
        second.service->createQuickRoom(1, 2, 0, second.listener);
        // Being answered and being let in are different: the wait ends when both have an answer,
        // and the result is true only if both answers are.
        return pumpUntil({&first, &second}, [&] { return first.listener.connected && second.listener.connected; }) &&
               *first.listener.connected && *second.listener.connected;
    }

    ChatServerConnection m_server;
    std::string m_tag;
};

TEST_F(ChatRoomRulesTest, APlayerJoinsOnlyUnderHisOwnNameAndOnlyRoomsOfHisWorld)
{
    Player ana = player("Old Ana");
    struct Case {
        const char* what;
        std::string room;
        std::string nick;
        std::string answer;
    };
    // The first case is wrong only in the nickname, and the next three only in the room. The last
    // shows that the same player does get in when both fit, letter case aside.
    const Case cases[] = {
        {"another player's name", "andromeda.1." + m_tag + "r1", "Bob", "not-acceptable"},
        {"a room of another world", "andromeda.2." + m_tag + "r2", ana.name, "forbidden"},
        {"a room of another universe", "borealis.1." + m_tag + "r3", ana.name, "forbidden"},
        {"a quick room the server did not send him to", "andromeda.1." + m_tag + "q0-7", ana.name, "not-allowed"},
        {"his own name, in other letter case, in his world", "andromeda.1." + m_tag + "r4", lowerCase(ana.name),
         "joined"},
    };
    for (const auto& c : cases) {
        // A new client for each case, so that no earlier join or refusal affects the answer.
        auto client = signedIn(ana);
        EXPECT_EQ(client->join(c.room, c.nick), c.answer) << c.what;
    }
}

TEST_F(ChatRoomRulesTest, AWorldIsWrittenOneWayOnly)
{
    Player ana = player("Ana");
    // Taken from the node and not from the player's name, so that it is written just as the
    // account has it.
    std::string name = ana.node.substr(std::string("andromeda.1.").size());
    struct Case {
        const char* what;
        std::string node;
        bool accepted;
    };
    // Name and token are the same in all three, so only the way the world is written can decide.
    // If "01" were accepted too, one player could have two chat addresses.
    const Case cases[] = {
        {"world 1", "andromeda.1." + name, true},
        {"world 01", "andromeda.01." + name, false},
        {"world 1.0", "andromeda.1.0." + name, false},
    };
    for (const auto& c : cases) {
        RawChatClient client(m_server, c.node, ana.token);
        EXPECT_EQ(client.signIn(), c.accepted) << c.what;
    }
}

// Inside a room he shares with a victim, an attacker tries everything an owner or a talker could.
TEST_F(ChatRoomRulesTest, NobodyInARoomChangesItsRulesOrSpeaksAsAnother)
{
    Player eve = player("Eve");
    Player vic = player("Vic");
    // Tom logs in to the game but never enters the chat. His name is free in the room, so its
    // refusal cannot come from a clash of nicknames, as it could for the name of the player who is
    // present.
    Player third = player("Tom");
    auto attacker = signedIn(eve);
    auto victim = signedIn(vic);
    auto room = attacker->quickRoom(m_tag);
    ASSERT_TRUE(room);
    ASSERT_EQ(attacker->join(*room, eve.name), "joined") << "his own join is his";
    // Asked only after the first player has joined, and compared as optionals, so no room at all
    // would fail here too.
    ASSERT_EQ(victim->quickRoom(m_tag), room) << "the server sends the next player to the same room";
    ASSERT_EQ(victim->join(*room, vic.name), "joined");

    struct Attack {
        const char* what;
        // Stored as a function so that the attempts run one after another in the loop below, all
        // from the same client in the same room.
        std::function<std::string()> attempt;
        std::string answer;
    };
    const Attack attacks[] = {
        {"a nickname change to another player's name", [&] { return attacker->changeNick(third.name); },
         "not-acceptable"},
        {"a nickname change to the victim's name", [&] { return attacker->changeNick(vic.name); }, "not-acceptable"},
        {"real addresses for moderators only",
         [&] { return attacker->configure("muc#roomconfig_whois", "moderators"); }, "refused"},
        {"a persistent room", [&] { return attacker->configure("muc#roomconfig_persistentroom", "1"); }, "refused"},
        {"a bigger room", [&] { return attacker->configure("muc#roomconfig_maxusers", "50"); }, "refused"},
        {"anyone may set the subject", [&] { return attacker->configure("muc#roomconfig_changesubject", "1"); },
         "refused"},
        {"the subject", [&] { return attacker->setSubject("match started"); }, "forbidden"},
        {"himself the owner", [&] { return attacker->makeOwner(eve.name); }, "refused"},
    };
    for (const auto& attack : attacks) EXPECT_EQ(attack.attempt(), attack.answer) << attack.what;

    // A line the client would never send is refused with the server's reason; a normal one goes.
    attacker->refusals.clear();
    // Sent ahead of the allowed line on the same stream: once "hi" has arrived, a private line
    // that got through would already be in the heard list. The exact comparisons below also show
    // that it brings no entry among the refusals.
    attacker->whisper(vic.name, "1," + third.name + ",private");
    attacker->say("1," + eve.name + "," + std::string(2000, 'x'));
    attacker->say("1," + eve.name + ",hi");
    ASSERT_TRUE(victim->runUntil([&] { return !victim->heard.empty(); }));
    ASSERT_TRUE(attacker->runUntil([&] { return !attacker->refusals.empty(); }));
    EXPECT_EQ(attacker->refusals, std::vector<std::string>{"Message too long."});
    EXPECT_EQ(victim->heard, std::vector<std::string>{eve.name + ": 1," + eve.name + ",hi"})
        << "heard under his own name only, and nothing privately";
}

// Marking rooms started and holding places shuts nobody out: the server decides the quick rooms.
TEST_F(ChatRoomRulesTest, NoOccupantMakesAnotherPlayersJoinFail)
{
    Player eve = player("Eve");
    auto attacker = signedIn(eve);
    // Tries the first fifty names that quick rooms of this tag could have, before the server has
    // sent him to any of them.
    for (int number = 1; number <= 50; number++) {
        std::string room = "andromeda.1." + m_tag + "q0-" + std::to_string(number);
        EXPECT_EQ(attacker->join(room, eve.name), "not-allowed") << room;
    }
    auto room = attacker->quickRoom(m_tag);
    ASSERT_TRUE(room);
    ASSERT_EQ(attacker->join(*room, eve.name), "joined");
    EXPECT_EQ(attacker->setSubject("match started"), "forbidden");
    // Asks for a place fifty more times without joining, so places set aside for him and never
    // taken would show up as a failed join below.
    for (int i = 0; i < 50; i++) attacker->quickRoom(m_tag);

    // The attacker is one more player waiting: the next one joins him. The one after that joins
    // them too, or (when the room's match started meanwhile) waits in a room of his own: neither
    // Join fails.
    auto ana = peer(player("Ana"));
    auto bob = peer(player("Bob"));
    ana->service->createQuickRoom(1, 2, 0, ana->listener);
    ASSERT_TRUE(pumpUntil({ana.get(), bob.get()}, [&] { return ana->listener.connected.has_value(); }));
    EXPECT_TRUE(*ana->listener.connected);
    // Bob has not asked for a room yet, so the two counted here do not include him.
    EXPECT_EQ(ana->service->connectedParticipants().size(), 2u);
    bob->service->createQuickRoom(1, 2, 0, bob->listener);
    // Either a final answer or a place in a waiting room ends the wait, since both outcomes are
    // allowed.
    ASSERT_TRUE(pumpUntil({ana.get(), bob.get()},
                          [&] { return bob->listener.connected.has_value() || bob->listener.saw("progress 50"); }));
    // Only a refused join fails: true means he joined the others, and no value means he is still
    // waiting.
    EXPECT_NE(bob->listener.connected, std::optional<bool>(false));
}

TEST_F(ChatRoomRulesTest, AFloodIsRefusedWithSlowDownForTheSender)
{
    auto ana = peer(player("Ana"));
    auto bob = peer(player("Bob"));
    ASSERT_TRUE(meet(*ana, *bob));
    const int lines = 20;
    // All twenty lines are sent without pumping in between, so they go out as one burst.
    for (int i = 1; i <= lines; i++) {
        std::string text = "1," + ana->account.userName + ",line " + std::to_string(i);
        ana->service->sendToAll(true, std::vector<std::uint8_t>(text.begin(), text.end()));
    }
    ASSERT_TRUE(pumpUntil({ana.get(), bob.get()}, [&] { return ana->listener.saw("refused Slow down."); }));
    std::string last = "1," + ana->account.userName + ",line " + std::to_string(lines);
    std::string first = "1," + ana->account.userName + ",line 1";
    ASSERT_TRUE(pumpUntil({ana.get(), bob.get()}, [&] { return !bob->listener.messages.empty(); }));
    // The first line must be the one that arrives first: the limit may cut off the later lines but
    // not the start of a burst.
    EXPECT_EQ(bob->listener.messages.front(), ana->account.userName + ": " + first) << "a small burst goes through";
    EXPECT_LT(bob->listener.messages.size(), static_cast<std::size_t>(lines));
    EXPECT_TRUE(ana->service->signedIn()) << "refused, not thrown out";
}

// A stream lives only as long as its game session: a server of its own, with a clock to move.
TEST(ChatSessionBoundTest, AStreamIsClosedSoonAfterItsGameSessionEnded)
{
    std::string dir = kvtest::makeTempDir("kv-chat-session");
    // Shared with the game server, so the test can age a session by moving the clock instead of
    // waiting.
    auto clock = std::make_shared<kvs::ManualClock>();
    kvs::ServerOptions options;
    options.dbPath = dir + "/demo.sqlite";
    options.clock = clock;
    kvs::DemoServer demo(options);
    ASSERT_TRUE(demo.start());
    kvs::ChatServerOptions chatOptions;
    chatOptions.dataDir = dir + "/chat";
    // The chat server checks sessions with the game server, so that one has to be running before
    // its address and secret are passed on.
    chatOptions.verifyUrl = demo.baseUrl() + "/api/";
    chatOptions.verifySecret = demo.chatSecret();
    chatOptions.sessionCheckSeconds = 1;
    kvs::ChatServer chat(chatOptions);
    ASSERT_TRUE(chat.start());
    ChatServerConnection server;
    // Filled in by hand instead of from the fixture, so that the login and the stream reach the
    // two servers started here.
    server.baseUrl = demo.baseUrl();
    server.chatPort = chat.port();
    server.domain = chatOptions.domain;
    server.roomsDomain = chatOptions.roomsDomain;

    std::string name = ChatServerConnection::uniqueName("Ana");
    auto token = server.login(name);
    ASSERT_TRUE(token);
    RawChatClient client(server, *kv::XmppAddress::accountNode("andromeda.1", name), *token);
    ASSERT_TRUE(client.signIn());
    // With a check each second, 2.5 seconds leave time for at least two, so the stream has
    // outlived real checks and not merely come before the first.
    EXPECT_FALSE(client.runUntil([&] { return client.disconnected(); }, 2.5)) << "a live session keeps its stream";

    // Moves the clock by exactly the idle limit, which is already enough to end the session.
    clock->advance(std::chrono::duration_cast<std::chrono::seconds>(options.limits.sessionIdle).count());
    auto ended = std::chrono::steady_clock::now();
    ASSERT_TRUE(client.runUntil([&] { return client.disconnected(); }, 10));
    // Measured in real time: one second between checks and two to spare make three. The ten
    // seconds above only keep a failing test from hanging.
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - ended).count(),
              chatOptions.sessionCheckSeconds + 2.0);
}

}  // namespace
