#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/GamesService.h"
#include "platform/SingleInstance.h"
#include "platform/TextId.h"

namespace kv {
class InputField;
class ScrollView;
class Text;
}  // namespace kv

// The chat: signs in to the games service, joins a matched room or one of invited players, or
// accepts an invitation; inside a room it sends the player's lines to everyone and makes an entry
// for every line and arrival. It is the service's listener for the whole run, and it shows the
// invitation prompt over every view. Who said something is the room's word (the occupant), never
// the message's own.
//
// Its nodes: the prompt `InvitationPrompt` with `InvitationPromptText` and the buttons
// `AcceptInvitation`, `DeclineInvitation` below its own node; in the chat window the field
// `iField`, the list `ChatScroll` whose content holds the hidden entry `Chat_Template`, `BtnCon`,
// `JoinRoom` (holding `OnJOinRoomClick`, `OnInviteFriend`, `InboxBtn`, `UpdateInvitation`),
// `LeaveRoom` (in its place while in a room), `SendMsg`, `Disconnect` and `ChatUnavailable`. Who
// leaves the room, by the button or otherwise, gets a "Leave Chat" entry with the others. The list follows the newest
// entry unless the player has scrolled up, and keeps the newest `kMostEntries`.
class ChatManager : public kv::Behaviour, public kv::GamesServiceListener, public kv::SingleInstance<ChatManager> {
public:
    static constexpr int minPlayers = 1;
    static constexpr int maxPlayersUpto8 = 2;
    static constexpr int GameVariant = 0;
    static constexpr const char* kEntryTemplate = "Prefabs/ChatEntry";
    // The client's own texts (text IDs; entries and the prompt show them in the current language).
    static constexpr const char* kJoinChat = textId("Join Chat");
    static constexpr const char* kLeaveChat = textId("Leave Chat");
    static constexpr const char* kConnected = textId("Connected to room.");
    static constexpr const char* kNotConnected = textId("Not connected to room.");
    static constexpr const char* kChallenge = textId("{|p|} is challenging you to a race!");
    static constexpr const char* kSomeone = textId("Someone");
    static constexpr const char* kPlayerPositionKey = "myPlayerPos";
    // What an entry shows of a peer's name and text at most; the rest is cut.
    static constexpr std::size_t kLongestName = 40;
    static constexpr std::size_t kLongestText = 500;
    // The newest entries kept; older ones are destroyed so a long session does not grow for ever.
    static constexpr std::size_t kMostEntries = 200;

    // Without a chat server (none configured, or the demo's could not start) the window says so.
    explicit ChatManager(bool chatAvailable = true) : m_available(chatAvailable) {}

    // The listener the service calls back: the one chat manager of the run.
    static ChatManager* chatInstance() { return instance; }

    // Binds, wires and starts the games service: configured with the invitation callback,
    // initialised, its debug log on, activated.
    void onCreate() override;
    void onDestroy() override;

    std::string myID;
    std::optional<kv::GamesInvitation> mIncomingInvitation;
    bool mShouldAutoAccept = false;
    bool showingWaitingRoom = false;
    kv::InputField* iField = nullptr;
    kv::Node* Chat_Template = nullptr;
    kv::Node* BtnCon = nullptr;
    kv::Node* JoinRoom = nullptr;

    void OnPlayClicked();
    void OnJOinRoomClick();
    void OnInviteFriend();
    void InboxBtn();
    void SendMsg();
    void UpdateInvitation();
    void Disconnect();
    // Leaves the room; the room choices come back.
    void LeaveRoom();
    // The invitation `invitationId` was answered elsewhere (the inbox): its prompt goes.
    void InvitationAnswered(const std::string& invitationId);
    void SendMethodName(const std::string& methodName);
    void OnInvitationReceived(const kv::GamesInvitation& invitation, bool shouldAutoAccept);

    void OnRoomSetupProgress(float progress) override;
    void OnRoomConnected(bool success) override;
    void OnLeftRoom() override;
    void OnPeersConnected(const std::vector<std::string>& participantIds) override {}
    void OnPeersDisconnected(const std::vector<std::string>& participantIds) override {}
    void OnParticipantLeft(const kv::GamesParticipant& participant) override;
    void OnRealTimeMessageReceived(bool isReliable, const std::string& senderId,
                                   const std::vector<std::uint8_t>& data) override;
    // The chat server's reason (its own text, such as "Slow down.") in the dialog.
    void OnMessageRefused(const std::string& reason) override;

    // The entries kept, oldest first.
    std::vector<kv::Node*> entries() const { return m_entries; }

private:
    kv::GamesService& games() const;
    void AddEntry(const std::string& name, const std::string& msg);
    void dropOldestEntries();
    void layOutEntries(bool followNewest);
    void send(const std::string& message);
    std::string senderName(const std::string& senderId) const;
    void showSignedIn(bool signedIn);
    void showInRoom(bool inRoom);
    void showPrompt();
    void acceptPrompted();
    void declinePrompted();
    void forgetInvitation();
    void hideWaitingRoom();
    void showMessage(const std::string& text);

    bool m_available;
    bool m_signedIn = false;
    kv::Node* m_prompt = nullptr;
    kv::Text* m_promptText = nullptr;
    kv::Node* m_disconnect = nullptr;
    kv::Node* m_leave = nullptr;
    kv::Node* m_unavailable = nullptr;
    kv::ScrollView* m_scroll = nullptr;
    std::vector<kv::Node*> m_entries;
    // Entries made in this run: names go on counting past dropped ones, so none is used twice.
    std::size_t m_entriesMade = 0;
};
