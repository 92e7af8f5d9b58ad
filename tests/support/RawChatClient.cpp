/*
 * Turns gloox's callbacks into calls that wait for their answer. A request such as join() or
 * configure() sends its stanza and then runs the stream in await() until a handler stores a word
 * in m_answer, which is the one slot they all share. So requests go one at a time, and the
 * nickname, subject or flag a handler compares with is set before sending. say() and whisper() do
 * not wait; what comes of them is gathered in `heard` and `refusals` while the stream runs.
 */
#include "support/RawChatClient.h"

#include <chrono>

#include <gloox/dataform.h>
#include <gloox/message.h>
#include <gloox/presence.h>

#include "platform/xmpp/XmppQuickRoomQuery.h"
#include "platform/xmpp/XmppRoom.h"

namespace kvtest {

namespace {

std::string conditionName(gloox::StanzaError error)
{
    switch (error) {
        case gloox::StanzaErrorNotAcceptable:
            return "not-acceptable";
        case gloox::StanzaErrorForbidden:
            return "forbidden";
        case gloox::StanzaErrorNotAllowed:
            return "not-allowed";
        case gloox::StanzaErrorServiceUnavailable:
            return "service-unavailable";
        case gloox::StanzaErrorConflict:
            return "conflict";
        default:
            return "error " + std::to_string(error);
    }
}

}  // namespace

// A port of 0 means the server's ordinary chat port.
RawChatClient::RawChatClient(const ChatServerConnection& server, const std::string& node, const std::string& token,
                             int port)
    : m_server(server), m_client(gloox::JID(node + "@" + server.domain + "/raw"), token, port ? port : server.chatPort)
{
    m_client.setServer("127.0.0.1");
    m_client.setTls(gloox::TLSDisabled);
    m_client.registerConnectionListener(this);
    m_client.registerStanzaExtension(new kv::XmppQuickRoomQuery());
}

RawChatClient::~RawChatClient()
{
    // The room holds a pointer to the client, so it goes while the connection still stands.
    m_room.reset();
    if (m_connected && !m_disconnected) m_client.disconnect();
}

bool RawChatClient::runUntil(const std::function<bool()>& done, double seconds)
{
    auto until = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                        std::chrono::duration<double>(seconds));
    while (!done() && !m_disconnected && std::chrono::steady_clock::now() < until) m_client.recv(10000);
    // Asked once more after the loop, so an answer that came just before a disconnect or the time
    // limit still counts.
    return done();
}

std::optional<std::string> RawChatClient::await(double seconds)
{
    if (!runUntil([&] { return m_answer.has_value(); }, seconds)) return std::nullopt;
    // Emptying the slot makes the next request wait for an answer of its own.
    return std::exchange(m_answer, std::nullopt);
}

bool RawChatClient::signIn()
{
    // connect(false) returns without blocking; the handshake happens inside runUntil(), which also
    // stops on a disconnect, hence the final check of m_connected.
    if (!m_client.connect(false)) return false;
    return runUntil([&] { return m_connected || m_disconnected; }) && m_connected;
}

std::optional<std::string> RawChatClient::quickRoom(const std::string& tag)
{
    gloox::IQ request(gloox::IQ::Set, gloox::JID(m_server.roomsDomain));
    request.addExtension(new kv::XmppQuickRoomQuery(0, tag));
    m_client.send(request, this, 1);
    auto answer = await();
    if (!answer || answer->empty()) return std::nullopt;
    return gloox::JID(*answer).username();
}

void RawChatClient::handleIqID(const gloox::IQ& iq, int)
{
    const auto* answer = iq.findExtension<kv::XmppQuickRoomQuery>(kv::XmppQuickRoomQuery::kType);
    // An error reply, or a result without the extension, is stored as an empty string so that the
    // waiting call ends at once.
    m_answer = iq.subtype() == gloox::IQ::Result && answer ? answer->room() : "";
}

std::string RawChatClient::join(const std::string& roomNode, const std::string& nick)
{
    m_nick = nick;
    m_roomNode = roomNode;
    m_room = std::make_unique<kv::XmppRoom>(&m_client, gloox::JID(roomNode + "@" + m_server.roomsDomain + "/" + nick),
                                            this, [this](const std::string& reason) { refusals.push_back(reason); });
    m_room->registerMUCRoomConfigHandler(this);
    m_room->join();
    return await().value_or("no answer");
}

std::string RawChatClient::changeNick(const std::string& nick)
{
    m_nick = nick;
    m_room->setNick(nick);
    return await().value_or("no answer");
}

std::string RawChatClient::setSubject(const std::string& subject)
{
    m_subject = subject;
    m_room->setSubject(subject);
    return await().value_or("no answer");
}

std::string RawChatClient::configure(const std::string& field, const std::string& value)
{
    auto* form = new gloox::DataForm(gloox::TypeSubmit);
    // FORM_TYPE tells the server which kind of form this is; the field under test follows it.
    form->addField(gloox::DataFormField::TypeHidden, "FORM_TYPE", "http://jabber.org/protocol/muc#roomconfig");
    form->addField(gloox::DataFormField::TypeNone, field, value);
    // Set before sending, since handleMUCConfigResult() drops a result that finds the flag down.
    m_configAsked = true;
    m_room->setRoomConfig(form);
    return await().value_or("no answer");
}

std::string RawChatClient::makeOwner(const std::string& nick)
{
    // The outcome arrives through the same handler as a configuration result, so it needs the flag
    // too.
    m_configAsked = true;
    m_room->setAffiliation(nick, gloox::AffiliationOwner, "");
    return await().value_or("no answer");
}

void RawChatClient::say(const std::string& body) { m_room->send(body); }

void RawChatClient::whisper(const std::string& nick, const std::string& body)
{
    // Addressed to the occupant's room address with the nickname as resource, and sent by the
    // client itself, not through the room object.
    gloox::Message line(gloox::Message::Chat, gloox::JID(m_roomNode + "@" + m_server.roomsDomain + "/" + nick), body);
    m_client.send(line);
}

void RawChatClient::handleMUCParticipantPresence(gloox::MUCRoom*, const gloox::MUCRoomParticipant participant,
                                                 const gloox::Presence& presence)
{
    // Other occupants' presence is no answer, nor is the unavailable presence the server sends for
    // the old nickname during a change.
    if (!(participant.flags & gloox::UserSelf) || presence.presence() == gloox::Presence::Unavailable) return;
    if (participant.nick && participant.nick->resource() == m_nick) m_answer = "joined";
}

void RawChatClient::handleMUCMessage(gloox::MUCRoom*, const gloox::Message& msg, bool priv)
{
    if (!msg.body().empty()) heard.push_back(msg.from().resource() + (priv ? " privately: " : ": ") + msg.body());
}

void RawChatClient::handleMUCSubject(gloox::MUCRoom*, const std::string& nick, const std::string& subject)
{
    // Both must match, so a subject already in the room or set by somebody else does not end the
    // wait.
    if (nick == m_nick && subject == m_subject) m_answer = "subject set";
}

void RawChatClient::handleMUCError(gloox::MUCRoom*, gloox::StanzaError error) { m_answer = conditionName(error); }

void RawChatClient::handleMUCConfigResult(gloox::MUCRoom*, bool success, gloox::MUCOperation)
{
    // Taking the flag down with the check lets one request accept one result.
    if (!std::exchange(m_configAsked, false)) return;
    m_answer = success ? "granted" : "refused";
}

}  // namespace kvtest
