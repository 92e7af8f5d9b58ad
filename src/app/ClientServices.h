#pragma once

#include <memory>
#include <string>

#include "platform/Clock.h"
#include "platform/InputState.h"
#include "platform/Platform.h"
#include "platform/Resources.h"
#include "platform/Scheduler.h"
#include "platform/SystemServices.h"
#include "platform/WindowState.h"
#include "platform/sdl/SdlTextMeasure.h"
#include "platform/xmpp/XmppGamesService.h"
#include "platform/xmpp/XmppSettings.h"

namespace kv {
class CredentialStore;
class HttpClient;
class Notifier;
class PreferenceStore;
class SoundPlayer;
}  // namespace kv

namespace kvapp {

// The real platform services of the program, built in dependency order, and the Platform struct
// that hands them to the scene. Sound needs SDL started (SdlLibraries) before this is built.
class ClientServices {
public:
    // Null with the reason when a store cannot be opened. Built without the games service, whose
    // chat server the demo universe may still be choosing: finish() adds it.
    static std::unique_ptr<ClientServices> create(const std::string& dataDir, const std::string& assetDir,
                                                  std::string* error);
    // Adds the games service, with `chat` where it finds its chat server (incomplete: no chat), and
    // the Platform struct; platform() and games() are there from then on.
    void finish(const kv::XmppSettings& chat);
    ~ClientServices();
    ClientServices(const ClientServices&) = delete;
    ClientServices& operator=(const ClientServices&) = delete;

    kv::Platform& platform() { return *m_platform; }
    kv::RealClock& realClock() { return m_realClock; }
    // The clock every timer and "now" reads; the automation driver skews it.
    kv::SkewedClock& clock() { return m_clock; }
    kv::Scheduler& scheduler() { return m_scheduler; }
    kv::HttpClient& http() { return *m_http; }
    kv::SystemServices& system() { return m_system; }
    kv::Resources& resources() { return m_resources; }
    kv::InputState& input() { return m_input; }
    kv::XmppGamesService& games() { return *m_games; }
    kv::WindowState& window() { return m_window; }

private:
    ClientServices(const std::string& assetDir);

    kv::RealClock m_realClock;
    kv::SkewedClock m_clock{m_realClock};
    kv::Scheduler m_scheduler{m_clock};
    std::unique_ptr<kv::HttpClient> m_http;
    std::unique_ptr<kv::PreferenceStore> m_preferences;
    std::unique_ptr<kv::CredentialStore> m_credentials;
    std::unique_ptr<kv::SoundPlayer> m_sound;
    kv::DesktopSystemServices m_system;
    kv::Resources m_resources;
    kv::InputState m_input;
    std::unique_ptr<kv::XmppGamesService> m_games;
    std::unique_ptr<kv::SdlTextMeasure> m_textMeasure;
    kv::WindowState m_window;
    std::unique_ptr<kv::Notifier> m_notifier;
    std::unique_ptr<kv::Platform> m_platform;
};

}  // namespace kvapp
