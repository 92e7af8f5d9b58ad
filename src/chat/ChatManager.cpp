/*
 * Connects the chat window's buttons to the games service and shows what the service reports back.
 * A button starts an action such as signing in or joining a room; the outcome arrives later
 * through a callback, and the callbacks, not the room buttons, switch the screen to its connected
 * state. Three pieces of state steer this: whether the player is signed in, the own participant ID
 * while in a room, and the one invitation that is pending. Typed and received lines both end in
 * AddEntry, which keeps the list short and the scroll position steady.
 */
#include "chat/ChatManager.h"

#include <spdlog/spdlog.h>

#include "chat/ChatMessage.h"
#include "chat/ChatScreens.h"
#include "platform/InputField.h"
#include "platform/Node.h"
#include "platform/OneColumnGrid.h"
#include "platform/Platform.h"
#include "platform/PreferenceStore.h"
#include "platform/Scene.h"
#include "platform/ScrollView.h"
#include "platform/Text.h"
#include "platform/XmlText.h"
#include "shell/GameManager.h"
#include "shell/LanguageManager.h"
#include "ui/Tutorial_Button.h"

// The nodes are looked up before the service is configured and activated, because its callbacks
// and showSignedIn use them. The window starts signed out and with no prompt.
void ChatManager::onCreate()
{
    claimInstance(this);
    m_prompt = require("InvitationPrompt");
    m_promptText = require<kv::Text>("InvitationPromptText");
    wire("AcceptInvitation", [this] { acceptPrompted(); });
    wire("DeclineInvitation", [this] { declinePrompted(); });

    iField = requireInScene<kv::InputField>("iField");
    Chat_Template = requireInScene("Chat_Template");
    m_scroll = requireInScene<kv::ScrollView>("ChatScroll");
    BtnCon = requireInScene("BtnCon");
    JoinRoom = requireInScene("JoinRoom");
    m_disconnect = requireInScene("Disconnect");
    m_leave = requireInScene("LeaveRoom");
    m_unavailable = requireInScene("ChatUnavailable");
    wire(requireInScene<kv::Button>("BtnCon"), [this] { OnPlayClicked(); });
    wire(requireInScene<kv::Button>("OnJOinRoomClick"), [this] { OnJOinRoomClick(); });
    wire(requireInScene<kv::Button>("OnInviteFriend"), [this] { OnInviteFriend(); });
    wire(requireInScene<kv::Button>("InboxBtn"), [this] { InboxBtn(); });
    wire(requireInScene<kv::Button>("UpdateInvitation"), [this] { UpdateInvitation(); });
    wire(requireInScene<kv::Button>("SendMsg"), [this] { SendMsg(); });
    wire(requireInScene<kv::Button>("Disconnect"), [this] { Disconnect(); });
    wire(requireInScene<kv::Button>("LeaveRoom"), [this] { LeaveRoom(); });

    m_unavailable->setActive(!m_available);
    showSignedIn(false);
    m_prompt->setActive(false);

    kv::GamesService& service = games();
    service.configure(whileAlive([this](const kv::GamesInvitation& invitation, bool shouldAutoAccept) {
        OnInvitationReceived(invitation, shouldAutoAccept);
    }));
    service.initialise();
    service.setDebugLog(true);
    service.activate();
}

// Signs out while this object is still whole, and only then gives up the instance.
void ChatManager::onDestroy()
{
    // The service keeps no listener that is gone.
    if (m_signedIn) games().signOut();
    releaseInstance();
}

kv::GamesService& ChatManager::games() const { return platform().games; }

void ChatManager::OnPlayClicked()
{
    // The answer comes through the callback. A failure changes nothing on the screen, so the
    // sign-in button stays there for another try.
    games().authenticate(whileAlive([this](bool success) {
        if (!success) {
            spdlog::warn("Auth failed!!");
            return;
        }
        showSignedIn(true);
    }));
}

void ChatManager::OnJOinRoomClick()
{
    // A new room has a waiting room of its own.
    showingWaitingRoom = false;
    // Passes this object as the listener, so the room's progress, connection and messages come
    // back to the On... methods below.
    games().createQuickRoom(minPlayers, maxPlayersUpto8, GameVariant, *this);
}

void ChatManager::OnInviteFriend()
{
    showingWaitingRoom = false;
    games().createWithInvitationScreen(minPlayers, maxPlayersUpto8, GameVariant, *this);
}

void ChatManager::InboxBtn()
{
    showingWaitingRoom = false;
    games().acceptFromInbox(*this);
}

void ChatManager::SendMsg()
{
    // The field takes no more than this; a text set another way is cut the same.
    std::string text = ChatMessage::clipped(kv::xmlSafeText(iField->text()), kLongestText);
    spdlog::info("{}", text);
    std::string name = games().localUserName();
    // The own line is added here, because OnRealTimeMessageReceived drops messages that carry the
    // own ID.
    AddEntry(name, text);
    send(ChatMessage::text(name, text));
    iField->setText("");
}

