#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/GamesService.h"

namespace kvtest {

// A games service for controller tests: it records every call as a short line ("quickRoom 1 2 0",
// "send 1,Ana,hi", "decline inv-1") and answers only when the test says so, as the real one
// answers later, from the frame loop.
class FakeGamesService : public kv::GamesService {
public:
    void configure(InvitationCallback onInvitation) override;
    void initialise() override { calls.push_back("initialise"); }
    void setDebugLog(bool on) override { calls.push_back(on ? "debugLog on" : "debugLog off"); }
    void activate() override { calls.push_back("activate"); }
    void authenticate(SignInResult done) override;
    std::string localUserName() const override { return signedIn ? userName : ""; }
    void createQuickRoom(int minOpponents, int maxOpponents, int variant, kv::GamesServiceListener& listener) override;
    void createWithInvitationScreen(int minOpponents, int maxOpponents, int variant,
                                    kv::GamesServiceListener& listener) override;
    void acceptFromInbox(kv::GamesServiceListener& listener) override;
    void acceptInvitation(const std::string& invitationId, kv::GamesServiceListener& listener) override;
    void declineInvitation(const std::string& invitationId) override;
    void showWaitingRoom() override { calls.push_back("showWaitingRoom"); }
    std::optional<kv::GamesParticipant> self() const override { return inRoom ? selfParticipant : std::nullopt; }
    std::vector<kv::GamesParticipant> connectedParticipants() const override;
    void sendToAll(bool reliable, const std::vector<std::uint8_t>& data) override;
    void leaveRoom() override;
    void signOut() override;

    // Answers the sign-in waiting, if any.
    void finishSignIn(bool success);
    // The room set up last: connects it with `participants` (self first), or fails it.
    void connectRoom(bool success);
    // An invitation from the service, through the configured callback.
    void invite(const kv::GamesInvitation& invitation, bool shouldAutoAccept);
    // Sent lines, without the "send " of `calls`.
    std::vector<std::string> sent() const;
    bool called(const std::string& call) const;

    std::vector<std::string> calls;
    std::string userName = "Ana";
    bool signedIn = false;
    bool inRoom = false;
    std::optional<kv::GamesParticipant> selfParticipant = kv::GamesParticipant{"Ana", "Ana"};
    std::vector<kv::GamesParticipant> participants = {{"Ana", "Ana"}, {"Bob", "Bob"}};
    kv::GamesServiceListener* listener = nullptr;
    InvitationCallback onInvitation;
    SignInResult signInWaiting;
};

}  // namespace kvtest
