/*
 * Runs one chat connection on its own thread, from signing in to taking part in one room at a
 * time. Other threads reach it through post() and stop(), which write to an eventfd that wakes the
 * poll in loop(); answers leave through m_emit, called on the session's thread. Gloox's room
 * callbacks run inside recv() there, update m_room and push steps that replace the room onto
 * m_later, which loop() runs after the callback has returned. A room is reported connected after
 * our own presence, then its subject or a wait for one, then enough opponents.
 */
#include "platform/xmpp/XmppSession.h"

#include <algorithm>
#include <cctype>
#include <random>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gloox/client.h>
#include <gloox/connectiontcpbase.h>
#include <gloox/delayeddelivery.h>
#include <gloox/message.h>
#include <gloox/mucinvitationhandler.h>
#include <gloox/mucroom.h>
#include <gloox/presence.h>
#include <spdlog/spdlog.h>

#include "platform/XmlText.h"
#include "platform/xmpp/XmppAddress.h"
#include "platform/xmpp/XmppQuickRoomQuery.h"
#include "platform/xmpp/XmppRoom.h"

namespace kv {

namespace {

using Clock = std::chrono::steady_clock;

// A quiet stream gets a whitespace keep-alive this often, so idle-connection reapers leave it be.
constexpr std::chrono::seconds keepAlive{60};
// How long a join waits for a room's subject when the room has none.
constexpr std::chrono::milliseconds subjectWait{1000};
// Used where TLS is, that is for a server that is not on the loopback.
constexpr const char* caBundle = "/etc/ssl/certs/ca-certificates.crt";

// Gives two digits for each byte asked for, so randomHex(4) is 8 characters long. A byte of 0xAF
// becomes "af": the high half first, then the low half.
std::string randomHex(std::size_t bytes)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::random_device device;
    std::string text;
    for (std::size_t i = 0; i < bytes; i++) {
        auto value = static_cast<unsigned>(device()) & 0xFF;
        text += digits[value >> 4];
        text += digits[value & 0xF];
    }
    return text;
}

std::string lowerCase(std::string text)
{
    // The lambda takes an unsigned char because tolower is undefined for negative values, which a
    // plain char above 127 may have.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Wording for the log alone; the events sent to the main thread carry no reason. Errors without a
// case of their own read as a lost connection.
const char* disconnectReason(gloox::ConnectionError error)
{
    switch (error) {
        case gloox::ConnAuthenticationFailed:
            return "the server refused the account";
        case gloox::ConnConnectionRefused:
            return "connection refused";
        case gloox::ConnDnsError:
            return "host not found";
        case gloox::ConnTlsFailed:
            return "the server's certificate is not trusted";
        case gloox::ConnTlsNotAvailable:
            return "the server offers no encryption";
        case gloox::ConnNoSupportedAuth:
            return "no sign-in method in common with the server";
        case gloox::ConnStreamClosed:
            return "the server closed the stream";
        case gloox::ConnUserDisconnected:
            return "signed out";
        default:
            return "connection lost";
    }
}

}  // namespace

// Invitations reach the session through gloox's handler, which must be built on the client.
class XmppInvitationHandler : public gloox::MUCInvitationHandler {
public:
    XmppInvitationHandler(gloox::ClientBase* client, XmppSession& session)
        : gloox::MUCInvitationHandler(client), m_session(session)
    {
    }
    // Passes on the room without a nickname, since that bare address becomes the invitation's id,
    // and the inviter's full address, since a decline is sent back to it.
    void handleMUCInvitation(const gloox::JID& room, const gloox::JID& from, const std::string& reason,
                             const std::string&, const std::string&, bool, const std::string&) override
    {
        m_session.invitation(room.bare(), from.full(), reason);
    }

private:
    XmppSession& m_session;
};

XmppSession::XmppSession(XmppSettings settings, GamesAccount account, Emit emit, bool debugLog)
    : m_settings(std::move(settings)),
      m_account(std::move(account)),
      m_emit(std::move(emit)),
      m_debug(debugLog),
      m_wakeFd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
}

std::shared_ptr<XmppSession> XmppSession::start(XmppSettings settings, GamesAccount account, Emit emit, bool debugLog)
{
    std::shared_ptr<XmppSession> session(
        new XmppSession(std::move(settings), std::move(account), std::move(emit), debugLog));
    // The thread holds its own reference, so the session outlives its owner until run() returns.
    // The ended flag is set last, which is how stop() knows that a join will not block for long.
    session->m_thread = std::thread([session] {
        session->run();
        session->m_ended = true;
    });
    return session;
}