// With auto-accept the pending invitation is accepted directly; without it the player chooses in
// the service's inbox, and the invitation stays pending until it is answered.
void ChatManager::UpdateInvitation()
{
    if (!mIncomingInvitation) return;
    if (!mShouldAutoAccept) {
        InboxBtn();
        return;
    }
    // Copied before forgetInvitation, which resets the optional that holds the string.
    std::string id = mIncomingInvitation->id;
    forgetInvitation();
    // The room is ours once the service says it is connected, not before.
    showingWaitingRoom = false;
    games().acceptInvitation(id, *this);
}

void ChatManager::Disconnect()
{
    games().signOut();
    myID.clear();
    showSignedIn(false);
}

// The player stays signed in, so the join buttons come back.
void ChatManager::LeaveRoom()
{
    games().leaveRoom();
    myID.clear();
    showInRoom(false);
}

void ChatManager::InvitationAnswered(const std::string& invitationId)
{
    // The ID is compared so that an answer to an older invitation does not clear a newer one.
    if (mIncomingInvitation && mIncomingInvitation->id == invitationId) forgetInvitation();
}

void ChatManager::SendMethodName(const std::string& methodName)
{
    auto position = static_cast<int>(platform().preferences.getInt(kPlayerPositionKey));
    send(ChatMessage::method(position, methodName));
}

void ChatManager::OnInvitationReceived(const kv::GamesInvitation& invitation, bool shouldAutoAccept)
{
    // One invitation is held at a time: a new one replaces the one before it, prompt included.
    mIncomingInvitation = invitation;
    mShouldAutoAccept = shouldAutoAccept;
    showPrompt();
}

void ChatManager::OnRoomSetupProgress(float)
{
    // Progress can be reported many times for one room; the flag opens the waiting room on the
    // first report alone. The methods that start or accept a room clear it again.
    if (showingWaitingRoom) return;
    showingWaitingRoom = true;
    games().showWaitingRoom();
}

void ChatManager::OnRoomConnected(bool success)
{
    hideWaitingRoom();
    if (!success) {
        showMessage(kNotConnected);
        spdlog::warn("Not connected to room");
        return;
    }
    showMessage(kConnected);
    showInRoom(true);
    auto self = games().self();
    // Set before the loop below, which finds the own participant by it. Without a self the ID is
    // empty, and the filter for own messages then lets everything through.
    myID = self ? self->id : "";
    std::string name = games().localUserName();
    for (const auto& participant : games().connectedParticipants())
        if (participant.id == myID) AddEntry(name, tr(kJoinChat));
    // The line added above is seen here only; the others learn of the arrival from this message.
    send(ChatMessage::join(name));
}

void ChatManager::OnLeftRoom()
{
    games().leaveRoom();
    hideWaitingRoom();
    myID.clear();
    // Out of the room, another one can be joined.
    showInRoom(false);
}

void ChatManager::OnParticipantLeft(const kv::GamesParticipant& participant)
{
    AddEntry(participant.displayName, tr(kLeaveChat));
}

// The name shown is looked up from the sender's ID and not taken from the message, so the text
// cannot pose as another player's. Kinds other than join and text decode but add no line.
void ChatManager::OnRealTimeMessageReceived(bool, const std::string& senderId, const std::vector<std::uint8_t>& data)
{
    // Our own line is already on the list.
    if (!myID.empty() && senderId == myID) return;
    auto message = ChatMessage::decode(std::string(data.begin(), data.end()));
    if (!message) {
        spdlog::debug("chat: dropped a message that is not one of ours");
        return;
    }
    if (message->kind == ChatMessage::kJoin)
        AddEntry(senderName(senderId), tr(kJoinChat));
    else if (message->kind == ChatMessage::kText)
        AddEntry(senderName(senderId), message->field3);
}

void ChatManager::OnMessageRefused(const std::string& reason)
{
    if (!reason.empty()) showMessage(reason);
}

std::string ChatManager::senderName(const std::string& senderId) const
{
    for (const auto& participant : games().connectedParticipants())
        if (participant.id == senderId) return participant.displayName;
    // A sender no longer among the connected participants is shown by ID, so the line is not lost.
    return senderId;
}

