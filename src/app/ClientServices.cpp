/*
 * Sets up the program's platform services in two steps around one owning object. The first opens
 * what needs only the folders and gives up with a reason if a store fails; the second takes the
 * chat settings, adds what is left and gathers everything into the Platform struct.
 */
#include "app/ClientServices.h"

#include <cstdlib>
#include <filesystem>

#include "platform/CredentialStore.h"
#include "platform/CurlHttpClient.h"
#include "platform/PreferenceStore.h"
#include "platform/SoundPlayer.h"
#include "platform/dbus/DbusNotifier.h"
#include "platform/sdl/SdlSoundPlayer.h"

namespace kvapp {

namespace {

// A std::string must not be built from a null pointer, so an unset variable becomes an empty
// string, the same as one set to nothing.
std::string fontOverride()
{
    const char* font = std::getenv("KARVOST_FONT");
    return font ? font : "";
}

}  // namespace

ClientServices::ClientServices(const std::string& assetDir) : m_resources(assetDir, fontOverride()) {}

// Defined here because the header only forward-declares several of the owned types, and unique_ptr
// needs the complete type to delete one.
ClientServices::~ClientServices() = default;

std::unique_ptr<ClientServices> ClientServices::create(const std::string& dataDir, const std::string& assetDir,
                                                       std::string* error)
{
    // The constructor is private, out of make_unique's reach. An early return below destroys
    // whatever was already built.
    std::unique_ptr<ClientServices> services(new ClientServices(assetDir));
    services->m_http = std::make_unique<kv::CurlHttpClient>();
    std::string preferences = (std::filesystem::path(dataDir) / "preferences.db").string();
    services->m_preferences = kv::PreferenceStore::open(preferences);
    if (!services->m_preferences) {
        if (error) *error = "cannot open the preferences at " + preferences;
        return nullptr;
    }
    services->m_credentials = kv::CredentialStore::openDefault(dataDir);
    if (!services->m_credentials) {
        if (error) *error = "cannot open a credential store in " + dataDir;
        return nullptr;
    }
    services->m_sound = std::make_unique<kv::SdlSoundPlayer>(services->m_resources);
    return services;
}

void ClientServices::finish(const kv::XmppSettings& chat)
{
    m_games = std::make_unique<kv::XmppGamesService>(m_scheduler, chat);
    m_textMeasure = std::make_unique<kv::SdlTextMeasure>(m_resources);
    m_notifier = std::make_unique<kv::DbusNotifier>(m_scheduler, kv::WindowState::kDefaultTitle);
    // Comes last: it dereferences pointers filled by create() and by the lines above.
    m_platform = std::make_unique<kv::Platform>(kv::Platform{m_clock, m_scheduler, *m_http, *m_preferences,
                                                             *m_credentials, *m_sound, m_system, m_resources, m_input,
                                                             *m_games, *m_textMeasure, m_window, *m_notifier});
}

}  // namespace kvapp
