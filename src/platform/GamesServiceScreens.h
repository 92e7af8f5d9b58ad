#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/GamesService.h"

namespace kv {

// The panels a games service shows: the game draws them in its own style and hands the choice
// back. A service without screens treats every screen as closed at once.
class GamesServiceScreens {
public:
    using InviteChosen = std::function<void(const std::vector<std::string>& playerNames)>;
    using InvitationChosen = std::function<void(const std::string& invitationId)>;

    virtual ~GamesServiceScreens() = default;
    // Asks for `minOpponents` to `maxOpponents` player names; `invite` is called with them, or
    // never when the player closes the screen.
    virtual void showInvitationScreen(int minOpponents, int maxOpponents, InviteChosen invite) = 0;
    // Lists the pending invitations; `accept` is called with the one picked.
    virtual void showInbox(const std::vector<GamesInvitation>& invitations, InvitationChosen accept) = 0;
    virtual void showWaitingRoom() = 0;
};

// The local user as the service knows him: his name, the secret he signs in with, and the scope
// (the game world) his name is unique in.
struct GamesAccount {
    std::string userName;
    std::string secret;
    std::string scope;
};

}  // namespace kv
