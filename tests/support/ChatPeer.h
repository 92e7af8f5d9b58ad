#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/GamesService.h"
#include "platform/GamesServiceScreens.h"
#include "platform/Scheduler.h"
#include "platform/xmpp/XmppGamesService.h"

namespace kvtest {

// What a listener was told, in order, as short lines ("connected 1", "joined Ana", "message Ana
// 1,Ana,hi"), with the messages also kept apart.
class RecordingGamesListener : public kv::GamesServiceListener {
public:
    void OnRoomSetupProgress(float progress) override;
    void OnRoomConnected(bool success) override;
    void OnLeftRoom() override;
    void OnPeersConnected(const std::vector<std::string>& participantIds) override;
    void OnPeersDisconnected(const std::vector<std::string>& participantIds) override;
    void OnParticipantLeft(const kv::GamesParticipant& participant) override;
    void OnRealTimeMessageReceived(bool isReliable, const std::string& senderId,
                                   const std::vector<std::uint8_t>& data) override;
    void OnMessageRefused(const std::string& reason) override;

    bool saw(const std::string& line) const;
    std::vector<std::string> events;
    std::vector<std::string> messages;  // "<sender>: <text>"
    std::optional<bool> connected;
    // Called at every message, for timing.
    std::function<void()> onMessage;
};

// Screens that answer at once: the invitation screen with `inviteNames`, the inbox with its first
// invitation.
class InstantGamesScreens : public kv::GamesServiceScreens {
public:
    void showInvitationScreen(int minOpponents, int maxOpponents, InviteChosen invite) override { invite(inviteNames); }
    void showInbox(const std::vector<kv::GamesInvitation>& invitations, InvitationChosen accept) override
    {
        if (!invitations.empty()) accept(invitations.front().id);
    }
    void showWaitingRoom() override { waitingRoomShown++; }

    std::vector<std::string> inviteNames;
    int waitingRoomShown = 0;
};

// One player of the real chat service, on a scheduler of his own that pump() runs, as a frame would.
class ChatPeer {
public:
    ChatPeer(const kv::XmppSettings& settings, kv::GamesAccount account);

    // Signs in and waits for the answer: the result, or none on time-out.
    std::optional<bool> signIn(double timeoutSeconds = 20);
    void pump() { scheduler.runDue(); }

    kv::ManualClock clock;
    kv::Scheduler scheduler{clock};
    kv::GamesAccount account;
    std::unique_ptr<kv::XmppGamesService> service;
    RecordingGamesListener listener;
    InstantGamesScreens screens;
    std::vector<kv::GamesInvitation> invitations;
};

// Pumps every peer until `done` holds (true) or `timeoutSeconds` of real time pass (false).
bool pumpUntil(const std::vector<ChatPeer*>& peers, const std::function<bool()>& done, double timeoutSeconds = 20);
// Pumps every peer for `seconds` of real time.
void pumpFor(const std::vector<ChatPeer*>& peers, double seconds);

}  // namespace kvtest
