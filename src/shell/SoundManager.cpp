/*
 * Plays short clips through the platform's sound player, with every effect method passing its own
 * clip name to play().
 */
#include "shell/SoundManager.h"

#include "platform/Platform.h"
#include "platform/SoundPlayer.h"

void SoundManager::onCreate()
{
    claimInstance(this);
    // The present value goes in as the fallback, so a clip the layout does not name keeps its
    // default.
    m_beep = param("beep", m_beep);
    m_panelOpen = param("panelOpen", m_panelOpen);
    m_panelClose = param("panelClose", m_panelClose);
    m_error = param("error", m_error);
    m_comm = param("comm", m_comm);
    m_alert = param("alert", m_alert);
}

void SoundManager::onDestroy() { releaseInstance(); }

void SoundManager::beep() { play(m_beep); }
void SoundManager::panelOpen() { play(m_panelOpen); }
void SoundManager::panelClose() { play(m_panelClose); }
void SoundManager::error() { play(m_error); }
void SoundManager::comm() { play(m_comm); }
void SoundManager::alert() { play(m_alert); }

void SoundManager::play(const std::string& clip) { platform().sound.play(clip); }

void SoundManager::playBeep()
{
    // Lets button handlers ask for a beep without checking for an instance themselves.
    if (instance) instance->beep();
}