XmppSession::~XmppSession()
{
    // The last owner may be the thread itself, on its way out.
    if (m_thread.joinable()) {
        if (m_thread.get_id() == std::this_thread::get_id())
            m_thread.detach();
        else
            m_thread.join();
    }
    if (m_wakeFd >= 0) close(m_wakeFd);
}

// The command is queued before the wake-up is written, so the woken thread finds it. Several posts
// may add up to one wake-up, which is why runCommands() takes the whole queue.
void XmppSession::post(XmppCommand command)
{
    m_commands.push(std::move(command));
    std::uint64_t one = 1;
    if (write(m_wakeFd, &one, sizeof one) < 0) spdlog::debug("chat: wake-up lost");
}

void XmppSession::stop(double waitSeconds)
{
    // Set before the wake-up, so that the loop sees the flag as soon as its poll returns.
    // serverUp() has no descriptor to wait on and looks at the flag between its short waits.
    m_stopping = true;
    std::uint64_t one = 1;
    if (write(m_wakeFd, &one, sizeof one) < 0) spdlog::debug("chat: wake-up lost");
    auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(waitSeconds));
    while (!m_ended && Clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Nothing is left to join after an earlier stop(), and a thread cannot join itself.
    if (!m_thread.joinable() || m_thread.get_id() == std::this_thread::get_id()) return;
    // A connect to a silent host may take minutes; the thread then finishes on its own.
    if (m_ended)
        m_thread.join();
    else
        m_thread.detach();
}

void XmppSession::run()
{
    if (serverUp() && connect()) loop();
    // gloox objects are made and unmade on this thread; rooms before the client they talk through.
    m_room = Room{};
    m_retired.clear();
    // The client must let go of the handler before the handler is destroyed, and the handler goes
    // before the client it was built on.
    if (m_client) m_client->removeMUCInvitationHandler();
    m_invitations.reset();
    m_client.reset();
}

// Waits until the server is known to be up. Without a valid future there is nothing to wait for,
// and it counts as up. The wait is cut into 50 ms pieces so that stop() is noticed; in that case
// nothing is reported.
bool XmppSession::serverUp()
{
    const std::shared_future<bool>& ready = m_settings.serverReady;
    if (!ready.valid()) return true;
    while (ready.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready)
        if (m_stopping) return false;
    if (ready.get()) return true;
    spdlog::warn("chat: the chat server did not start; the chat is unavailable");
    report(XmppEvent::Kind::SignInFailed, 0);
    return false;
}

bool XmppSession::connect()
{
    auto node = XmppAddress::accountNode(m_account.scope, m_account.userName);
    // The random resource gives each sign-in an address of its own, so that two sessions of one
    // account do not compete for the same one.
    gloox::JID jid(node ? *node + "@" + m_settings.domain + "/karvost-" + randomHex(4) : "");
    if (!node || !jid || m_account.secret.empty()) {
        spdlog::warn("chat: no game session or no name that can stand in a chat address");
        report(XmppEvent::Kind::SignInFailed, 0);
        return false;
    }
    m_node = *node;
    // The wish for a nickname; our own presence in a room later replaces it with the one the
    // server gave us.
    m_nick = m_account.userName;
    m_client = std::make_unique<gloox::Client>(jid, m_account.secret, m_settings.port);
    m_client->setServer(m_settings.host);
    // The secret is the game session: it never crosses a network unencrypted.
    m_client->setTls(m_settings.loopback() ? gloox::TLSDisabled : gloox::TLSRequired);
    if (!m_settings.loopback()) m_client->setCACerts({caBundle});
    m_client->setCompression(false);
    m_client->registerConnectionListener(this);
    m_client->logInstance().registerLogHandler(gloox::LogLevelWarning, gloox::LogAreaAllClasses, this);
    // Registered before connecting, so that gloox parses a quick element in an answer into this
    // type; handleIqID() looks for it there. Gloox owns the object from here on.
    m_client->registerStanzaExtension(new XmppQuickRoomQuery());
    m_invitations = std::make_unique<XmppInvitationHandler>(m_client.get(), *this);
    m_client->registerMUCInvitationHandler(m_invitations.get());
    if (m_debug) spdlog::debug("chat: connecting to {}:{}", m_settings.host, m_settings.port);
    // With false, connect() returns once the connection is open, and the stream is then driven by
    // the recv() calls in loop(). If it fails after onDisconnect() has run, that call has already
    // reported the failed sign-in, so it is not reported twice.
    if (!m_client->connect(false)) {
        if (!m_disconnected) {
            spdlog::warn("chat: cannot reach {}:{}", m_settings.host, m_settings.port);
            report(XmppEvent::Kind::SignInFailed, 0);
        }
        return false;
    }
    return true;
}

