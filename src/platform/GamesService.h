#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kv {

class GamesServiceListener;

// One occupant of a room: its id within the room and the name the service vouches for.
struct GamesParticipant {
    std::string id;
    std::string displayName;
};

// An invitation to a room; `id` accepts or declines it.
struct GamesInvitation {
    std::string id;
    std::string inviterName;  // empty when the service does not know it
    int variant = 0;
};

// Small real-time rooms of a games service: sign-in of the local user, matched or invited rooms,
// reliable messages to everyone in the room. Every listener call, the sign-in result and the
// invitation callback arrive on the main thread, from the frame loop; none of the operations
// blocks. The service knows nothing of the game: rooms, names and bytes only.
class GamesService {
public:
    using InvitationCallback = std::function<void(const GamesInvitation& invitation, bool shouldAutoAccept)>;
    using SignInResult = std::function<void(bool success)>;

    virtual ~GamesService() = default;

    // Set-up, once, in this order; later invitations arrive through `onInvitation`.
    virtual void configure(InvitationCallback onInvitation) = 0;
    virtual void initialise() = 0;
    virtual void setDebugLog(bool on) = 0;
    virtual void activate() = 0;

    // Signs the local user in; `done` gets the result later (never from inside this call).
    virtual void authenticate(SignInResult done) = 0;
    // The local user's name; empty until signed in.
    virtual std::string localUserName() const = 0;

    // A room matched with `minOpponents` to `maxOpponents` other players of the same variant.
    virtual void createQuickRoom(int minOpponents, int maxOpponents, int variant, GamesServiceListener& listener) = 0;
    // A new room whose other players the local user picks on the service's invitation screen.
    virtual void createWithInvitationScreen(int minOpponents, int maxOpponents, int variant,
                                            GamesServiceListener& listener) = 0;
    // The service's inbox screen; the invitation picked there is accepted with `listener`.
    virtual void acceptFromInbox(GamesServiceListener& listener) = 0;
    virtual void acceptInvitation(const std::string& invitationId, GamesServiceListener& listener) = 0;
    virtual void declineInvitation(const std::string& invitationId) = 0;
    virtual void showWaitingRoom() = 0;

    // The local participant of the room; none outside a room.
    virtual std::optional<GamesParticipant> self() const = 0;
    // Everyone in the room, the local participant included.
    virtual std::vector<GamesParticipant> connectedParticipants() const = 0;
    // Delivers `data` to every other participant; reliable messages arrive whole and in order. A
    // message longer than the service carries is not sent (and logged).
    virtual void sendToAll(bool reliable, const std::vector<std::uint8_t>& data) = 0;
    // Leaves the room; the listener hears OnLeftRoom afterwards.
    virtual void leaveRoom() = 0;
    // Leaves the room without a word to its listener, and signs out.
    virtual void signOut() = 0;
};

// What the service tells about the room it set up for a listener.
class GamesServiceListener {
public:
    virtual ~GamesServiceListener() = default;
    // While the room is being set up; `progress` in percent.
    virtual void OnRoomSetupProgress(float progress) = 0;
    // Once per room: true when the room holds enough players to play, false when none could be had.
    virtual void OnRoomConnected(bool success) = 0;
    virtual void OnLeftRoom() = 0;
    virtual void OnPeersConnected(const std::vector<std::string>& participantIds) = 0;
    virtual void OnPeersDisconnected(const std::vector<std::string>& participantIds) = 0;
    virtual void OnParticipantLeft(const GamesParticipant& participant) = 0;
    virtual void OnRealTimeMessageReceived(bool isReliable, const std::string& senderId,
                                           const std::vector<std::uint8_t>& data) = 0;
    // The service refused a message of ours (sent too fast, too long); `reason` is its own text.
    virtual void OnMessageRefused(const std::string& reason) {}
};

}  // namespace kv
