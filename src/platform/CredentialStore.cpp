/*
 * Chooses where passwords are kept: the Secret Service is tried first, and the encrypted file is
 * opened only when that yields no store.
 */
#include "platform/CredentialStore.h"

#include <spdlog/spdlog.h>

#include "platform/EncryptedFileCredentialStore.h"
#include "platform/SecretServiceCredentialStore.h"

namespace kv {

// Returns null when neither store opens; that is logged as an error, so the caller has to check
// the result.
std::unique_ptr<CredentialStore> CredentialStore::openDefault(const std::string& dataDir)
{
    std::unique_ptr<CredentialStore> store = SecretServiceCredentialStore::tryOpen();
    if (!store) {
        store = openEncryptedFile(dataDir);
        if (store)
            spdlog::warn(
                "credentials: no Secret Service, so passwords are sealed in a file of {} whose key lies "
                "beside it: it protects them no more than the folder's permissions do",
                dataDir);
    }
    if (store) {
        spdlog::info("credentials: kept in the {} store", store->kind());
    } else {
        spdlog::error("credentials: no credential store could be opened; passwords are not kept");
    }
    return store;
}

std::unique_ptr<CredentialStore> CredentialStore::openEncryptedFile(const std::string& dataDir)
{
    // Calling this directly skips both the Secret Service attempt and the log lines of
    // openDefault.
    return EncryptedFileCredentialStore::open(dataDir);
}

}  // namespace kv