// Each pass waits, reads from the server, runs commands, runs the postponed steps, checks the
// deadlines and last destroys the retired rooms. That end of the pass is outside gloox's
// callbacks, so no room is destroyed while one of its own methods is still running.
void XmppSession::loop()
{
    auto* tcp = dynamic_cast<gloox::ConnectionTCPBase*>(m_client->connectionImpl());
    // A chat line is one small packet: it goes at once, not after the peer's delayed acknowledgement.
    int noDelay = 1;
    if (tcp) setsockopt(tcp->socket(), IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);
    m_lastTraffic = Clock::now();
    while (!m_disconnected) {
        if (m_stopping) {
            // The room is left while the stream is still open, as its leaving presence has to be
            // sent over it.
            retireRoom();
            m_client->disconnect();
            break;
        }
        // Poll skips a negative descriptor and leaves its revents at zero, so without a TCP
        // connection just the wake-up is watched.
        pollfd fds[2] = {{tcp ? tcp->socket() : -1, POLLIN, 0}, {m_wakeFd, POLLIN, 0}};
        poll(fds, 2, pollTimeoutMs());
        if (fds[1].revents & POLLIN) {
            std::uint64_t count = 0;
            // Reading sets the eventfd back to zero, or poll would return at once for ever. It
            // comes before runCommands(), so a command posted after the queue was taken still
            // wakes the next poll.
            if (read(m_wakeFd, &count, sizeof count) < 0) count = 0;
        }
        if (fds[0].revents != 0) {
            if (m_client->recv(0) != gloox::ConnNoError) break;
            m_lastTraffic = Clock::now();
        }
        runCommands();
        // The list is swapped out first, because a step may push new ones: they land in the fresh
        // list and wait for the next pass instead of changing the one being walked.
        for (auto later = std::exchange(m_later, {}); auto& step : later) step();
        checkSubjectWait();
        if (Clock::now() - m_lastTraffic > keepAlive) {
            m_client->whitespacePing();
            m_lastTraffic = Clock::now();
        }
        m_retired.clear();
    }
}

// Sleeps a second at most, and less when the subject wait ends sooner: 300 ms after joining, about
// 700 ms are left. Rounding up avoids waking just short of the deadline and spinning with a
// timeout of zero; a deadline already past gives zero.
int XmppSession::pollTimeoutMs() const
{
    auto wait = std::chrono::milliseconds(1000);
    if (m_room.joined && !m_room.subjectSeen) {
        auto left = std::chrono::ceil<std::chrono::milliseconds>(m_room.joinedAt + subjectWait - Clock::now());
        wait = std::clamp(left, std::chrono::milliseconds(0), wait);
    }
    return static_cast<int>(wait.count());
}

void XmppSession::runCommands()
{
    for (auto& command : m_commands.takeAll()) runCommand(command);
}

void XmppSession::runCommand(XmppCommand& command)
{
    using Kind = XmppCommand::Kind;
    switch (command.kind) {
        case Kind::QuickRoom:
            // Kept so that nextQuickRoom() can ask again with the same room id and limits.
            m_quick = command;
            askQuickRoom(command, 1);
            break;
        case Kind::InvitationRoom: {
            Room room;
            room.mode = Room::Mode::Own;
            room.id = command.room;
            room.minOpponents = command.minOpponents;
            room.maxOpponents = command.maxOpponents;
            room.variant = command.variant;
            room.invitees = command.names;
            // The part from "i" to the dash carries the variant, which invitation() reads back on
            // the invited side, so the two must change together. The random tail keeps rooms of
            // the same variant apart.
            std::string node =
                m_account.scope + "." + m_settings.roomTag + "i" + std::to_string(command.variant) + "-" + randomHex(8);
            joinRoom(node, std::move(room));
            break;
        }
        case Kind::Accept:
            accept(command);
            break;
        case Kind::Decline:
            decline(command.invitationId);
            break;
        case Kind::Send:
            // A line for a room that was left, replaced or not yet joined is dropped without a
            // report.
            if (m_room.muc && m_room.joined && m_room.id == command.room) m_room.muc->send(xmlSafeText(command.text));
            break;
        case Kind::Leave:
            // The id check keeps a late leave from closing the room that a newer request has
            // opened.
            if (m_room.id == command.room) retireRoom();
            break;
    }
}

