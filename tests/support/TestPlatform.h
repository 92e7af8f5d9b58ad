#pragma once

#include <memory>
#include <string>

#include "platform/Clock.h"
#include "platform/CredentialStore.h"
#include "platform/HttpClient.h"
#include "platform/InputState.h"
#include "platform/Platform.h"
#include "platform/PreferenceStore.h"
#include "platform/Resources.h"
#include "platform/Scheduler.h"
#include "platform/SoundPlayer.h"
#include "platform/WindowState.h"
#include "platform/sdl/SdlTextMeasure.h"
#include "support/FakeGamesService.h"
#include "support/FakeNotifier.h"
#include "support/FakeSystemServices.h"

namespace kvtest {

// Every platform service a headless test needs: a manual clock, a scheduler on it, stores in a
// temporary folder, a recording sound player, fake system services and the source tree's assets.
// The HTTP client is a NullHttpClient unless the test passes its own. A given `dataDir` keeps the
// stores of an earlier TestPlatform: the same device after a restart of the client.
class TestPlatform {
public:
    explicit TestPlatform(kv::HttpClient* http = nullptr, const std::string& assetDir = "",
                          const std::string& dataDir = "");

    kv::ManualClock clock;
    kv::Scheduler scheduler{clock};
    std::unique_ptr<kv::HttpClient> ownHttp;
    kv::HttpClient* http;
    std::string dataDir;
    std::unique_ptr<kv::PreferenceStore> preferences;
    std::unique_ptr<kv::CredentialStore> credentials;
    kv::RecordingSoundPlayer sound;
    FakeSystemServices system;
    kv::Resources resources;
    kv::InputState input;
    FakeGamesService games;
    kv::SdlTextMeasure textMeasure{resources};
    kv::WindowState window;
    FakeNotifier notifier;
    kv::Platform platform;
};

}  // namespace kvtest
