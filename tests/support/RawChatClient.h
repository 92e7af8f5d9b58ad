#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gloox/client.h>
#include <gloox/connectionlistener.h>
#include <gloox/iqhandler.h>
#include <gloox/mucroomconfighandler.h>
#include <gloox/mucroomhandler.h>

#include "support/ChatServerConnection.h"

namespace kv {
class XmppRoom;
}

namespace kvtest {

// A bare XMPP client of the fixture's chat server, driven by hand as an attacker would: it signs in
// with any account and token, asks for quick rooms, joins any room under any nickname, and tries
// what a room owner could do. Every answer is a short word ("joined", also after a nickname
// change, "subject set", "granted", "refused") or the server's error ("not-acceptable",
// "forbidden", ...); every refused message is kept with the server's text.
class RawChatClient : public gloox::ConnectionListener,
                      public gloox::MUCRoomHandler,
                      public gloox::MUCRoomConfigHandler,
                      public gloox::IqHandler {
public:
    RawChatClient(const ChatServerConnection& server, const std::string& node, const std::string& token, int port = 0);
    ~RawChatClient() override;

    bool signIn();
    // The room the server's quick matching chose; none when it refused.
    std::optional<std::string> quickRoom(const std::string& tag);
    std::string join(const std::string& roomNode, const std::string& nick);
    std::string changeNick(const std::string& nick);
    std::string setSubject(const std::string& subject);
    // Submits a configuration form with one field changed: "granted" or "refused".
    std::string configure(const std::string& field, const std::string& value);
    // Asks to make `nick` the room's owner: "granted" or "refused".
    std::string makeOwner(const std::string& nick);
    void say(const std::string& body);
    // A private line to one occupant of the room.
    void whisper(const std::string& nick, const std::string& body);
    // Runs the stream until `done` holds or `seconds` pass; whether it holds.
    bool runUntil(const std::function<bool()>& done, double seconds = 20);
    bool disconnected() const { return m_disconnected; }

    // "<text>" of every message the room refused, in order.
    std::vector<std::string> refusals;
    // "<nick>: <body>" of every groupchat line heard, "<nick> privately: <body>" of private ones.
    std::vector<std::string> heard;

    // gloox::ConnectionListener
    void onConnect() override { m_connected = true; }
    void onDisconnect(gloox::ConnectionError) override { m_disconnected = true; }
    bool onTLSConnect(const gloox::CertInfo&) override { return false; }
    // gloox::MUCRoomHandler
    void handleMUCParticipantPresence(gloox::MUCRoom*, const gloox::MUCRoomParticipant participant,
                                      const gloox::Presence& presence) override;
    void handleMUCMessage(gloox::MUCRoom*, const gloox::Message& msg, bool priv) override;
    bool handleMUCRoomCreation(gloox::MUCRoom*) override { return true; }
    void handleMUCSubject(gloox::MUCRoom*, const std::string& nick, const std::string& subject) override;
    void handleMUCInviteDecline(gloox::MUCRoom*, const gloox::JID&, const std::string&) override {}
    void handleMUCError(gloox::MUCRoom*, gloox::StanzaError error) override;
    void handleMUCInfo(gloox::MUCRoom*, int, const std::string&, const gloox::DataForm*) override {}
    void handleMUCItems(gloox::MUCRoom*, const gloox::Disco::ItemList&) override {}
    // gloox::MUCRoomConfigHandler
    void handleMUCConfigList(gloox::MUCRoom*, const gloox::MUCListItemList&, gloox::MUCOperation) override {}
    void handleMUCConfigForm(gloox::MUCRoom*, const gloox::DataForm&) override {}
    void handleMUCConfigResult(gloox::MUCRoom*, bool success, gloox::MUCOperation) override;
    void handleMUCRequest(gloox::MUCRoom*, const gloox::DataForm&) override {}
    // gloox::IqHandler
    bool handleIq(const gloox::IQ&) override { return false; }
    void handleIqID(const gloox::IQ& iq, int context) override;

private:
    std::optional<std::string> await(double seconds = 20);

    const ChatServerConnection& m_server;
    gloox::Client m_client;
    std::unique_ptr<kv::XmppRoom> m_room;
    std::string m_nick;
    std::string m_roomNode;
    std::string m_subject;
    bool m_connected = false;
    bool m_disconnected = false;
    std::optional<std::string> m_answer;
    // gloox asks for an instant room by itself when it made one: that answer is not ours.
    bool m_configAsked = false;
};

}  // namespace kvtest