// Until the answer comes, m_room holds the request's id and limits but no chat room. The context
// number is set after retireRoom(), which clears it; a new number for each request lets
// handleIqID() tell the current answer from older ones.
void XmppSession::askQuickRoom(const XmppCommand& command, int tries)
{
    retireRoom();
    m_room.mode = Room::Mode::Quick;
    m_room.id = command.room;
    m_room.minOpponents = command.minOpponents;
    m_room.maxOpponents = command.maxOpponents;
    m_room.variant = command.variant;
    m_room.tries = tries;
    gloox::IQ request(gloox::IQ::Set, gloox::JID(m_settings.roomsDomain));
    request.addExtension(new XmppQuickRoomQuery(command.variant, m_settings.roomTag));
    m_quickAsked = ++m_lastContext;
    m_client->send(request, this, m_quickAsked);
}

void XmppSession::handleIqID(const gloox::IQ& iq, int context)
{
    if (context != m_quickAsked) return;
    m_quickAsked = 0;
    const auto* answer = iq.findExtension<XmppQuickRoomQuery>(XmppQuickRoomQuery::kType);
    gloox::JID room(answer ? answer->room() : "");
    // The dot belongs to the prefix: with scope "w1", the room "w1.t" passes, while "w10.t" does
    // not.
    std::string scopePrefix = lowerCase(m_account.scope + ".");
    // The answer is the server's: still, only a room of our own world on our rooms service.
    if (iq.subtype() != gloox::IQ::Result || !room || room.server() != lowerCase(m_settings.roomsDomain) ||
        lowerCase(room.username()).rfind(scopePrefix, 0) != 0) {
        spdlog::warn("chat: the server gave no quick room");
        // Postponed, so that the room is not retired while gloox is still handing over the answer.
        m_later.push_back([this] { failRoom(); });
        return;
    }
    std::string node = room.username();
    std::uint64_t id = m_room.id;
    m_later.push_back([this, node, id] {
        // Left, or asked anew, meanwhile: this answer is nobody's any more.
        if (m_room.id != id || m_room.muc) return;
        Room quick;
        quick.mode = Room::Mode::Quick;
        quick.id = id;
        quick.minOpponents = m_room.minOpponents;
        quick.maxOpponents = m_room.maxOpponents;
        quick.variant = m_room.variant;
        quick.tries = m_room.tries;
        joinRoom(node, std::move(quick));
    });
}

// Replaces whatever room there was. The new one goes into m_room before its address is checked,
// because failRoom() takes the id to report from there. The join is complete later, in
// subjectArrived().
void XmppSession::joinRoom(const std::string& roomNode, Room room)
{
    retireRoom();
    m_room = std::move(room);
    gloox::JID jid(roomNode + "@" + m_settings.roomsDomain + "/" + m_nick);
    if (!jid) {
        spdlog::warn("chat: no room address for {}", roomNode);
        failRoom();
        return;
    }
    if (m_debug) spdlog::debug("chat: joining {}", jid.bare());
    std::uint64_t id = m_room.id;
    m_room.muc = std::make_unique<XmppRoom>(m_client.get(), jid, this, [this, id](const std::string& reason) {
        // The callback can still fire for a room that was replaced, since retired rooms live on
        // until the end of the pass; the id tells them apart.
        if (m_room.id != id || !m_room.joined) return;
        XmppEvent event{XmppEvent::Kind::MessageRefused, id};
        event.text = reason;
        m_emit(std::move(event));
    });
    // Earlier talk in the room is not ours to show.
    m_room.muc->setRequestHistory(0, gloox::MUCRoom::HistoryMaxStanzas);
    m_room.muc->join();
}

