/*
 * Hands the error text of a refused message to the callback, then lets gloox handle the message as
 * usual.
 */
#include "platform/xmpp/XmppRoom.h"

#include <gloox/error.h>
#include <gloox/message.h>

namespace kv {

void XmppRoom::handleMessage(const gloox::Message& msg, gloox::MessageSession* session)
{
    if (msg.subtype() == gloox::Message::Error && m_refused) {
        const gloox::Error* error = msg.error();
        m_refused(error ? error->text() : std::string());
    }
    gloox::MUCRoom::handleMessage(msg, session);
}

}  // namespace kv
