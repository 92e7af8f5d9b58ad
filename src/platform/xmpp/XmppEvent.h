#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/GamesService.h"

namespace kv {

// What the network thread reports to the main thread. `room` is the number of the room request it
// belongs to, so the main thread can drop reports of a room it has left.
struct XmppEvent {
    enum class Kind {
        SignedIn,
        SignInFailed,
        Disconnected,
        Invitation,
        RoomProgress,
        RoomConnected,
        RoomFailed,
        PeersJoined,
        PeersLeft,
        LeftRoom,
        Message,
        // The server refused one of our messages; `text` says why, in the server's words.
        MessageRefused,
    };

    explicit XmppEvent(Kind kind, std::uint64_t room = 0) : kind(kind), room(room) {}

    Kind kind;
    std::uint64_t room = 0;
    float progress = 0;
    GamesParticipant self;
    std::vector<GamesParticipant> participants;
    GamesInvitation invitation;
    std::string sender;
    std::string text;
};

// What the main thread asks of the network thread.
struct XmppCommand {
    enum class Kind { QuickRoom, InvitationRoom, Accept, Decline, Send, Leave };

    explicit XmppCommand(Kind kind, std::uint64_t room = 0, int minOpponents = 1, int maxOpponents = 1, int variant = 0)
        : kind(kind), room(room), minOpponents(minOpponents), maxOpponents(maxOpponents), variant(variant)
    {
    }

    Kind kind;
    std::uint64_t room = 0;
    int minOpponents = 1;
    int maxOpponents = 1;
    int variant = 0;
    std::vector<std::string> names;
    std::string invitationId;
    std::string text;
};

}  // namespace kv
