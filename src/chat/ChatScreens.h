#pragma once

#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Connection.h"
#include "platform/GamesServiceScreens.h"
#include "platform/SingleInstance.h"
#include "platform/TextId.h"

namespace kv {
class InputField;
class Text;
}  // namespace kv

// The games service's screens in the chat window: the invite panel (one or two commander names
// typed in), the inbox (one row per invitation, Invitation_<n> with its AcceptInvitation_<n>) and
// the waiting room. The service asks for them; the player's choice goes back to it.
//
// Its nodes, below the chat window: `InvitePanel` with the fields `InviteName1`, `InviteName2`
// and the buttons `SendInvites`, `CancelInvites`; `InboxPanel` with `InboxEmpty`, the list
// `InboxList` (its `Content`) and `CloseInbox`; `WaitingRoom` with `CloseWaitingRoom`.
class ChatScreens : public kv::Behaviour, public kv::GamesServiceScreens, public kv::SingleInstance<ChatScreens> {
public:
    static constexpr const char* kRowTemplate = "Prefabs/InvitationRow";
    static constexpr const char* kSomeone = textId("Someone");
    static constexpr const char* kInvitesYou = textId("{|p|} invites you");

    void onCreate() override;
    void onDestroy() override;

    void showInvitationScreen(int minOpponents, int maxOpponents, InviteChosen invite) override;
    void showInbox(const std::vector<kv::GamesInvitation>& invitations, InvitationChosen accept) override;
    void showWaitingRoom() override;
    void hideWaitingRoom();

    // The typed names, trimmed, the empty ones left out, at most `maxOpponents`.
    std::vector<std::string> typedNames() const;

private:
    void sendInvites();
    void closeInvitePanel();
    void clearInbox();

    kv::Node* m_invitePanel = nullptr;
    kv::InputField* m_name1 = nullptr;
    kv::InputField* m_name2 = nullptr;
    kv::Node* m_inboxPanel = nullptr;
    kv::Node* m_inboxEmpty = nullptr;
    kv::Node* m_inboxRows = nullptr;
    kv::Node* m_waitingRoom = nullptr;
    InviteChosen m_invite;
    int m_minOpponents = 1;
    int m_maxOpponents = 1;
    std::vector<kv::Connection> m_rowClicks;
};