void XmppSession::nextQuickRoom()
{
    // The first request counts as try 1, so with a limit of 3 the third refusal gives 4 and ends
    // the search.
    int next = m_room.tries + 1;
    if (next > m_settings.quickRoomTries) {
        spdlog::warn("chat: {} quick rooms in a row were full on arrival", m_settings.quickRoomTries);
        failRoom();
        return;
    }
    askQuickRoom(m_quick, next);
}

void XmppSession::failRoom()
{
    // Copied first, since retireRoom() resets m_room and its id with it.
    std::uint64_t id = m_room.id;
    retireRoom();
    report(XmppEvent::Kind::RoomFailed, id);
}

// Leaves the current room, if there is one, and makes the state empty. Clearing the asked context
// as well means that a quick-room answer still on its way is ignored. The chat room object is put
// aside and not destroyed, as gloox may still be using it during this pass.
void XmppSession::retireRoom()
{
    if (m_room.muc) {
        if (m_room.joined) {
            m_room.muc->leave();
        } else {
            // A join the server has not answered yet would leave us in the room unseen.
            gloox::Presence gone(gloox::Presence::Unavailable,
                                 gloox::JID(m_room.muc->name() + "@" + m_room.muc->service() + "/" + m_nick));
            m_client->send(gone);
        }
        m_retired.push_back(std::move(m_room.muc));
    }
    m_room = Room{};
    m_quickAsked = 0;
}

// Decides whether the match has enough people, counting ourselves: with minOpponents 1, being
// alone gives 1 against 2 and reports progress, and one other makes it 2 and connects. It runs
// when the join ends and again for each newcomer until connected; after that, arrivals and
// departures are reported one by one.
void XmppSession::evaluate()
{
    int total = static_cast<int>(m_room.others.size()) + 1;
    if (total < m_room.minOpponents + 1) {
        XmppEvent event{XmppEvent::Kind::RoomProgress, m_room.id};
        event.progress = 50;
        m_emit(std::move(event));
        return;
    }
    m_room.connected = true;
    XmppEvent event{XmppEvent::Kind::RoomConnected, m_room.id};
    event.self = selfParticipant();
    event.participants = everyone();
    m_emit(std::move(event));
}

void XmppSession::checkSubjectWait()
{
    // A room without a subject (a server that gives none) ends the join by waiting.
    if (m_room.joined && !m_room.subjectSeen && Clock::now() - m_room.joinedAt > subjectWait) subjectArrived();
}

GamesParticipant XmppSession::selfParticipant() const { return {m_nick, m_nick}; }

// We come first in the list, ahead of the others.
std::vector<GamesParticipant> XmppSession::everyone() const
{
    std::vector<GamesParticipant> all{selfParticipant()};
    for (const auto& [nick, participant] : m_room.others) all.push_back(participant);
    return all;
}

void XmppSession::invitation(const std::string& roomJid, const std::string& fromJid, const std::string& reason)
{
    gloox::JID room(roomJid), from(fromJid);
    std::string scopePrefix = lowerCase(m_account.scope + ".");
    auto inviter = XmppAddress::nameOfNode(m_account.scope, from.username());
    // Only rooms of our own world, from players of our own world.
    if (room.server() != m_settings.roomsDomain || lowerCase(room.username()).rfind(scopePrefix, 0) != 0 || !inviter) {
        spdlog::info("chat: ignored an invitation from outside this world");
        return;
    }
    // Keyed by room, so a second invitation to the same room replaces the first inviter, and a
    // decline goes to the latest one.
    m_pending[room.bare()] = Pending{from.full()};
    GamesInvitation invitation;
    invitation.id = room.bare();
    // The inviter's own spelling of his name when it matches the account the server vouches for.
    invitation.inviterName = lowerCase(reason) == *inviter ? reason : *inviter;
    // Takes the variant out of the room name: in "ti3-ab12" the dash is at 3, the last "i" before
    // it at 1, and atoi reads 3 and stops at the dash. A name without an "i" leaves the variant at
    // its default.
    std::string node = room.username().substr(scopePrefix.size());
    auto at = node.rfind('i', node.find('-'));
    if (at != std::string::npos) invitation.variant = std::atoi(node.c_str() + at + 1);
    XmppEvent event{XmppEvent::Kind::Invitation, 0};
    event.invitation = std::move(invitation);
    m_emit(std::move(event));
}

