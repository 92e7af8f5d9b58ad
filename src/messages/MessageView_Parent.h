#pragma once

#include "platform/Behaviour.h"
#include "platform/Geometry.h"
#include "platform/JsonValue.h"
#include "platform/Scheduler.h"

namespace kv {
class Image;
class Node;
}  // namespace kv

// The message icon and the way into the messages window. It sits on the icon, which the game view
// shows and leaves on screen when it goes; while the icon is shown it asks for the unread counts at
// once and then every 50 seconds, and paints the icon red while any counted folder holds unread
// messages. It never asks without a session, and the log-out takes the icon and the window away.
// The icon's tap opens the window; the battle-report icon of the game view opens it on the reports.
class MessageView_Parent : public kv::Behaviour {
public:
    static constexpr double kPollSeconds = 50;
    static constexpr kv::Color kUnreadColor{1.0f, 0.3f, 0.3f, 1.0f};
    static constexpr kv::Color kReadColor{1.0f, 1.0f, 1.0f, 1.0f};

    void onCreate() override;
    void onShow() override;
    void onHide() override;

    kv::Node* mainMessageWindow = nullptr;
    kv::Image* messageIcon = nullptr;

    void openMessagesWindow();
    void closeMessagesWindow();
    void jumpToBattleReports();
    void checkMessageCount();
    void messageCountCallback(const kv::JsonValue& response);

private:
    void loggedOut();

    kv::Scheduler::Id m_poll = 0;
};