// Copies the template into the list, fills it, drops the surplus and lays out the rest, in that
// order: the layout must see the final set of entries. Name and text are clipped here again
// because received ones have not passed through SendMsg.
void ChatManager::AddEntry(const std::string& name, const std::string& msg)
{
    kv::Node* parent = Chat_Template->parent();
    // Read before the list grows: only a player who was at the newest line is taken along.
    bool followNewest = m_scroll->atBottom();
    kv::Node* entry = parent ? scene().instantiate(kEntryTemplate, *parent) : nullptr;
    if (!entry) return;
    // The counter goes on when old entries are dropped, so a name is not used twice.
    entry->setName("ChatEntry_" + std::to_string(++m_entriesMade));
    entry->setScale({1, 1, 1});
    entry->setActive(true);
    if (auto* button = entry->behaviour<Tutorial_Button>())
        button->SetName(ChatMessage::clipped(name, kLongestName), ChatMessage::clipped(msg, kLongestText));
    m_entries.push_back(entry);
    dropOldestEntries();
    layOutEntries(followNewest);
}

void ChatManager::dropOldestEntries()
{
    // The early return also protects the unsigned subtraction below. If the limit were 100, a list
    // of 101 would lose its first entry.
    if (m_entries.size() <= kMostEntries) return;
    auto dropped = m_entries.begin() + static_cast<std::ptrdiff_t>(m_entries.size() - kMostEntries);
    for (auto it = m_entries.begin(); it != dropped; ++it) scene().destroy(*it);
    m_entries.erase(m_entries.begin(), dropped);
}

// The grid would place the new entry and size the content only at the frame's layout pass, after
// this frame is drawn; laid out now, the scroll below works on the real height and the first frame
// that shows the entry is already at the right place.
void ChatManager::layOutEntries(bool followNewest)
{
    kv::Node* content = Chat_Template->parent();
    kv::OneColumnGrid* grid = content ? content->grid() : nullptr;
    if (!grid || m_entries.empty()) return;
    kv::Node* oldest = m_entries.front();
    // Read after the surplus was dropped but before the layout, while the entry still has its old
    // place. If it stood at -40 and the layout moves it to 0, the content is scrolled by -40; if
    // nothing was dropped and it stays put, by 0.
    float oldestBefore = oldest->anchoredPosition().y;
    grid->layout();
    if (followNewest) {
        m_scroll->setVerticalPosition(0);
        return;
    }
    // Entries dropped above move the rest up: the content follows them down, so the lines the
    // player is reading stay where they were.
    m_scroll->scrollBy({0, oldestBefore - oldest->anchoredPosition().y});
}

void ChatManager::send(const std::string& message)
{
    // The string's bytes go out unchanged, and the receiving side builds its string from them the
    // same way before decoding.
    games().sendToAll(true, std::vector<std::uint8_t>(message.begin(), message.end()));
}

// Either change means being in no room, so the leave button is hidden in both cases. The sign-in
// button also needs chat to be available.
void ChatManager::showSignedIn(bool signedIn)
{
    m_signedIn = signedIn;
    BtnCon->setActive(!signedIn && m_available);
    JoinRoom->setActive(signedIn);
    m_leave->setActive(false);
    m_disconnect->setActive(signedIn);
}

// Both buttons depend on being signed in, so a room callback that comes after signing out brings
// neither back.
void ChatManager::showInRoom(bool inRoom)
{
    JoinRoom->setActive(m_signedIn && !inRoom);
    m_leave->setActive(m_signedIn && inRoom);
}

// Makes the prompt follow the pending invitation, and is called after each change to it. An
// inviter without a name is shown as the translated "someone" text.
void ChatManager::showPrompt()
{
    if (!mIncomingInvitation) {
        m_prompt->setActive(false);
        return;
    }
    const std::string& inviter = mIncomingInvitation->inviterName;
    m_promptText->setText(
        trFilled(kChallenge, ChatMessage::clipped(inviter.empty() ? tr(kSomeone) : inviter, kLongestName)));
    m_prompt->setActive(true);
}

// The player has said yes here, so the invitation is accepted whatever its auto-accept flag says.
// It is forgotten first, which closes the prompt without waiting for the service and makes a
// second press do nothing.
void ChatManager::acceptPrompted()
{
    if (!mIncomingInvitation) return;
    std::string id = mIncomingInvitation->id;
    forgetInvitation();
    showingWaitingRoom = false;
    games().acceptInvitation(id, *this);
}

void ChatManager::declinePrompted()
{
    if (!mIncomingInvitation) return;
    std::string id = mIncomingInvitation->id;
    forgetInvitation();
    games().declineInvitation(id);
}

void ChatManager::forgetInvitation()
{
    mIncomingInvitation.reset();
    mShouldAutoAccept = false;
    showPrompt();
}

void ChatManager::hideWaitingRoom()
{
    if (ChatScreens::instance) ChatScreens::instance->hideWaitingRoom();
}

void ChatManager::showMessage(const std::string& text)
{
    // Without a GameManager the message is dropped quietly, so callbacks may call this at any
    // time.
    if (GameManager::instance) GameManager::instance->EnableDynamicView(text, "oneButtonError");
}
