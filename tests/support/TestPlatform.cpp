/*
 * Builds the set of test services and bundles references to them into one platform object.
 */
#include "support/TestPlatform.h"

#include "support/NullHttpClient.h"
#include "support/TestPaths.h"

namespace kvtest {

namespace {

// A given client stays the caller's; otherwise own keeps the new one alive.
kv::HttpClient* chooseHttp(kv::HttpClient* given, std::unique_ptr<kv::HttpClient>& own)
{
    if (given) return given;
    own = std::make_unique<NullHttpClient>();
    return own.get();
}

}  // namespace

// Members are initialised in the order the header declares them: ownHttp before http, dataDir
// before the stores, platform last.
TestPlatform::TestPlatform(kv::HttpClient* givenHttp, const std::string& assetDir, const std::string& givenDataDir)
    : http(chooseHttp(givenHttp, ownHttp)),
      dataDir(givenDataDir.empty() ? makeTempDir("karvost-platform") : givenDataDir),
      preferences(kv::PreferenceStore::open(dataDir + "/preferences.db")),
      credentials(kv::CredentialStore::openEncryptedFile(dataDir)),
      resources(assetDir.empty() ? kvtest::assetDir() : assetDir),
      platform{clock,     scheduler, *http, *preferences, *credentials, sound,   system,
               resources, input,     games, textMeasure,  window,       notifier}
{
}

}  // namespace kvtest
