/*
 * Runs sign-in, rooms and messages of the chat for the main thread, while an XmppSession does the
 * network work. Requests go to the session as posted commands; its reports come back through a
 * queue that deliver empties and handle sorts. m_room numbers the current room request and goes up
 * whenever a room is opened or closed, so room reports with an older number are dropped. Answers
 * that need no network wait for deliver too, by way of later. Listeners are not owned and must
 * outlive their room and any answer still queued for them.
 */
#include "platform/xmpp/XmppGamesService.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "platform/xmpp/XmppSession.h"

namespace kv {

namespace {

// Invitation rooms and rooms accepted from an invitation: one to two other players.
constexpr int invitedMinOpponents = 1;
constexpr int invitedMaxOpponents = 2;
// Far above a chat line, far below what a server takes in one stanza before it closes the stream.
// What the chat server relays at most (its karvost_max_body_bytes): a longer one would be refused.
constexpr std::size_t largestMessage = 600;

}  // namespace

XmppGamesService::XmppGamesService(Scheduler& scheduler, XmppSettings settings)
    : m_scheduler(scheduler), m_settings(std::move(settings))
{
}

// Answers still waiting in m_later or m_signInWaiting are dropped here, not delivered.
XmppGamesService::~XmppGamesService()
{
    m_scheduler.cancelAll(this);
    if (m_session) m_session->stop(1.0);
}

void XmppGamesService::configure(InvitationCallback onInvitation) { m_onInvitation = std::move(onInvitation); }

void XmppGamesService::initialise()
{
    m_available = m_settings.complete();
    if (!m_available) spdlog::info("chat: no chat server is configured; the chat is unavailable");
}

// Answers `done` from a later deliver, not within this call. Calls made while a sign-in is running
// join m_signInWaiting and share its one result; a set m_session without m_signedIn is what marks
// it as running.
void XmppGamesService::authenticate(SignInResult done)
{
    if (!m_available || !m_active) {
        later([done] { done(false); });
        return;
    }
    if (m_signedIn) {
        later([done] { done(true); });
        return;
    }
    m_signInWaiting.push_back(std::move(done));
    if (m_session) return;
    std::optional<GamesAccount> account = m_accountSource ? m_accountSource() : std::nullopt;
    if (!account) {
        spdlog::warn("chat: nobody to sign in (not logged in to the game)");
        later([this] { finishSignIn(false); });
        return;
    }
    m_userName = account->userName;
    // Each session reports into a queue of its own: what an ended one still says is never read.
    m_events = std::make_shared<CrossThreadQueue<XmppEvent>>();
    // The callback holds its own share of the queue and does not touch the service, so a late
    // report from an ended session still has somewhere to go after m_events is replaced.
    auto events = m_events;
    m_session = XmppSession::start(
        m_settings, std::move(*account), [events](XmppEvent event) { events->push(std::move(event)); }, m_debug);
    deliverEachFrame();
}

// m_userName is set when the sign-in starts, so it is held back until the sign-in has succeeded.
std::string XmppGamesService::localUserName() const { return m_signedIn ? m_userName : std::string(); }

void XmppGamesService::createQuickRoom(int minOpponents, int maxOpponents, int variant, GamesServiceListener& listener)
{
    std::uint64_t room = beginRoom(listener);
    if (room == 0) return;
    XmppCommand command{XmppCommand::Kind::QuickRoom, room, minOpponents, maxOpponents, variant};
    m_session->post(std::move(command));
}

void XmppGamesService::createWithInvitationScreen(int minOpponents, int maxOpponents, int variant,
                                                  GamesServiceListener& listener)
{
    GamesServiceScreens* screens = m_screens ? m_screens() : nullptr;
    if (!m_signedIn || !screens) {
        later([&listener] { listener.OnRoomConnected(false); });
        return;
    }
    // The screen may answer long after this call, so the weak pointer has to be checked before
    // `this` is used. The listener must live for as long as the screen can answer.
    std::weak_ptr<int> alive = m_alive;
    screens->showInvitationScreen(
        minOpponents, maxOpponents,
        [this, alive, minOpponents, maxOpponents, variant, &listener](const std::vector<std::string>& names) {
            if (alive.expired()) return;
            // The sign-in may have ended while the screen was open, so beginRoom checks it again
            // and a room number is taken only now.
            std::uint64_t room = beginRoom(listener);
            if (room == 0) return;
            XmppCommand command{XmppCommand::Kind::InvitationRoom, room, minOpponents, maxOpponents, variant};
            command.names = names;
            m_session->post(std::move(command));
        });
}

void XmppGamesService::acceptFromInbox(GamesServiceListener& listener)
{
    GamesServiceScreens* screens = m_screens ? m_screens() : nullptr;
    if (!screens) return;
    std::weak_ptr<int> alive = m_alive;
    screens->showInbox(m_invitations, [this, alive, &listener](const std::string& id) {
        if (!alive.expired()) acceptInvitation(id, listener);
    });
}

void XmppGamesService::acceptInvitation(const std::string& invitationId, GamesServiceListener& listener)
{
    auto found = std::find_if(m_invitations.begin(), m_invitations.end(),
                              [&](const GamesInvitation& invitation) { return invitation.id == invitationId; });
    if (found == m_invitations.end()) {
        spdlog::warn("chat: no invitation {} to accept", invitationId);
        later([&listener] { listener.OnRoomConnected(false); });
        return;
    }
    // Copied out first, because forget erases the entry that `found` points to.
    int variant = found->variant;
    forget(invitationId);
    std::uint64_t room = beginRoom(listener);
    if (room == 0) return;
    XmppCommand command{XmppCommand::Kind::Accept, room, invitedMinOpponents, invitedMaxOpponents, variant};
    command.invitationId = invitationId;
    m_session->post(std::move(command));
}

void XmppGamesService::declineInvitation(const std::string& invitationId)
{
    forget(invitationId);
    if (!m_session) return;
    XmppCommand command{XmppCommand::Kind::Decline};
    command.invitationId = invitationId;
    m_session->post(std::move(command));
}

void XmppGamesService::showWaitingRoom()
{
    if (GamesServiceScreens* screens = m_screens ? m_screens() : nullptr) screens->showWaitingRoom();
}

std::optional<GamesParticipant> XmppGamesService::self() const { return m_inRoom ? m_self : std::nullopt; }

std::vector<GamesParticipant> XmppGamesService::connectedParticipants() const
{
    return m_inRoom ? m_participants : std::vector<GamesParticipant>{};
}

void XmppGamesService::sendToAll(bool, const std::vector<std::uint8_t>& data)
{
    // Room messages go over the stream, which is reliable and ordered either way.
    if (!m_inRoom || !m_session) return;
    // Counted in bytes, not letters: 600 pass and 601 are dropped with a warning, so a text of
    // two-byte UTF-8 letters may have 300 of them.
    if (data.size() > largestMessage) {
        spdlog::warn("chat: a message of {} bytes is too long to send", data.size());
        return;
    }
    XmppCommand command{XmppCommand::Kind::Send, m_room};
    command.text.assign(data.begin(), data.end());
    m_session->post(std::move(command));
}

void XmppGamesService::leaveRoom()
{
    if (!m_listener) return;
    // Posted before closeRoom, which moves m_room on to another number.
    if (m_session) m_session->post(XmppCommand{XmppCommand::Kind::Leave, m_room});
    GamesServiceListener* listener = m_listener;
    // Read before closeRoom clears it. OnLeftRoom is sent only for a room that had connected; one
    // still being set up closes without it.
    bool wasIn = m_inRoom;
    closeRoom();
    if (wasIn) later([listener] { listener->OnLeftRoom(); });
}

void XmppGamesService::signOut()
{
    // Signing out says nothing to the room's listener: the one signing out knows, and may be on
    // its way out itself.
    if (m_session && m_listener) m_session->post(XmppCommand{XmppCommand::Kind::Leave, m_room});
    closeRoom();
    endSession();
    m_invitations.clear();
    if (!m_signInWaiting.empty()) later([this] { finishSignIn(false); });
}

// Closes the room before it, if any, and returns the new room's number, or 0 when not signed in,
// with the listener's refusal already queued. With m_room at 4, closeRoom makes it 5 and this
// returns 6, so reports for 4 no longer match.
std::uint64_t XmppGamesService::beginRoom(GamesServiceListener& listener)
{
    if (!m_signedIn || !m_session) {
        later([&listener] { listener.OnRoomConnected(false); });
        return 0;
    }
    closeRoom();
    m_listener = &listener;
    return ++m_room;
}

void XmppGamesService::closeRoom()
{
    m_listener = nullptr;
    m_inRoom = false;
    m_self.reset();
    m_participants.clear();
    // Reports still on their way belong to the room just closed.
    ++m_room;
}

// Puts a callback off to the next deliver, so the caller's own call has returned before its answer
// arrives.
void XmppGamesService::later(std::function<void()> step)
{
    m_later.push_back(std::move(step));
    deliverEachFrame();
}

void XmppGamesService::deliverEachFrame()
{
    if (m_delivery == 0) m_delivery = m_scheduler.invokeRepeating(this, 0, 0, [this] { deliver(); });
}

void XmppGamesService::deliver()
{
    // The list is swapped out before it is walked, so a step that calls later adds to a fresh list
    // for the next round.
    for (auto steps = std::exchange(m_later, {}); auto& step : steps) step();
    for (const auto& event : m_events->takeAll()) handle(event);
    // The repeating task lasts while a session can report or a step waits; after that,
    // deliverEachFrame starts it anew when needed.
    if (!m_session && m_later.empty()) {
        m_scheduler.cancel(m_delivery);
        m_delivery = 0;
    }
}

void XmppGamesService::handle(const XmppEvent& event)
{
    using Kind = XmppEvent::Kind;
    switch (event.kind) {
        case Kind::SignedIn:
            m_signedIn = true;
            finishSignIn(true);
            return;
        case Kind::SignInFailed:
            // The session goes first: authenticate only queues its caller while m_session is set,
            // so a callback that tries again at once needs it gone.
            endSession();
            finishSignIn(false);
            return;
        case Kind::Disconnected: {
            // Picked before closeRoom clears it and called last, so the listener finds the service
            // signed out and the room closed.
            GamesServiceListener* listener = m_inRoom ? m_listener : nullptr;
            endSession();
            closeRoom();
            if (listener) listener->OnLeftRoom();
            return;
        }
        case Kind::Invitation: {
            // An invitation that comes again under the same id replaces the old entry instead of
            // being listed twice.
            forget(event.invitation.id);
            m_invitations.push_back(event.invitation);
            if (m_onInvitation) m_onInvitation(event.invitation, false);
            return;
        }
        default:
            if (event.room == m_room && m_listener) handleRoom(event);
            return;
    }
}

void XmppGamesService::handleRoom(const XmppEvent& event)
{
    using Kind = XmppEvent::Kind;
    // Taken before the switch, because RoomFailed and LeftRoom still call the listener after
    // closeRoom has set m_listener to null.
    GamesServiceListener& listener = *m_listener;
    auto ids = [&] {
        std::vector<std::string> list;
        for (const auto& participant : event.participants) list.push_back(participant.id);
        return list;
    };
    switch (event.kind) {
        case Kind::RoomProgress:
            listener.OnRoomSetupProgress(event.progress);
            break;
        case Kind::RoomConnected:
            m_inRoom = true;
            m_self = event.self;
            m_participants = event.participants;
            listener.OnRoomConnected(true);
            break;
        case Kind::RoomFailed:
            // Closed before the listener hears of it: a new room requested from within the
            // callback would otherwise be closed again at once.
            closeRoom();
            listener.OnRoomConnected(false);
            break;
        case Kind::PeersJoined:
            m_participants.insert(m_participants.end(), event.participants.begin(), event.participants.end());
            listener.OnPeersConnected(ids());
            break;
        case Kind::PeersLeft:
            // Those who left are removed first, so connectedParticipants no longer names them when
            // the callbacks run.
            for (const auto& gone : event.participants)
                std::erase_if(m_participants, [&](const GamesParticipant& p) { return p.id == gone.id; });
            listener.OnPeersDisconnected(ids());
            for (const auto& gone : event.participants) listener.OnParticipantLeft(gone);
            break;
        case Kind::LeftRoom:
            closeRoom();
            listener.OnLeftRoom();
            break;
        case Kind::Message:
            listener.OnRealTimeMessageReceived(true, event.sender,
                                               std::vector<std::uint8_t>(event.text.begin(), event.text.end()));
            break;
        case Kind::MessageRefused:
            listener.OnMessageRefused(event.text);
            break;
        default:
            break;
    }
}

void XmppGamesService::finishSignIn(bool success)
{
    // A callback may call authenticate again, which then adds to a new list and not to the one
    // being walked.
    for (auto waiting = std::exchange(m_signInWaiting, {}); auto& done : waiting) done(success);
}

// Ends the session alone; the room's state stays until closeRoom, which signOut and the
// Disconnected case call as well.
void XmppGamesService::endSession()
{
    if (m_session) m_session->stop(0);
    m_session.reset();
    m_signedIn = false;
}

void XmppGamesService::forget(const std::string& invitationId)
{
    std::erase_if(m_invitations, [&](const GamesInvitation& invitation) { return invitation.id == invitationId; });
}

}  // namespace kv
