#pragma once

#include <string>

#include "platform/Behaviour.h"
#include "platform/SingleInstance.h"

// The client's short sound effects: the five of every view and the alert of an incoming attack. Each member names the
// clip it plays; the layout may give other clips as parameters (beep="Sounds/...").
class SoundManager : public kv::Behaviour, public kv::SingleInstance<SoundManager> {
public:
    void onCreate() override;
    void onDestroy() override;

    void beep();
    // The beep of the one SoundManager; nothing without one.
    static void playBeep();
    void panelOpen();
    void panelClose();
    void error();
    void comm();
    void alert();

private:
    void play(const std::string& clip);
    std::string m_beep = "Sounds/beep";
    std::string m_panelOpen = "Sounds/panelOpen";
    std::string m_panelClose = "Sounds/panelClose";
    std::string m_error = "Sounds/error";
    std::string m_comm = "Sounds/comm";
    std::string m_alert = "Sounds/alert";
};
