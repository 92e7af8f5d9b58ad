/*
 * Connects the button named by the layout to a handler that beeps, then hides the window's node.
 */
#include "ui/Generic_ButtonClose.h"

#include "platform/Node.h"
#include "shell/SoundManager.h"

void Generic_ButtonClose::onCreate()
{
    wire(param("button"), [this] { closeWindow(); });
}

void Generic_ButtonClose::onShow() { SoundManager::playBeep(); }

void Generic_ButtonClose::closeWindow()
{
    SoundManager::playBeep();
    node().setActive(false);
}
