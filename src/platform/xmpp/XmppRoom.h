#pragma once

#include <functional>
#include <string>

#include <gloox/mucroom.h>

namespace kv {

// A chat room that also tells why the server refused one of our messages (its error text, such as
// the flood limit's "Slow down."), which gloox's room handler hears only as a condition.
class XmppRoom : public gloox::MUCRoom {
public:
    using Refused = std::function<void(const std::string& reason)>;

    XmppRoom(gloox::ClientBase* parent, const gloox::JID& nick, gloox::MUCRoomHandler* handler, Refused refused)
        : gloox::MUCRoom(parent, nick, handler, nullptr), m_refused(std::move(refused))
    {
    }

    void handleMessage(const gloox::Message& msg, gloox::MessageSession* session = nullptr) override;

private:
    Refused m_refused;
};

}  // namespace kv
