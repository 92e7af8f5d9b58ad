// What the chat server itself enforces on room joins, tried with a bare XMPP client: the games
// service never asks for these, but another program could.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <gloox/client.h>
#include <gloox/connectionlistener.h>
#include <gloox/mucroom.h>
#include <gloox/mucroomhandler.h>
#include <gloox/presence.h>

#include "platform/xmpp/XmppAddress.h"
#include "support/ChatServerConnection.h"

namespace {

using kvtest::ChatServerConnection;

// One signed-in client that joins one room and tells how the room answered.
class BareClient : public gloox::ConnectionListener, public gloox::MUCRoomHandler {
public:
    // The server description is kept by reference and must outlive the client. The node becomes
    // the account part of the address, and the token serves as the password.
    BareClient(const ChatServerConnection& server, const std::string& node, const std::string& token)
        : m_server(server), m_client(gloox::JID(node + "@" + server.domain + "/bare"), token, server.chatPort)
    {
        // The connection goes to this machine, whatever domain the address names, so that domain
        // need not resolve.
        m_client.setServer("127.0.0.1");
        m_client.setTls(gloox::TLSDisabled);
        m_client.registerConnectionListener(this);
    }

    bool signIn()
    {
        // Passing false makes connect return without running the session; the callbacks then
        // arrive only while runUntil calls recv.
        if (!m_client.connect(false)) return false;
        return runUntil([&] { return m_connected || m_failed; }) && m_connected;
    }

    // "joined", or the error the room answered with; none on time-out.
    std::optional<std::string> join(const std::string& roomNode, const std::string& nick)
    {
        // The nick travels as the resource part of the room address. The answer is never cleared,
        // so a client is good for one join: a second would return the first one's answer at once.
        m_room = std::make_unique<gloox::MUCRoom>(
            &m_client, gloox::JID(roomNode + "@" + m_server.roomsDomain + "/" + nick), this, nullptr);
        m_room->join();
        // join only sends the request; the answer is set by one of the handlers below during recv.
        // A connection lost while waiting also ends in none.
        if (!runUntil([&] { return m_answer.has_value(); })) return std::nullopt;
        return m_answer;
    }

    void onConnect() override { m_connected = true; }
    void onDisconnect(gloox::ConnectionError) override { m_failed = true; }
    bool onTLSConnect(const gloox::CertInfo&) override { return false; }
    void handleMUCParticipantPresence(gloox::MUCRoom*, const gloox::MUCRoomParticipant participant,
                                      const gloox::Presence& presence) override
    {
        // The room reports everyone present, so only the presence flagged as our own counts as
        // being let in, and not one that says we left.
        if ((participant.flags & gloox::UserSelf) && presence.presence() != gloox::Presence::Unavailable)
            m_answer = "joined";
    }
    void handleMUCError(gloox::MUCRoom*, gloox::StanzaError error) override
    {
        // The two refusals the test expects get names; another error keeps its number, so a failed
        // comparison shows what came back.
        m_answer = error == gloox::StanzaErrorNotAcceptable ? "not-acceptable"
                   : error == gloox::StanzaErrorForbidden   ? "forbidden"
                                                            : "error " + std::to_string(error);
    }
    void handleMUCMessage(gloox::MUCRoom*, const gloox::Message&, bool) override {}
    // True accepts a newly created room with its default settings, so the first to join needs no
    // configuration step.
    bool handleMUCRoomCreation(gloox::MUCRoom*) override { return true; }
    void handleMUCSubject(gloox::MUCRoom*, const std::string&, const std::string&) override {}
    void handleMUCInviteDecline(gloox::MUCRoom*, const gloox::JID&, const std::string&) override {}
    void handleMUCInfo(gloox::MUCRoom*, int, const std::string&, const gloox::DataForm*) override {}
    void handleMUCItems(gloox::MUCRoom*, const gloox::Disco::ItemList&) override {}

private:
    // Drives the client until the condition holds, the connection fails or 20 seconds pass. Each
    // recv waits at most 10000 microseconds, so the conditions are looked at again about every 10
    // ms.
    bool runUntil(const std::function<bool()>& done)
    {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && !m_failed && std::chrono::steady_clock::now() < until) m_client.recv(10000);
        // Asked once more, so a condition met during the last recv still counts even if time ran
        // out.
        return done();
    }

    const ChatServerConnection& m_server;
    gloox::Client m_client;
    // Declared after the client and so destroyed before it, as the room holds a pointer to the
    // client.
    std::unique_ptr<gloox::MUCRoom> m_room;
    bool m_connected = false;
    bool m_failed = false;
    std::optional<std::string> m_answer;
};

TEST(ChatRoomRulesTest, APlayerJoinsOnlyUnderHisOwnNameAndOnlyRoomsOfHisWorld)
{
    std::string error;
    auto server = ChatServerConnection::fromFixture(&error);
    ASSERT_TRUE(server) << error;
    std::string name = ChatServerConnection::uniqueName("Old Ana");
    auto token = server->login(name);
    ASSERT_TRUE(token);
    std::string tag = ChatServerConnection::uniqueRoomTag();
    std::string lowerName = name;
    // tolower is undefined for negative values, so each character passes through unsigned char
    // first.
    std::transform(lowerName.begin(), lowerName.end(), lowerName.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });

    // One attempt: the room and nick to ask for, and the answer expected. The first text only
    // labels failures.
    struct Case {
        const char* what;
        std::string room;
        std::string nick;
        std::string answer;
    };
    // The account belongs to andromeda.1. The first case changes only the nick, the next two only
    // the world or universe of the room, so each refusal has a single cause. The last shows that
    // letter case alone does not make it another player's name.
    const Case cases[] = {
        {"another player's name", "andromeda.1." + tag + "r1", "Bob", "not-acceptable"},
        {"a room of another world", "andromeda.2." + tag + "r2", name, "forbidden"},
        {"a room of another universe", "borealis.1." + tag + "r3", name, "forbidden"},
        {"his own name, in other letter case, in his world", "andromeda.1." + tag + "r4", lowerName, "joined"},
    };
    for (const auto& c : cases) {
        // Each case signs in afresh with the same account and token. The previous client is
        // destroyed at the end of its round, so no earlier answer or room carries over.
        BareClient client(*server, *kv::XmppAddress::accountNode("andromeda.1", name), *token);
        ASSERT_TRUE(client.signIn()) << c.what;
        // Comparing optionals makes a time-out fail as well, since none differs from every
        // expected answer.
        EXPECT_EQ(client.join(c.room, c.nick), std::optional<std::string>(c.answer)) << c.what;
    }
}

}  // namespace