// Takes the invitation out of the pending list, so it can be accepted once; an unknown id is
// answered with a failed room under the caller's own number, so the request does not stay open.
void XmppSession::accept(const XmppCommand& command)
{
    auto pending = m_pending.find(command.invitationId);
    if (pending == m_pending.end()) {
        spdlog::warn("chat: no invitation {} to accept", command.invitationId);
        report(XmppEvent::Kind::RoomFailed, command.room);
        return;
    }
    m_pending.erase(pending);
    Room room;
    room.mode = Room::Mode::Invited;
    room.id = command.room;
    room.minOpponents = command.minOpponents;
    room.maxOpponents = command.maxOpponents;
    room.variant = command.variant;
    joinRoom(gloox::JID(command.invitationId).username(), std::move(room));
}

void XmppSession::decline(const std::string& invitationId)
{
    auto pending = m_pending.find(invitationId);
    if (pending == m_pending.end()) return;
    std::unique_ptr<gloox::Message> message(
        gloox::MUCRoom::declineInvitation(gloox::JID(invitationId), gloox::JID(pending->second.inviterJid), ""));
    // Sent before the entry is erased; an invitation already accepted, declined or unknown has
    // returned above without sending anything.
    if (message) m_client->send(*message);
    m_pending.erase(pending);
}

void XmppSession::report(XmppEvent::Kind kind, std::uint64_t room) { m_emit(XmppEvent{kind, room}); }

void XmppSession::onConnect()
{
    m_signedIn = true;
    if (m_debug) spdlog::debug("chat: signed in");
    report(XmppEvent::Kind::SignedIn, 0);
}

void XmppSession::onDisconnect(gloox::ConnectionError error)
{
    // The first call decides what is reported. Before sign-in that is a failed sign-in, afterwards
    // a disconnection carrying the id of the current room. The flag also ends loop().
    if (m_disconnected) return;
    m_disconnected = true;
    if (!m_signedIn) {
        spdlog::warn("chat: sign-in failed: {}", disconnectReason(error));
        report(XmppEvent::Kind::SignInFailed, 0);
        return;
    }
    if (!m_stopping) spdlog::warn("chat: disconnected: {}", disconnectReason(error));
    report(XmppEvent::Kind::Disconnected, m_room.id);
}

bool XmppSession::onTLSConnect(const gloox::CertInfo& info)
{
    if (info.status != gloox::CertOk) spdlog::warn("chat: the certificate of {} is not trusted", m_settings.host);
    // Returning false makes gloox give up the connection, before the account's secret is sent.
    return info.status == gloox::CertOk;
}

void XmppSession::handleMUCParticipantPresence(gloox::MUCRoom* room, const gloox::MUCRoomParticipant participant,
                                               const gloox::Presence& presence)
{
    // Presences from a retired room can still arrive and must not touch the state of the new one.
    if (room != m_room.muc.get() || !participant.nick) return;
    std::string nick = participant.nick->resource();
    bool gone = presence.presence() == gloox::Presence::Unavailable;
    // Our own presence marks the join as accepted and starts the wait for the subject. The
    // nickname is taken from it, because handleMUCMessage() uses it to recognise our own lines.
    if (participant.flags & gloox::UserSelf) {
        if (!gone) {
            m_room.joined = true;
            m_room.joinedAt = Clock::now();
            m_nick = nick;
        } else if (m_room.joined) {
            // Put out of the room by the server (kicked, room closed).
            m_room.joined = false;
            std::uint64_t id = m_room.id;
            m_later.push_back([this, id] {
                if (m_room.id != id) return;
                retireRoom();
                report(XmppEvent::Kind::LeftRoom, id);
            });
        }
        return;
    }
    if (nick.empty()) return;
    if (gone) {
        auto it = m_room.others.find(nick);
        if (it == m_room.others.end()) return;
        // The event copies the participant before the entry is erased. Before the room is
        // connected, a departure just lowers the count that evaluate() will see.
        XmppEvent event{XmppEvent::Kind::PeersLeft, m_room.id};
        event.participants.push_back(it->second);
        m_room.others.erase(it);
        if (m_room.connected) m_emit(std::move(event));
        return;
    }
    // A presence also comes when someone merely changes status; one already listed is not a new
    // arrival.
    if (m_room.others.count(nick)) return;
    // The room's own record of who this is, where it shows it, over the nickname he chose.
    std::string name = nick;
    if (participant.jid) {
        auto real = XmppAddress::nameOfNode(m_account.scope, participant.jid->username());
        // For nickname "Anna", a recorded "anna" keeps the spelling "Anna", while a recorded
        // "bert" shows "bert". The nickname stays the id in either case, since messages are
        // matched to their sender by it.
        if (real && *real != lowerCase(nick)) name = *real;
    }
    m_room.others[nick] = GamesParticipant{nick, name};
    if (m_room.connected) {
        XmppEvent event{XmppEvent::Kind::PeersJoined, m_room.id};
        event.participants.push_back(m_room.others[nick]);
        m_emit(std::move(event));
    } else if (m_room.subjectSeen) {
        evaluate();
    }
}

