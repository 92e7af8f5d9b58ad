/*
 * Beeps when its window appears and again when the button closes it; without a SoundManager the
 * window still closes, silently.
 */
#include "ui/Generic_ButtonClose.h"

#include "platform/Node.h"
#include "shell/SoundManager.h"

namespace {

void beep()
{
    if (SoundManager::instance) SoundManager::instance->beep();
}

}  // namespace

void Generic_ButtonClose::onCreate()
{
    wire(param("button"), [this] { closeWindow(); });
}

void Generic_ButtonClose::onShow() { beep(); }

void Generic_ButtonClose::closeWindow()
{
    beep();
    node().setActive(false);
}
