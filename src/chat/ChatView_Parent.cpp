/*
 * Wires the close button, which deactivates the window's node without destroying it.
 */
#include "chat/ChatView_Parent.h"

void ChatView_Parent::onCreate()
{
    wire("closeChat", [this] { closeChat(); });
}

void ChatView_Parent::closeChat() { node().setActive(false); }
