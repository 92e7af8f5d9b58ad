/*
 * Polls the unread counts while the icon is shown and turns each reply into the icon's colour.
 * onCreate finds the window and wires the buttons, onShow starts the poll and onHide stops it. The
 * window loads its own contents; this class only switches it on and off or picks the report
 * folder.
 */
#include "messages/MessageView_Parent.h"

#include <spdlog/spdlog.h>

#include "api/NetworkManager.h"
#include "messages/MessageCounts.h"
#include "messages/MessageWindow.h"
#include "platform/Node.h"
#include "shell/GameManager.h"
#include "shell/Session.h"
#include "shell/SoundManager.h"

void MessageView_Parent::onCreate()
{
    messageIcon = require<kv::Image>("Icon");
    mainMessageWindow = requireInScene("mainMessageWindow");
    if (node().button()) wire(node().button(), [this] { openMessagesWindow(); });
    wire(requireInScene<kv::Button>("closeMessagesWindow"), [this] { closeMessagesWindow(); });
    wire(requireInScene<kv::Button>("battleReportIcon"), [this] { jumpToBattleReports(); });
    if (GameManager::instance) keep(GameManager::instance->onDropPlanetRows.add([this] { loggedOut(); }));
}

void MessageView_Parent::onShow()
{
    // Cancelling first keeps a repeated show from leaving two polls running.
    cancelInvoke(m_poll);
    m_poll = invokeRepeating(0, kPollSeconds, [this] { checkMessageCount(); });
}

void MessageView_Parent::onHide()
{
    cancelInvoke(m_poll);
    m_poll = 0;
}

void MessageView_Parent::openMessagesWindow()
{
    if (SoundManager::instance) SoundManager::instance->comm();
    mainMessageWindow->setActive(true);
}

void MessageView_Parent::closeMessagesWindow()
{
    if (SoundManager::instance) SoundManager::instance->beep();
    mainMessageWindow->setActive(false);
    // No count is asked for here, so the icon turns red again at the next poll if unread messages
    // remain.
    messageIcon->setColor(kReadColor);
}

void MessageView_Parent::jumpToBattleReports()
{
    openMessagesWindow();
    // The window must be open first: its onShow clears the list and forgets pending requests,
    // which would discard this one.
    if (auto* window = mainMessageWindow->behaviour<MessageWindow>()) window->getMessages(3);
}

void MessageView_Parent::checkMessageCount()
{
    auto s = Session::current();
    if (!s) return;
    s->network.getNumMessages(s->token, s->network.gameId, s->network.server,
                              whileAlive([this](const kv::JsonValue& response) { messageCountCallback(response); }));
}

void MessageView_Parent::messageCountCallback(const kv::JsonValue& response)
{
    messageIcon->setColor(MessageCounts::hasUnread(response) ? kUnreadColor : kReadColor);
}

// Without a session there is nothing to count and no mail to read.
void MessageView_Parent::loggedOut()
{
    mainMessageWindow->setActive(false);
    node().setActive(false);
    messageIcon->setColor(kReadColor);
}
