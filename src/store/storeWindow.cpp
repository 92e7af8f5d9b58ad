/*
 * Plays the panel sounds on show and hide, and stays silent while there is no SoundManager.
 */
#include "store/storeWindow.h"

#include "shell/SoundManager.h"

void storeWindow::onShow()
{
    if (SoundManager::instance) SoundManager::instance->panelOpen();
}

void storeWindow::onHide()
{
    if (SoundManager::instance) SoundManager::instance->panelClose();
}
