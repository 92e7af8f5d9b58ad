/*
 * Looks its target up once at creation, so opening only has to activate it.
 */
#include "ui/Generic_ButtonOpen.h"

#include "platform/Node.h"

void Generic_ButtonOpen::onCreate()
{
    objectToOpen = requireInScene(param("objectToOpen"));
    if (node().button()) wire(node().button(), [this] { openWindow(); });
}

void Generic_ButtonOpen::openWindow() { objectToOpen->setActive(true); }
