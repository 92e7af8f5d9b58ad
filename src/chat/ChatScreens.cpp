/*
 * Shows the panels through which the player answers the games service: an invite form, an inbox
 * and a waiting room. A caller hands the first two a callback, which runs once the player has
 * chosen. The invite form keeps its callback in m_invite until it is sent or closed; each inbox
 * row holds a copy of its own. The nodes are looked up in onCreate and used unchecked afterwards,
 * so it has to run first.
 */
#include "chat/ChatScreens.h"

#include <spdlog/spdlog.h>
#include "chat/ChatManager.h"

#include "platform/Button.h"
#include "platform/InputField.h"
#include "platform/Node.h"
#include "platform/Scene.h"
#include "platform/Text.h"
#include "shell/LanguageManager.h"

namespace {

std::string trimmed(const std::string& text)
{
    // Blank text returns early because there is no first character to cut from. For "  Ann " first
    // is 2 and the last is 4, so 3 characters are kept.
    auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

void ChatScreens::onCreate()
{
    claimInstance(this);
    m_invitePanel = require("InvitePanel");
    m_name1 = require<kv::InputField>("InviteName1");
    m_name2 = require<kv::InputField>("InviteName2");
    m_inboxPanel = require("InboxPanel");
    m_inboxEmpty = require("InboxEmpty");
    m_inboxRows = require("InboxList")->findChild("Content");
    if (!m_inboxRows) m_inboxRows = require("InboxList");
    m_waitingRoom = require("WaitingRoom");
    wire("SendInvites", [this] { sendInvites(); });
    wire("CancelInvites", [this] { closeInvitePanel(); });
    wire("CloseInbox", [this] { m_inboxPanel->setActive(false); });
    wire("CloseWaitingRoom", [this] { hideWaitingRoom(); });
}

void ChatScreens::onDestroy() { releaseInstance(); }

void ChatScreens::showInvitationScreen(int minOpponents, int maxOpponents, InviteChosen invite)
{
    m_invite = std::move(invite);
    m_minOpponents = minOpponents;
    m_maxOpponents = maxOpponents;
    m_name1->setText("");
    m_name2->setText("");
    m_invitePanel->setActive(true);
}

std::vector<std::string> ChatScreens::typedNames() const
{
    std::vector<std::string> names;
    for (const kv::InputField* field : {m_name1, m_name2}) {
        std::string name = trimmed(field->text());
        // The first field goes first: with a limit of 1 and both filled, only InviteName1 counts.
        if (!name.empty() && static_cast<int>(names.size()) < m_maxOpponents) names.push_back(name);
    }
    return names;
}

void ChatScreens::sendInvites()
{
    std::vector<std::string> names = typedNames();
    // Too few names: the panel stays for the player to complete.
    if (static_cast<int>(names.size()) < m_minOpponents || !m_invite) return;
    // Moved out first because closeInvitePanel clears m_invite. Calling it last lets the callback
    // open the panel again without that being undone here.
    InviteChosen invite = std::move(m_invite);
    closeInvitePanel();
    invite(names);
}

void ChatScreens::closeInvitePanel()
{
    m_invite = nullptr;
    m_invitePanel->setActive(false);
}

void ChatScreens::showInbox(const std::vector<kv::GamesInvitation>& invitations, InvitationChosen accept)
{
    clearInbox();
    int number = 0;
    for (const auto& invitation : invitations) {
        kv::Node* row = scene().instantiate(kRowTemplate, *m_inboxRows);
        if (!row) return;
        std::string suffix = std::to_string(++number);
        row->setName("Invitation_" + suffix);
        if (kv::Node* text = row->findDescendant("InviterText"); text && text->text())
            text->text()->setText(
                trFilled(kInvitesYou, invitation.inviterName.empty() ? tr(kSomeone) : invitation.inviterName));
        kv::Node* button = row->findDescendant("Accept");
        if (!button || !button->button()) continue;
        button->setName("AcceptInvitation_" + suffix);
        // The id is copied because the click comes after this call has returned. The connection is
        // kept so that clearInbox can drop it.
        m_rowClicks.push_back(button->button()->onClick.add(whileAlive([this, accept, id = invitation.id] {
            m_inboxPanel->setActive(false);
            accept(id);
            if (ChatManager::chatInstance()) ChatManager::chatInstance()->InvitationAnswered(id);
        })));
    }
    m_inboxEmpty->setActive(invitations.empty());
    m_inboxPanel->setActive(true);
}

void ChatScreens::clearInbox()
{
    m_rowClicks.clear();
    for (const auto& row : m_inboxRows->children()) scene().destroy(row.get());
}

void ChatScreens::showWaitingRoom() { m_waitingRoom->setActive(true); }

void ChatScreens::hideWaitingRoom() { m_waitingRoom->setActive(false); }