void XmppSession::handleMUCMessage(gloox::MUCRoom* room, const gloox::Message& msg, bool priv)
{
    // A message with a delay stamp is old talk replayed by the server, and private ones are not
    // part of the game's room.
    if (room != m_room.muc.get() || priv || msg.when()) return;
    std::string nick = msg.from().resource();
    // The room sends our own messages back to us; they are not news.
    if (nick.empty() || nick == m_nick) return;
    std::string body = msg.body();
    if (body.empty()) return;
    XmppEvent event{XmppEvent::Kind::Message, m_room.id};
    event.sender = nick;
    event.text = std::move(body);
    m_emit(std::move(event));
}

void XmppSession::handleMUCSubject(gloox::MUCRoom* room, const std::string&, const std::string& subject)
{
    if (room == m_room.muc.get()) subjectArrived();
}

void XmppSession::subjectArrived()
{
    // The subject (the server gives every room one) ends the join: everyone already inside has
    // been announced by then.
    if (m_room.subjectSeen || !m_room.joined) return;
    m_room.subjectSeen = true;
    if (m_room.mode == Room::Mode::Own) {
        for (const auto& name : m_room.invitees) {
            auto node = XmppAddress::accountNode(m_account.scope, name);
            gloox::JID invitee(node ? *node + "@" + m_settings.domain : "");
            // Our nickname travels as the reason, where invitation() on the other side takes the
            // spelling of the inviter's name from. Names that make no address are skipped.
            if (invitee) m_room.muc->invite(invitee, m_nick);
        }
    }
    evaluate();
}

// Ends in the log alone: a declined invitation changes neither the room nor the number of
// opponents it waits for.
void XmppSession::handleMUCInviteDecline(gloox::MUCRoom* room, const gloox::JID& invitee, const std::string&)
{
    // The name as we invited him, not as the server folded it.
    std::string name = invitee.bare();
    for (const auto& invited : m_room.invitees) {
        auto node = XmppAddress::accountNode(m_account.scope, invited);
        if (node && lowerCase(*node) == lowerCase(invitee.username())) name = invited;
    }
    spdlog::info("chat: {} declined the invitation", name);
}

void XmppSession::handleMUCError(gloox::MUCRoom* room, gloox::StanzaError error)
{
    if (room != m_room.muc.get()) return;
    // Once inside, an error concerns a single request and does not cost us the room.
    if (m_room.joined) {
        if (m_debug) spdlog::debug("chat: the room refused a request (error {})", static_cast<int>(error));
        return;
    }
    // A full room, our name already inside, or a place the server held for us that ran out: the
    // server may have another room.
    bool taken = error == gloox::StanzaErrorServiceUnavailable || error == gloox::StanzaErrorConflict ||
                 error == gloox::StanzaErrorNotAllowed;
    if (m_room.mode == Room::Mode::Quick && taken) {
        m_later.push_back([this] { nextQuickRoom(); });
        return;
    }
    spdlog::warn("chat: the room {} refused us (error {})", m_room.muc->name(), static_cast<int>(error));
    m_later.push_back([this] { failRoom(); });
}

void XmppSession::handleLog(gloox::LogLevel level, gloox::LogArea area, const std::string& message)
{
    // The XML areas carry whole stanzas, which stay out of the log at any level.
    if (area == gloox::LogAreaXmlIncoming || area == gloox::LogAreaXmlOutgoing) return;
    if (level != gloox::LogLevelDebug) spdlog::warn("chat: {}", message);
}

}  // namespace kv
