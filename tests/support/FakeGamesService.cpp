/*
 * Calls that ask the service to do something are appended to `calls` as one line each, and the
 * callback or listener they bring is kept instead of being answered at once. The test then plays
 * the service's part through finishSignIn, connectRoom and invite, which fire what was kept and
 * skip the notification when there is nothing to fire. The flags signedIn and inRoom, changed by
 * those answers and by leaveRoom and signOut, decide what the getters report.
 */
#include "support/FakeGamesService.h"

#include <algorithm>
#include <utility>

namespace kvtest {

void FakeGamesService::configure(InvitationCallback callback)
{
    calls.push_back("configure");
    onInvitation = std::move(callback);
}

void FakeGamesService::authenticate(SignInResult done)
{
    calls.push_back("authenticate");
    signInWaiting = std::move(done);
}

void FakeGamesService::createQuickRoom(int minOpponents, int maxOpponents, int variant,
                                       kv::GamesServiceListener& roomListener)
{
    calls.push_back("quickRoom " + std::to_string(minOpponents) + " " + std::to_string(maxOpponents) + " " +
                    std::to_string(variant));
    // Only the address is kept, so the listener must still exist when connectRoom is called; a
    // newer room request replaces it.
    listener = &roomListener;
}

void FakeGamesService::createWithInvitationScreen(int minOpponents, int maxOpponents, int variant,
                                                  kv::GamesServiceListener& roomListener)
{
    calls.push_back("invitationScreen " + std::to_string(minOpponents) + " " + std::to_string(maxOpponents) + " " +
                    std::to_string(variant));
    listener = &roomListener;
}

void FakeGamesService::acceptFromInbox(kv::GamesServiceListener& roomListener)
{
    calls.push_back("inbox");
    listener = &roomListener;
}

void FakeGamesService::acceptInvitation(const std::string& invitationId, kv::GamesServiceListener& roomListener)
{
    calls.push_back("accept " + invitationId);
    listener = &roomListener;
}

void FakeGamesService::declineInvitation(const std::string& invitationId)
{
    calls.push_back("decline " + invitationId);
}

std::vector<kv::GamesParticipant> FakeGamesService::connectedParticipants() const
{
    // The list may be filled in advance: it stays hidden until connectRoom(true).
    return inRoom ? participants : std::vector<kv::GamesParticipant>{};
}

void FakeGamesService::sendToAll(bool reliable, const std::vector<std::uint8_t>& data)
{
    // The bytes are taken as text, so "hi" sent reliably is recorded as "send hi".
    calls.push_back(std::string(reliable ? "send " : "sendUnreliable ") + std::string(data.begin(), data.end()));
}

void FakeGamesService::leaveRoom()
{
    calls.push_back("leave");
    // The listener stays set, so a later connectRoom still reaches it.
    inRoom = false;
}

void FakeGamesService::signOut()
{
    calls.push_back("signOut");
    signedIn = false;
    inRoom = false;
}

void FakeGamesService::finishSignIn(bool success)
{
    signedIn = success;
    // Emptied before it runs, so the callback may call authenticate again without losing the new
    // one, and a second finishSignIn calls nothing.
    if (auto done = std::exchange(signInWaiting, nullptr)) done(success);
}

void FakeGamesService::connectRoom(bool success)
{
    // Set first, so the listener already sees the new state when it asks for participants.
    inRoom = success;
    if (listener) listener->OnRoomConnected(success);
}

void FakeGamesService::invite(const kv::GamesInvitation& invitation, bool shouldAutoAccept)
{
    if (onInvitation) onInvitation(invitation, shouldAutoAccept);
}

std::vector<std::string> FakeGamesService::sent() const
{
    std::vector<std::string> lines;
    // The space in the prefix keeps "sendUnreliable ..." lines out; "send 1,Ana,hi" yields
    // "1,Ana,hi".
    for (const auto& call : calls)
        if (call.rfind("send ", 0) == 0) lines.push_back(call.substr(5));
    return lines;
}

bool FakeGamesService::called(const std::string& call) const
{
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

}  // namespace kvtest
